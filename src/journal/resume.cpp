#include "journal/resume.h"

#include <QStringList>

std::variant<GameToResume, QString> findGameToResume(const JournalFolder& folder,
                                                     const journal::QuestionFile& questions)
{
    QStringList skipped;
    for (const QString& path : folder.newestFirst()) {
        journal::Contents contents = journal::readFile(path);
        const QString& played = contents.game.questions.path;
        if (!contents.fault.isEmpty() && played.isEmpty()) {
            skipped << QStringLiteral("%1 (%2)").arg(path, contents.fault);
            continue;
        }
        if (played != questions.path)
            continue;
        if (!contents.fault.isEmpty())
            return QStringLiteral("журнал игры %1 с файлом вопросов %2 не читается: %3")
                .arg(path, questions.path, contents.fault);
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
