// Prints what the game journal's reader makes of each file, one line a file: "NAME: reads, N
// events" with the result and a dropped tail when there are, or "NAME: refused: FAULT".
// fuzz/run.sh compares the lines for the committed corpus with fuzz/journal_corpus.verdicts
// before it fuzzes, so that a reader that refuses a journal it read before fails at once.
//   journal_verdicts FILE...
#include "journal/journal.h"

#include <QFileInfo>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    for (int n = 1; n < argc; ++n) {
        const QString path = QString::fromLocal8Bit(argv[n]);
        const journal::Contents contents = journal::readFile(path);
        QString line = QFileInfo(path).fileName() + QStringLiteral(": ");
        if (!contents.fault.isEmpty()) {
            line += QStringLiteral("refused: ") + contents.fault;
        } else {
            line += QStringLiteral("reads, %1 events").arg(contents.timeline.steps().size());
            if (contents.result)
                line += QStringLiteral(", result %1 %2 %3")
                            .arg(contents.result->score.team1)
                            .arg(contents.result->score.team2)
                            .arg(contents.result->score.wrong);
            if (contents.droppedTail)
                line += QStringLiteral(", a damaged last line dropped");
        }
        std::printf("%s\n", line.toUtf8().constData());
    }
    return 0;
}
