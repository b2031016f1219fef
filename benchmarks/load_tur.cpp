// Loads a question file the way the board does at start-up and says how long the loader
// took, so that the whole run can be timed and its peak memory read from outside.
//   bench_load_tur FILE [REPEATS]
// prints one line per load: "<kol> <milliseconds>", or the failure on standard error.
#include "questions/question_file.h"

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [REPEATS]\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    for (int n = 0; n < repeats; ++n) {
        const auto start = std::chrono::steady_clock::now();
        LoadOutcome outcome = readQuestionFile(path);
        const auto stop = std::chrono::steady_clock::now();
        if (const auto* failure = std::get_if<LoadFailure>(&outcome)) {
            std::fprintf(stderr, "%s\n", qPrintable(describeFailure(*failure, path)));
            return 1;
        }
        const double ms = std::chrono::duration<double, std::milli>(stop - start).count();
        std::printf("%d %.3f\n", int(std::get<QuestionBank>(outcome).kol), ms);
    }
    return 0;
}
