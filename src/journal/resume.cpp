/*
 * Reads every journal the folder lists, orders them by recorded start, and walks from the newest
 * game down until one settles the answer. A journal of another question file, a finished game, or
 * one whose question file is unknown is passed over. A damaged journal or a changed question file
 * ends the search with a message instead of falling back to an older game.
 */
#include "journal/resume.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

// The journals of `folder`, the newest game first by the start each journal records (a name
// made by a clock that was wrong does not count); those without a start last, by name.
std::vector<GameToResume> newestFirst(const JournalFolder& folder)
{
    std::vector<GameToResume> journals;
    for (const QString& path : folder.newestFirst())
        journals.push_back({path, journal::readFile(path)});
    // Stable, so that journals with equal starts keep the order the folder gave them.
    std::stable_sort(journals.begin(), journals.end(),
                     [](const GameToResume& a, const GameToResume& b) {
                         return a.contents.game.started > b.contents.game.started;
                     });
    return journals;
}

} // namespace

std::variant<GameToResume, QString> findGameToResume(const JournalFolder& folder,
                                                     const journal::QuestionFile& questions)
{
    QStringList skipped;
    for (GameToResume& found : newestFirst(folder)) {
        const QString& path = found.journal;
        journal::Contents& contents = found.contents;
        const QString& played = contents.game.questions.path;
        // With no question file read, nothing tells whose game this was, so it is only mentioned
        // in the final message.
        if (!contents.fault.isEmpty() && played.isEmpty()) {
            skipped << QStringLiteral("%1 (%2)").arg(path, contents.fault);
            continue;
        }
        if (played != questions.path)
            continue;
        if (!contents.fault.isEmpty())
            return QStringLiteral("журнал игры %1 с файлом вопросов %2 не читается: %3")
                .arg(path, questions.path, contents.fault);
        // Asked only after the fault, since a timeline cut short may lack its closing totals
        // event.
        if (contents.timeline.finished())
            continue;
        if (contents.game.questions.sha256 != questions.sha256)
            return QStringLiteral("файл вопросов %1 изменился с тех пор, как по нему шла "
                                  "прерванная игра (журнал %2); продолжить её нельзя")
                .arg(questions.path, path);
        return GameToResume{path, std::move(contents)};
    }
    QString message = QStringLiteral("нет прерванной игры с файлом вопросов %1 (журналы игр: %2)")
                          .arg(questions.path, folder.path());
    if (!skipped.isEmpty())
        message += QStringLiteral("; не прочитаны: ") + skipped.join(QStringLiteral("; "));
    return message;
}
