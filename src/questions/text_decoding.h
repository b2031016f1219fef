#pragma once

#include <QByteArrayView>
#include <QString>

// The question file comes either from an old Windows editor (Windows-1251) or from a modern
// one (UTF-8). Real Windows-1251 Russian text is never valid UTF-8, so a file that is valid
// UTF-8 is taken as UTF-8, and every other file as Windows-1251. (A file of plain ASCII reads
// the same either way.)
namespace text {

enum class Encoding : unsigned char { Utf8, Windows1251 };

// Running verdict over the bytes of a file, fed one piece (a line) at a time. A multi-byte
// UTF-8 sequence never contains a line break byte, so checking line by line is the same as
// checking the whole file.
class EncodingSniffer {
  public:
    // Returns false for a piece of plain ASCII, which reads the same in either encoding.
    // Once the file is known to be Windows-1251 a piece is no longer looked at (true).
    bool feed(const char* data, qsizetype size);
    bool isUtf8() const { return nonAscii_ && valid_; }
    // Windows-1251 whatever the rest of the file holds.
    bool isWindows1251ForGood() const { return !valid_; }

  private:
    bool nonAscii_ = false;
    bool valid_ = true;
};

// The well-formed sequences of the Unicode standard: no overlong forms, no surrogates, nothing
// beyond U+10FFFF. Vectorised: it runs at about the speed memory is read.
bool isValidUtf8(const char* data, qsizetype size);

// Where a check of `data[0, size)` may stop so that no character is cut in two: before the
// lead byte of a sequence that the data does not yet hold whole, else at `size`. Valid UTF-8
// cut there is two runs of valid UTF-8, and invalid UTF-8 leaves at least one run invalid.
qsizetype wholeCharactersEnd(const char* data, qsizetype size);

// The UTF-8 byte-order mark, which may open a file's first line.
bool startsWithUtf8Bom(QByteArrayView bytes);
// The bytes of a line's text: the line, less the byte-order mark that may open the first line
// of a UTF-8 file.
QByteArrayView lineText(QByteArrayView line, Encoding encoding, bool firstLine);

QString decode(QByteArrayView bytes, Encoding encoding);
QString fromWindows1251(QByteArrayView bytes);
// A line's text once the file's encoding is known.
QString decodeLine(QByteArrayView line, bool utf8, bool firstLine);

} // namespace text
