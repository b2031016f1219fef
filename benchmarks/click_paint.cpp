// How long a number button takes to put its question on the screen: the click handler and
// the repaint it causes, through the real event loop, until the question strip has been
// painted and the window flushed. A 1 MB question and one of 4000 characters against a short
// one.
#include "app/application_setup.h"
#include "board/board_window.h"
#include "board/form1.h"
#include "questions/module1.h"
#include "sound/sound.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class SilentSound : public SoundService {
  public:
    void play(const QString&) override {}
};

// Sets a flag when the widget it watches receives a paint event.
class PaintWatch : public QObject {
  public:
    bool painted = false;

  protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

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

void loadOneQuestion(const QString& question)
{
    Модуль1::Vopros = {};
    Модуль1::Otvet = {};
    Модуль1::kol = 1;
    Модуль1::Vopros.set(1, question);
    Модуль1::Otvet.set(1, QStringLiteral("Ответ"));
}

void settle(QWidget* window)
{
    QElapsedTimer waited;
    waited.start();
    while ((!window->windowHandle() || !window->windowHandle()->isExposed()) &&
           waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    for (int n = 0; n < 5; ++n)
        QApplication::processEvents();
    QGuiApplication::sync();
}

void clickUntilPainted(benchmark::State& state, qsizetype characters)
{
    loadOneQuestion(questionOf(characters));
    SilentSound sound;
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<Form1>(sound);
        board->Show();
        BoardWindow* window = board->controls().window();
        settle(window);
        PaintWatch watch;
        window->label("Label5")->installEventFilter(&watch);
        state.ResumeTiming();

        board->Command1_Click(0);
        QElapsedTimer guard;
        guard.start();
        while (!watch.painted && guard.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents);
        QGuiApplication::sync();

        state.PauseTiming();
        if (!watch.painted)
            state.SkipWithError("the question strip was not painted within 2 s");
        else if (window->label("Label5")->text().size() != characters)
            state.SkipWithError("the strip does not show the question");
        board.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_ClickShowsQuestion1MB(benchmark::State& state) { clickUntilPainted(state, 1 << 20); }
// Just under the most the strip ever lays out: every font size is tried before the text is cut.
void BM_ClickShowsQuestion4000(benchmark::State& state) { clickUntilPainted(state, 4000); }
void BM_ClickShowsShortQuestion(benchmark::State& state) { clickUntilPainted(state, 60); }

BENCHMARK(BM_ClickShowsQuestion1MB)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ClickShowsQuestion4000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ClickShowsShortQuestion)->Unit(benchmark::kMillisecond)->Iterations(20);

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
