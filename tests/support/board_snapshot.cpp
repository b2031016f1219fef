/*
 * Turns the board's state into one text per control name, so two boards compare as maps of strings
 * and a mismatch can be printed as it stands.
 */
#include "board_snapshot.h"

#include "designed_controls.h"
#include "test_support.h"

#include <QLabel>
#include <QPushButton>

BoardSnapshot BoardSnapshot::of(Form1& board)
{
    BoardSnapshot snapshot;
    for (const DesignedControl& control : designedControls()) {
        const QString name = QString::fromLatin1(control.name);
        // The lookup by type tells the kinds apart: a control not found as a button is read as a
        // label.
        if (auto* button = boardChild<QPushButton>(board, control.name))
            snapshot.controls[name] = QStringLiteral("%1 %2 \"%3\"")
                                          .arg(button->isHidden() ? "hidden" : "shown")
                                          .arg(button->isEnabled() ? "enabled" : "disabled")
                                          .arg(button->text());
        else
            snapshot.controls[name] =
                QStringLiteral("\"%1\"").arg(boardChild<QLabel>(board, control.name)->text());
    }
    snapshot.controls[QString::fromLatin1(control::countdown.spelling())] =
        board.controls().timerRunning() ? QStringLiteral("running") : QStringLiteral("stopped");
    return snapshot;
}

QString BoardSnapshot::differences(const BoardSnapshot& other, const QStringList& except) const
{
    QStringList found;
    // Only this snapshot's names are walked; one absent from `other` reads as an empty text there
    // and so differs. A button hidden only in `other` gives: name: shown enabled "1" / hidden
    // enabled "1".
    for (auto it = controls.begin(); it != controls.end(); ++it)
        if (!except.contains(it.key()) && other.controls.value(it.key()) != it.value())
            found << QStringLiteral("%1: %2 / %3")
                         .arg(it.key(), it.value(), other.controls.value(it.key()));
    return found.join(QStringLiteral("; "));
}
