#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// The program's options. Each is one row of the table in command_line.cpp, which also makes
// the help from it; a new option is a new row there and its action at start-up
// (module1_main.cpp). With no option at all the board starts as it always has.
namespace command_line {

enum class Argument { None, Optional, Required };

struct Option {
    const char* name;         // "--check"
    Argument argument;        // whether a value follows: "--check FILE" or "--check=FILE"
    const char* argumentName; // the value's name in the help, "ФАЙЛ"
    const char* help;         // what it does, in Russian
};

const std::vector<Option>& options();

struct Parsed {
    std::map<QString, QString> given; // each option given, with its value ("" when none)
    QString file;                     // the question file named after the options, or empty
    QString error;                    // a usage fault, in Russian; then nothing is given

    bool has(const char* name) const { return given.count(QString::fromUtf8(name)) != 0; }
    QString value(const char* name) const;
    // The file an option that takes one works on: its value, else the file named on its own,
    // else empty ("tur").
    QString fileFor(const char* name) const;
};

// The arguments after the program's name: options, and at most one question file, which
// "--" lets begin with a dash.
Parsed parse(const QStringList& arguments);
QStringList argumentsOf(int argc, char** argv);

// What --help and --version print, and the one line a usage fault gets on standard error.
QString helpText();
QString versionText();
QString usageError(const QString& error);

} // namespace command_line
