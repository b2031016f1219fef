/*
 * Puts the outcome of loading a game's settings into Russian text for the end of the check's
 * report. Without a settings file it returns early with the defaults in force; otherwise it lists
 * teams, countdown and points, each with its per-question exceptions, and then the findings. It
 * only formats what the loader has already decided.
 */
#include "check/settings_report.h"

#include <QStringList>

namespace question_check {

namespace {

QString teamLine(const QString& name, int team)
{
    return name.isEmpty() ? QStringLiteral("«%1 КОМАНДА» (обычная подпись)").arg(team)
                          : QStringLiteral("«%1»").arg(name);
}

// The map is ordered by question number, so the list is too: {3: 60, 7: 45} with the unit "с"
// gives "вопрос 3: 60 с; вопрос 7: 45 с". Callers skip an empty map, which would leave a dangling
// semicolon.
QString perQuestion(const std::map<int, int>& values, const QString& unit)
{
    QStringList parts;
    for (const auto& [question, value] : values)
        parts << QStringLiteral("вопрос %1: %2 %3").arg(question).arg(value).arg(unit);
    return parts.join(QStringLiteral("; "));
}

} // namespace

QString settingsReport(const game_settings::Outcome& outcome, const QString& questionFile)
{
    const QString path = game_settings::settingsPathFor(questionFile);
    if (!outcome.present)
        return QStringLiteral("Настроек игры нет (%1): команды «1 КОМАНДА» и «2 КОМАНДА», "
                              "отсчёт %2 с, %3 балл за вопрос.\n")
            .arg(path)
            .arg(game_settings::kDefaultCountdown)
            .arg(game_settings::kDefaultPoints);
    const game_settings::Settings& settings = outcome.settings;
    QString out = QStringLiteral("Настройки игры: %1\n").arg(path);
    out += QStringLiteral("  команды: %1 и %2\n")
               .arg(teamLine(settings.team1, 1), teamLine(settings.team2, 2));
    out += QStringLiteral("  отсчёт: %1 с").arg(settings.countdown);
    if (!settings.questionCountdown.empty())
        out += QStringLiteral("; ") + perQuestion(settings.questionCountdown, QStringLiteral("с"));
    out += QStringLiteral("\n  баллы: 1 за вопрос");
    if (!settings.questionPoints.empty())
        out += QStringLiteral("; ") + perQuestion(settings.questionPoints, QStringLiteral("б."));
    out += QLatin1Char('\n');
    if (outcome.findings.empty())
        return out + QStringLiteral("Замечаний к настройкам нет.\n");
    out += QStringLiteral("Замечания к настройкам (строки с ошибкой не действуют):\n");
    for (const game_settings::Finding& finding : outcome.findings)
        out += finding.line == 0
                   ? QStringLiteral("  файл: %1\n").arg(finding.text)
                   : QStringLiteral("  строка %1: %2\n").arg(finding.line).arg(finding.text);
    return out;
}

} // namespace question_check
