#include "questions/picture_lookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <sys/stat.h>

namespace {

// An entry exists, a link to nowhere included: that one is refused later, not looked past.
bool exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A folder's entries by their loose form, as listed when the folder last changed: a file
// that names many lines' brackets, or a large folder, is listed once, not once a line.
struct Listing {
    qint64 changed = -1; // the folder's time of change, in nanoseconds
    QHash<QString, QStringList> byLooseForm;
};

// Folders listed lately, a few at the most.
constexpr qsizetype kMostListings = 16;

qint64 changedAt(const QString& folder)
{
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return -1;
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

QStringList looseMatches(const QString& folder, const QString& part)
{
    static QMutex guard;
    static QHash<QString, Listing> listings;
    const qint64 changed = changedAt(folder);
    const QMutexLocker lock(&guard);
    if (!listings.contains(folder) && listings.size() >= kMostListings)
        listings.clear();
    Listing& listing = listings[folder];
    if (listing.changed != changed || changed < 0) {
        listing = Listing{changed, {}};
        const QStringList entries = QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& entry : entries)
            listing.byLooseForm[looseForm(entry)].push_back(entry);
    }
    return listing.byLooseForm.value(looseForm(part));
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
