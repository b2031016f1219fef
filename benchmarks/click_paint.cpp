// How long a number button takes to put its question on the screen: from the click, through
// its handler and the real event loop, until the frame that shows the question has been
// painted and sent to the window. A 1 MB question and one of 4000 characters against a short
// one, and a question of 100 MB read from a Windows-1251 file (decoded in two steps: what the
// strip shows within the frame, the rest after it).
#include "frame_watch.h"

#include "app/application_setup.h"
#include "board/board_window.h"
#include "board/form1.h"
#include "questions/module1.h"
#include "questions/question_file.h"
#include "sound/sound.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Words of a real question, repeated to the wanted number of characters.
QString questionOf(qsizetype characters)
{
    const QString words = QStringLiteral("Какой дорожный знак запрещает остановку и стоянку "
                                         "транспортных средств на этой стороне дороги? ");
    QString text;
    text.reserve(characters);
    while (text.size() < characters)
        text += words;
    text.truncate(characters);
    return text;
}

// The bank as start-up leaves it, the question given as a text or read from a file.
void loadOneQuestion(const StoredText& question)
{
    Модуль1::Vopros = {};
    Модуль1::Otvet = {};
    Модуль1::kol = 1;
    Модуль1::Vopros.set(1, question);
    Модуль1::Otvet.set(1, QStringLiteral("Ответ"));
}

// A question line of `bytes` bytes of Windows-1251 Russian, the words of questionOf(), read by
// the board's loader.
StoredText questionFromFile(qsizetype bytes)
{
    QByteArray file;
    file.reserve(bytes + 8);
    for (QChar c : questionOf(bytes)) // А to я are 0xC0 to 0xFF; the rest is ASCII
        file += c.unicode() >= 0x0410 ? char(0xC0 + (c.unicode() - 0x0410)) : char(c.unicode());
    file += "\r\nA\r\n";
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    LoadOutcome outcome = readQuestionBank(buffer);
    return std::get<QuestionBank>(outcome).Vopros.stored(1);
}

void clickUntilShown(benchmark::State& state, const StoredText& question, qsizetype characters)
{
    loadOneQuestion(question);
    SilentSound sound;
    for (auto _ : state) {
        auto board = std::make_unique<Form1>(sound);
        board->Show();
        BoardWindow* window = board->controls().window();
        settle(window);
        FrameWatch watch(window);
        watch.clock.start();
        board->controls().click(control::number1);
        while (!watch.framed && watch.clock.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents);
        QGuiApplication::sync();
        state.SetIterationTime(double(watch.atNs) / 1e9);
        if (!watch.framed)
            state.SkipWithError("no frame within 2 s");
        else if (window->label(control::questionStrip)->text().size() != characters)
            state.SkipWithError("the strip does not hold the question");
        board.reset();
        QApplication::processEvents();
    }
}

void BM_ClickShowsQuestion1MB(benchmark::State& state)
{
    clickUntilShown(state, questionOf(1 << 20), 1 << 20);
}
// Just under the most the strip ever lays out: every font size is tried before the text is cut.
void BM_ClickShowsQuestion4000(benchmark::State& state)
{
    clickUntilShown(state, questionOf(4000), 4000);
}
void BM_ClickShowsShortQuestion(benchmark::State& state)
{
    clickUntilShown(state, questionOf(60), 60);
}
void BM_ClickShowsQuestion100MBFromFile(benchmark::State& state)
{
    static const StoredText question = questionFromFile(100 << 20);
    clickUntilShown(state, question, 100 << 20);
}

BENCHMARK(BM_ClickShowsQuestion1MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_ClickShowsQuestion4000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);
BENCHMARK(BM_ClickShowsShortQuestion)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);
BENCHMARK(BM_ClickShowsQuestion100MBFromFile)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(4);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setUpApplication(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
