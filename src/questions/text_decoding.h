#pragma once

#include <QByteArrayView>
#include <QString>

// How the bytes of a question file's lines become text. A line is read either as UTF-8 or in
// one of the single-byte Cyrillic encodings that Windows, DOS and old Unix editors write:
// Windows-1251 (the default), DOS 866 and KOI8-R. Which one a file, or a line, is in is
// decided elsewhere (file_text.h); here each line is decoded once that is known.
namespace text {

enum class Encoding : unsigned char { Utf8, Windows1251, Cp866, Koi8R };

// Whether any byte is above ASCII.
bool hasHighBit(const char* data, qsizetype size);

// The well-formed sequences of the Unicode standard: no overlong forms, no surrogates, nothing
// beyond U+10FFFF. Vectorised: it runs at about the speed memory is read.
bool isValidUtf8(const char* data, qsizetype size);

// Where a check of `data[0, size)` may stop so that no character is cut in two: before the
// lead byte of a sequence that the data does not yet hold whole, else at `size`. Valid UTF-8
// cut there is two runs of valid UTF-8, and invalid UTF-8 leaves at least one run invalid.
qsizetype wholeCharactersEnd(const char* data, qsizetype size);

// The UTF-8 byte-order mark.
bool startsWithUtf8Bom(QByteArrayView bytes);

// The character a byte stands for in a single-byte encoding.
char16_t singleByte(unsigned char byte, Encoding encoding);
QString decode(QByteArrayView bytes, Encoding encoding);

} // namespace text
