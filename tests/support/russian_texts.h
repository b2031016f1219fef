#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// Russian question files of every shape a host writes: the example game's questions, and
// questions and answers of many kinds (one word, capitals only, figures, quotes, dashes, Latin
// words among Cyrillic ones), put together into files of one pair up to a hundred.
namespace russian_texts {

// The lines of one file: question 1, answer 1, question 2, ...
using Lines = QStringList;

// Real-looking files, short ones first; the same list on every call.
std::vector<Lines> files();

// The lines joined with `lineEnd`, the last one ended too, encoded by glibc's iconv in
// `encoding` (an iconv name: "CP1251", "CP866", "KOI8-R", "UTF-16LE", ...). Every character
// must exist in that encoding.
QByteArray encode(const Lines& lines, const char* encoding, const char* lineEnd = "\r\n");
QByteArray encode(const QString& text, const char* encoding);
// The lines as an editor saves them in `encoding` when some of their characters are not in
// it (« » as < >, for one): each line after a trip there and back.
Lines saved(const Lines& lines, const char* encoding);

} // namespace russian_texts
