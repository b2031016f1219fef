#include "questions/picture_lookup.h"

#include <QDir>
#include <QFileInfo>

namespace {

// An entry exists, a link to nowhere included: that one is refused later, not looked past.
bool exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QStringList looseMatches(const QString& folder, const QString& part)
{
    const QString wanted = looseForm(part);
    QStringList matches;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (looseForm(entry) == wanted)
            matches.push_back(entry);
    return matches;
}

} // namespace

QString looseForm(const QString& name)
{
    return name.normalized(QString::NormalizationForm_C).toCaseFolded();
}

NameLookup lookUpName(const QString& folder, const QStringList& parts)
{
    NameLookup lookup{NameLookup::Found::Exact, {}, {}};
    QStringList spelled;
    for (const QString& part : parts) {
        const QString here = QDir(folder).filePath(spelled.join(u'/'));
        if (exists(QDir(here).filePath(part))) {
            spelled.push_back(part);
            continue;
        }
        const QStringList matches = looseMatches(here, part);
        if (matches.isEmpty())
            return {NameLookup::Found::None, {}, {}};
        if (matches.size() > 1) {
            const QString base = spelled.isEmpty() ? QString() : spelled.join(u'/') + u'/';
            NameLookup several{NameLookup::Found::Several, {}, {}};
            for (const QString& match : matches)
                several.candidates.push_back(base + match);
            return several;
        }
        spelled.push_back(matches.front());
        lookup.found = NameLookup::Found::Near;
    }
    lookup.onDisk = spelled.join(u'/');
    return lookup;
}
