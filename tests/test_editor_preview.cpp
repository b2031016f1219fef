// The question editor's preview is the board: for each text the strips the preview shows
// are, pixel for pixel, the strips of a real board that opened the same question and showed
// its answer, at the designed size and full screen on a 1920x1080 screen.
#include "editor_parts.h"
#include "test_support.h"

#include "board/board_canvas.h"
#include "editor/editor_window.h"
#include "editor/rows_model.h"
#include "editor/strip_preview.h"

#include <QAccessible>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Each data row takes the same text down two paths: an EditorWindow holding it as its first row
// yields the preview's images, and boardStrips plays a Form1 over a bank of that one pair and
// grabs its labels. Both results are brought to one pixel format and compared whole, with
// whereTheyDiffer wording a mismatch. A separate test opens one editor and one board and walks the
// top-level widgets as a screen reader would. The full-screen cases hold only on a screen of
// kScreen's size, so the size is checked before they run.
constexpr QSize kScreen(1920, 1080);

// QImage's equality also compares the format, so two images of the same pixels in different
// formats would count as unequal.
QImage comparable(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// The two images are taken at different moments of one game and outlive the form they were grabbed
// from.
struct DrawnStrips {
    QImage question;
    QImage answer;
};

// A board opens question 1 and shows its answer; its strips as drawn then.
DrawnStrips boardStrips(const QString& question, const QString& answer, bool fullScreen)
{
    // The bank holds this pair alone, so index 0 in Command1_Click below is the question under
    // test.
    loadBank({{question, answer}});
    RecordingSound sound;
    Form1 form(sound);
    form.Show();
    BoardWindow* window = form.controls().window();
    // QVERIFY returns without a value and cannot stand in a function that returns one, hence
    // qFatal here and below.
    if (!QTest::qWaitForWindowExposed(window))
        qFatal("the board is not shown");
    if (fullScreen) {
        window->showFullScreen();
        // The menu bar takes its height from the canvas: a bar of 30 pixels would leave 1920x1050.
        // Without the wait for this size the strips could be grabbed before the window has grown.
        const QSize client(kScreen.width(), kScreen.height() - window->menuBar()->height());
        if (!QTest::qWaitFor([&] { return window->canvas()->size() == client; }))
            qFatal("the board is not full screen");
    }
    DrawnStrips strips;
    form.Command1_Click(0);
    strips.question =
        comparable(boardChild<QLabel>(form, control::questionStrip)->grab().toImage());
    // The ticks are direct calls, so no real time has to pass before the answer is asked for.
    for (int tick = 0; tick < 6; ++tick)
        form.Timer1_Timer();
    form.Vyvod_Click();
    strips.answer = comparable(boardChild<QLabel>(form, control::answerStrip)->grab().toImage());
    return strips;
}

QString whereTheyDiffer(const QImage& preview, const QImage& board)
{
    // The sizes must agree first, as the loops run to the board's bounds and would read outside a
    // smaller preview.
    if (preview.size() != board.size())
        return QStringLiteral("preview %1x%2, board %3x%4")
            .arg(preview.width())
            .arg(preview.height())
            .arg(board.width())
            .arg(board.height());
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x)
            if (preview.pixel(x, y) != board.pixel(x, y)) {
                // The old count is tested, so only the first hit sets the point. Rows are scanned
                // from the top: differences at 5,2 and 1,3 give "2 pixels differ, the first at
                // 5,2".
                if (differing++ == 0)
                    first = QPoint(x, y);
            }
    return QStringLiteral("%1 pixels differ, the first at %2,%3")
        .arg(differing)
        .arg(first.x())
        .arg(first.y());
}

} // namespace

class EditorPreviewTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void thePreviewIsTheBoard_data();
    void thePreviewIsTheBoard();
    void screenReadersSeeTheEditorAndTheBoardOnly();

  private:
    QTemporaryDir dir_;
};

void EditorPreviewTest::initTestCase()
{
    prepareApplication();
    // A failure here keeps the test cases from running, rather than letting each full-screen one
    // wait for a size it cannot reach.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(QPoint(0, 0), kScreen));
    QVERIFY(dir_.isValid());
}

