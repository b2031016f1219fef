#pragma once

#include "questions/picture_naming.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <vector>

struct FileText;

// A game as questions and answers with their pictures, as a question file writes it and
// reads it back: one pair a question, in the order the board opens them. A pair's texts are
// single lines (a line of the file each), the pictures' names apart from them; the file writes
// a name at its line's end in brackets (picture_naming.h).
namespace question_format {

struct Pair {
    QString question;
    QString answer;
    QString questionPicture; // a name below the question file's folder, or empty
    QString answerPicture;

    bool operator==(const Pair& other) const;
    bool operator!=(const Pair& other) const { return !(*this == other); }
};

using Pairs = std::vector<Pair>;

// A text as one line of the file: every line break (CR, LF, CR LF, NEL, U+2028, U+2029, and
// the vertical tab and form feed that Word writes for them) becomes one space, so that typed
// or pasted text never splits a line in two and shifts every later pair. The invisible U+FEFF,
// which a file holds only as its byte-order mark, is dropped.
QString asOneLine(const QString& text);

// The file's line for a text and the picture it names.
QString lineOf(const QString& text, const QString& picture);

// The file the board reads best: UTF-8 without a mark, LF after every line.
QByteArray turBytes(const Pairs& pairs);

// The pairs of the first `lines` lines of a file read as text: a question, then its answer; a
// last question without one gets an empty answer.
// A bracketed name without a picture's ending is a picture's when `isFile` says a file has it.
Pairs pairsOf(const FileText& file, std::size_t lines, const picture_naming::FileTest& isFile = {});

// The pair as the board reads it back from turBytes(): written, then read by the board's own
// reader. A pair that reads back as itself is one the file holds exactly; any other differs
// where the file cannot hold it (a line break, blanks before a picture, a text ending in a
// picture's name in brackets).
// `isFile` as for pairsOf().
Pair readsBackAs(const Pair& pair, const picture_naming::FileTest& isFile = {});

} // namespace question_format
