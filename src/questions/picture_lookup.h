#pragma once

#include <QString>
#include <QStringList>

// Finding a name as a host typed it among the files of the game's folder. A name typed on
// Windows or macOS may differ from the file on disk in letter case ("dsc_0012.jpg" for
// "DSC_0012.JPG") or in Unicode normalisation (a composed «ё» for an «е» and a combining mark):
// where no file has the exact name, a file that differs only so is taken, part by part of the
// path, but only when it is the one such file.
struct NameLookup {
    enum class Found { Exact, Near, Several, None };
    Found found = Found::None;
    QString onDisk;         // Exact, Near: the path below the folder as the disk spells it
    QStringList candidates; // Several: the paths below the folder that could be meant
};

// `parts` are the folders and the file's name, none of them "." or "..".
NameLookup lookUpName(const QString& folder, const QStringList& parts);

// The form two names share when they differ only in letter case or normalisation.
QString looseForm(const QString& name);
