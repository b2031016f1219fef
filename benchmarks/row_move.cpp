// Moving a row in the question editor: a game of 100 questions, each text long enough to be
// fitted at both board sizes, open in the editor; row 1 is moved to the end and the rows are
// marked again, as after the host's move. Prints, in milliseconds:
//   first marking <ms>
//   row move median <ms> worst <ms> (<n> moves)
#include "editor/editor_window.h"
#include "editor/row_marks.h"
#include "editor/rows_model.h"

#include <QApplication>
#include <QTemporaryDir>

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

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int moves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QTemporaryDir dir;

    editor::OpenedGame game;
    for (int n = 1; n <= kRows; ++n)
        game.rows.push_back({QStringLiteral("Вопрос %1: какой знак ставят перед перекрёстком, "
                                            "на котором главная дорога меняет направление?")
                                 .arg(n),
                             QStringLiteral("Ответ %1: знак «Направление главной дороги»").arg(n),
                             QString(), QString()});
    const Clock::time_point opening = Clock::now();
    editor::EditorWindow window(dir.filePath(QStringLiteral("tur")), game);
    std::printf("first marking %.2f\n", msSince(opening));

    std::vector<double> times;
    for (int n = 0; n < moves; ++n) {
        const Clock::time_point start = Clock::now();
        window.model().moveRow(0, kRows - 1);
        window.marker().markRows();
        times.push_back(msSince(start));
    }
    std::sort(times.begin(), times.end());
    std::printf("row move median %.2f worst %.2f (%d moves)\n", times[times.size() / 2],
                times.back(), moves);
    return 0;
}
