#pragma once

#include "editor/game_rows.h"

#include <QStringList>

// A game's rows as one text, a line a row, its texts and pictures by a bar: what a failed
// comparison prints for the host's eyes.
inline QString rowsText(const editor::Rows& rows)
{
    QStringList out;
    for (const editor::Row& row : rows)
        out << QStringLiteral("%1 | %2 | %3 | %4")
                   .arg(row.question, row.answer, row.questionPicture, row.answerPicture);
    return out.join(QLatin1Char('\n'));
}

// The rows the board's bank holds, as the editor holds them.
inline editor::Rows bankRows(const QuestionBank& bank)
{
    editor::Rows rows;
    for (int n = 1; n <= bank.kol; ++n)
        rows.push_back({bank.Vopros[n], bank.Otvet[n], bank.pictures.name(PictureSide::Question, n),
                        bank.pictures.name(PictureSide::Answer, n)});
    return rows;
}
