#pragma once

#include <QString>

// The name of the copy kept of a question file when it is saved over: "<name>.bak" beside it.
// A name too long for that (a folder takes names of at most 255 bytes) keeps as many of its
// first letters as fit, never half of one, and then a mark of the whole name, "~" and eight
// hexadecimal digits, so that two long names alike in their first letters never share one
// backup. Names of 255 bytes, the longest a folder takes, have a backup too.
namespace question_files {

inline constexpr qsizetype kLongestName = 255; // bytes, as Linux's usual file systems take

QString backupNameFor(const QString& fileName);
// The backup's path beside the file at `path`.
QString backupPathFor(const QString& path);

} // namespace question_files
