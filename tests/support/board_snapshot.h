#pragma once

#include <QMap>
#include <QString>

class Form1;

// Everything the host sees of the board's controls: each button's caption, whether it is
// shown and enabled, each label's text, and whether the countdown runs. Two boards that
// give equal snapshots look and play the same.
struct BoardSnapshot {
    static BoardSnapshot of(Form1& board);

    // The controls that differ, each with both states; empty when none does. `except`
    // names controls left out of the comparison.
    QString differences(const BoardSnapshot& other, const QStringList& except = {}) const;

    QMap<QString, QString> controls;
};