void EditorPreviewTest::thePreviewIsTheBoard_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("fullScreen");
    // The values streamed into each row below must follow the order of these columns.
    QTest::addColumn<QString>("mark"); // what the row's mark holds, to show the case is real
    const QString longText = QStringLiteral("Какой знак ставят перед перекрёстком, на котором "
                                            "главная дорога меняет направление, и кто "
                                            "уступает дорогу?");
    // One unbroken run of letters, with no space to wrap at.
    const QString cut = QString(600, QChar(u'ж'));
    const QString control = QStringLiteral("Знак\u0001 с\u0007 символами\u001b");
    struct Case {
        const char* name;
        QString question;
        QString answer;
        const char* mark;
    };
    const Case cases[] = {
        {"short", QStringLiteral("Что означает красный сигнал?"), QStringLiteral("Стоп"), ""},
        {"long enough to shrink", longText, longText, "В: уменьшен"},
        {"600 characters, cut", cut, cut, "В: обрезан"},
        {"control characters", control, control, "В: упр. символы"},
        {"empty", QString(), QString(), "В: пусто; О: пусто"},
    };
    // Five texts in two sizes make ten rows, from "short, designed" to "empty, 1920x1080".
    for (const Case& row : cases)
        for (bool fullScreen : {false, true})
            QTest::addRow("%s, %s", row.name, fullScreen ? "1920x1080" : "designed")
                << row.question << row.answer << fullScreen << QString::fromUtf8(row.mark);
}

void EditorPreviewTest::thePreviewIsTheBoard()
{
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(bool, fullScreen);
    QFETCH(QString, mark);

    editor::OpenedGame game;
    game.rows = {{question, answer, QString(), QString()}, {"Другой", "Другой", {}, {}}};
    editor::EditorWindow window(dir_.filePath("tur"), game);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The row is shown after another one was, and after every row was measured.
    editor_parts::selectRow(window, 1);
    editor_parts::selectRow(window, 0);
    const QString marked = editor_parts::model(window).marks(0).mark;
    // A text starts with the empty string whatever it holds, so a row that expects no mark needs
    // its own check. The others compare the start only, since the answer's part may follow the
    // question's, as in "В: пусто; О: пусто".
    QVERIFY2(mark.isEmpty() ? marked.isEmpty() : marked.startsWith(mark), qPrintable(marked));
    const editor::StripPreview::Strips& preview = fullScreen
                                                      ? editor_parts::preview(window)->fullScreen()
                                                      : editor_parts::preview(window)->designed();

    const DrawnStrips board = boardStrips(question, answer, fullScreen);
    const QImage previewQuestion = comparable(preview.question);
    const QImage previewAnswer = comparable(preview.answer);
    QVERIFY2(previewQuestion == board.question,
             qPrintable(whereTheyDiffer(previewQuestion, board.question)));
    QVERIFY2(previewAnswer == board.answer,
             qPrintable(whereTheyDiffer(previewAnswer, board.answer)));
}

// The preview draws the board's strips without a window of its own, so a screen reader lists
// the editor and a board the host plays on, and no window that is never on a screen.
void EditorPreviewTest::screenReadersSeeTheEditorAndTheBoardOnly()
{
    editor::OpenedGame game;
    game.rows = {{QStringLiteral("Вопрос"), QStringLiteral("Ответ"), {}, {}}};
    editor::EditorWindow window(dir_.filePath("tur"), game);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    loadBank({{QStringLiteral("Вопрос"), QStringLiteral("Ответ")}});
    RecordingSound sound;
    Form1 form(sound);
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(form.controls().window()));

    QStringList listed;
    int unseen = 0;
    // The list includes hidden widgets too; those that match neither branch below are passed over.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(top);
        QVERIFY(shown);
        // Tested before isVisible(), which can be true for a widget with this attribute although
        // it is never on the screen.
        if (top->testAttribute(Qt::WA_DontShowOnScreen)) {
            ++unseen;
            QVERIFY(shown->state().invisible);
            QCOMPARE(shown->childCount(), 0);
            QVERIFY(shown->text(QAccessible::Name).isEmpty());
        } else if (top->isVisible()) {
            QVERIFY(!shown->state().invisible);
            QVERIFY(shown->childCount() > 0);
            listed << shown->text(QAccessible::Name);
        }
    }
    QCOMPARE(unseen, 0);
    QVERIFY2(listed.contains(QStringLiteral("ТРИВИАДА")), qPrintable(listed.join(", ")));
    // Exactly two names, the board's and the editor's: a further visible window fails here, and
    // the message lists them all.
    QVERIFY2(listed.size() == 2, qPrintable(listed.join(", ")));
}

// The offscreen screen is a 1920x1080 projector; its size is read before the application
// starts.
int main(int argc, char** argv) { return runOnProjector<EditorPreviewTest>(kScreen, argc, argv); }

#include "test_editor_preview.moc"
