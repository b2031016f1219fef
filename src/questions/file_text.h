#pragma once

#include "questions/file_kind.h"
#include "questions/line_index.h"
#include "questions/text_decoding.h"

#include <QString>

#include <memory>
#include <variant>
#include <vector>

class OwnedBytes;
class QIODevice;

// A question file read as lines of text: its bytes in memory of its own, where each line
// lies in them and the encoding each line is read in. This is all that is decided about
// encodings: the bank and the check both build on it, so they read every file alike.
//
// How the encoding is decided, in order:
// - A UTF-16 byte-order mark, or UTF-16 without one that is unmistakable (a zero or 0x04 in
//   every other byte): the text is kept as UTF-8.
// - A document, an archive or another file that is no text: refused (FileRefusal).
// - A UTF-8 byte-order mark is never text; it is skipped, and so a file of a mark alone is empty.
// - All of it valid UTF-8: UTF-8, as ever.
// - Otherwise each line on its own. A line that is valid UTF-8 is read as UTF-8; the others
//   are read in the one single-byte encoding that fits them (cyrillic_guess.h), Windows-1251
//   unless another is sure. A line that is part UTF-8 and part not, and a text whose encoding
//   is not sure, are refused.
struct FileText {
    enum class Source { Utf8, Utf16Le, Utf16Be, SingleByte, Utf8AndSingleByte };

    std::shared_ptr<const OwnedBytes> bytes;
    std::vector<LineIndex::Line> lines;
    std::vector<text::Encoding> encodings; // one a line, once the whole file has been read
    Source source = Source::Utf8;
    text::Encoding singleByte = text::Encoding::Windows1251; // of the lines not in UTF-8
    bool bom = false;      // the file began with a byte-order mark
    bool cutShort = false; // reading stopped once the line after the most asked for had begun
};

// Why a file cannot be read as text at all.
struct FileRefusal {
    enum class Why {
        ReadFailed, // `line`: the whole lines read before the failure; `reason`
        NoMemory,
        Document,    // `document`
        Utf16Unsure, // zeros in every other byte, but not surely UTF-16 text
        Unsure,      // `likely`: the encoding it most likely is
        MixedLine,   // `line` is part UTF-8, part not; `column`: its first character not UTF-8
    };
    Why why;
    qint64 line = 0;
    qint64 column = 0;
    FileKind::Document document = FileKind::Document::None;
    text::Encoding likely = text::Encoding::Windows1251;
};

// Reads the device to its end, or until line `most` + 1 has begun (then cutShort, and the
// lines' encodings are not decided).
std::variant<FileText, FileRefusal> readFileText(QIODevice& in, qsizetype most);

// The text of line n (from 0), decoded now.
QString lineTextOf(const FileText& file, std::size_t n);
