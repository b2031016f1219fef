#pragma once

#include <QString>

namespace files {

// A system error of reading or writing a file, in Russian, as the user reads it: a full disk
// is «на диске нет места» wherever it happens. An error without words of its own is named by
// its number and the system's text.
QString systemReason(int error);

// A step of writing a file that failed: what was being done, in Russian ("записать новый
// файл"), and the system's error.
struct Failure {
    QString doing;
    int error = 0;

    // «не получилось записать новый файл (на диске нет места)»
    QString text() const;
};

} // namespace files
