#pragma once

#include <QByteArray>
#include <QString>

// The question file comes either from an old Windows editor (Windows-1251) or from a modern
// one (UTF-8). Real Windows-1251 Russian text is never valid UTF-8, so a file that is valid
// UTF-8 and uses bytes above 127 is taken as UTF-8, and every other file as Windows-1251.
namespace text {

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

bool isValidUtf8(const char* data, qsizetype size);
QString fromWindows1251(const QByteArray& bytes);
// The UTF-8 byte-order mark, which may open a file's first line.
bool startsWithUtf8Bom(const QByteArray& bytes);
// A line's text once the file's encoding is known: UTF-8, less the byte-order mark that may
// open the first line, or Windows-1251.
QString decodeLine(const QByteArray& bytes, bool utf8, bool firstLine);

} // namespace text
