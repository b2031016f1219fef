// Prints what the question file loader makes of a file, in a form two builds of the loader can
// be compared in: the refusal and its message, or the number of pairs and, for every text, its
// length and a digest of its UTF-16. Written against what every version of the loader offers
// (readQuestionFile, describeFailure, bank.Vopros[n] as a QString), so that compare_loaders.sh
// can build it against an earlier version too.
//   loader_dump FILE...
#include "questions/question_file.h"

#include <QCryptographicHash>
#include <QString>

#include <cstdio>

namespace {

void printText(int slot, char kind, const QString& text)
{
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(text.utf16()), text.size() * 2),
        QCryptographicHash::Sha1);
    std::printf("  %d%c %lld %s\n", slot, kind, static_cast<long long>(text.size()),
                digest.toHex().constData());
}

} // namespace

int main(int argc, char** argv)
{
    for (int n = 1; n < argc; ++n) {
        const QString path = QString::fromLocal8Bit(argv[n]);
        std::printf("%s\n", argv[n]);
        const LoadOutcome outcome = readQuestionFile(path);
        if (const auto* failure = std::get_if<LoadFailure>(&outcome)) {
            std::printf("  refused %d %d: %s\n", int(failure->error), failure->line,
                        qPrintable(describeFailure(*failure, QStringLiteral("tur"))));
            continue;
        }
        const QuestionBank& bank = std::get<QuestionBank>(outcome);
        std::printf("  kol %d\n", int(bank.kol));
        for (int slot = 0; slot < kSlots; ++slot) {
            printText(slot, 'q', bank.Vopros[slot]);
            printText(slot, 'a', bank.Otvet[slot]);
        }
    }
    return 0;
}
