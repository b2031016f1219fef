// Moving a row in the question editor: a game of 100 questions, each text long enough to be
// shrunk on the board's strips, marked as the editor marks it; row 1 is moved to the end and
// the rows are marked again, as after the host's move. Prints, in milliseconds:
//   first marking <ms> (<n> texts fitted)
//   row move median <ms> worst <ms> (<moves> moves, <n> texts fitted in all)
#include "check/question_check.h"
#include "editor/row_marks.h"
#include "editor/rows_model.h"

#include <QApplication>
#include <QUndoStack>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 100;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

editor::Rows game()
{
    editor::Rows rows;
    for (int n = 1; n <= kRows; ++n)
        rows.push_back({QStringLiteral("Вопрос %1: какой знак ставят перед перекрёстком, на "
                                       "котором главная дорога меняет направление, и кто "
                                       "уступает дорогу?")
                            .arg(n),
                        QStringLiteral("Ответ %1: знак «Направление главной дороги»").arg(n),
                        QString(), QString()});
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int moves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    const question_check::Boards boards;
    QUndoStack undo;
    editor::RowsModel model(undo);
    model.reset(game());
    editor::RowMarker marker(model, boards);
    const Clock::time_point first = Clock::now();
    marker.markRows();
    std::printf("first marking %.2f (%d texts fitted)\n", msSince(first), marker.textsFitted());

    std::vector<double> times;
    for (int n = 0; n < moves; ++n) {
        model.moveRow(0, kRows - 1);
        const Clock::time_point start = Clock::now();
        marker.markRows();
        times.push_back(msSince(start));
    }
    std::sort(times.begin(), times.end());
    std::printf("row move median %.2f worst %.2f (%d moves, %d texts fitted in all)\n",
                times[times.size() / 2], times.back(), moves, marker.textsFitted());
    return 0;
}
