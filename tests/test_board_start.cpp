// The board as it opens: every control where the layout puts it, with its caption, state,
// font and colours, the tab order, the stacking, and the first picture.
#include "test_support.h"

#include "board/board_canvas.h"
#include "board/board_window.h"
#include "board/fitting_label.h"

#include <QAction>
#include <QBuffer>
#include <QFontInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

// Opens a fresh board over a bank of twelve numbered questions before each test and compares the
// live widgets with tables of expected values. Two tests are driven by data rows whose tag is the
// control's object name, so one body checks the buttons and the labels alike. Later tests drive
// the board through form_->controls() and read the result back from the widgets or from a grabbed
// picture. The bank has to be loaded before the form is built, and the form has to go before the
// sound it was built on.
class BoardStartTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyControlStartsAsLaidOut_data();
    void everyControlStartsAsLaidOut();
    void everyControlHasItsFontAndColours_data();
    void everyControlHasItsFontAndColours();
    void theWindowHasItsCaptionSizeAndMenu();
    void formLoadShowsTheCountsAndHidesTheTotals();
    void focusWalksTheButtonsInTabOrder();
    void buttonsStackAboveLabelsInTheirOrder();
    void greetingLabelWidensToItsText();
    void longTextsShrinkThenAreCutButKeptWhole();
    void aQuestionOfManyMegabytesIsDrawnFromItsHeadFirst();
    void markupInATextIsShownAsItStands();
    void theFirstPictureShowsTheBoard();

  private:
    // Declared before form_, so that it is destroyed after it: the form is built on *sound_.
    std::unique_ptr<RecordingSound> sound_;
    std::unique_ptr<Form1> form_;
    // Looks a control up by object name, whatever its type; a test that needs the label or button
    // interface casts the result or asks boardChild for that type.
    QWidget* widget(const char* name) { return boardChild<QWidget>(*form_, name); }
};

void BoardStartTest::initTestCase() { prepareApplication(); }

void BoardStartTest::init()
{
    // Comes before the form is built, because the opening board already shows the size of the
    // bank: Label11 is expected to read "12".
    loadNumberedBank(12);
    sound_ = std::make_unique<RecordingSound>();
    form_ = std::make_unique<Form1>(*sound_);
    form_->Show();
    // Geometry, focus and grabbed pictures are settled only once the window is on the screen. If
    // this fails, QtTest does not run the test function.
    QVERIFY(QTest::qWaitForWindowExposed(form_->controls().window()));
}

// The form goes here and not in the next init(), which replaces sound_ first and would otherwise
// pull the old sound from under a living form.
void BoardStartTest::cleanup() { form_.reset(); }

void BoardStartTest::everyControlStartsAsLaidOut_data()
{
    // Shown and enabled are separate columns because they differ independently: Vyvod and
    // Command10 start hidden yet enabled, while Command7, 8, 9 and 12 start visible but disabled.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips"); // left, top, width, height
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("enabled");

    // clang-format off
    QTest::newRow("Command1")  << "1"             << QRect(360, 5160, 1455, 1455)   << true  << true;
    QTest::newRow("Command2")  << "2"             << QRect(1920, 5160, 1455, 1455)  << true  << true;
    QTest::newRow("Command3")  << "3"             << QRect(3480, 5160, 1455, 1455)  << true  << true;
    QTest::newRow("Command4")  << "4"             << QRect(5040, 5160, 1455, 1455)  << true  << true;
    QTest::newRow("Command5")  << "5"             << QRect(6600, 5160, 1455, 1455)  << true  << true;
    QTest::newRow("Command6")  << "6"             << QRect(8160, 5160, 1455, 1455)  << true  << true;
    // The seventh number button is Command11, not Command7, which is a team's button; the names do
    // not follow the captions.
    QTest::newRow("Command11") << "7"             << QRect(9720, 5160, 1455, 1455)  << true  << true;
    QTest::newRow("Command9")  << "СЛЕДУЮЩИЙ ТУР" << QRect(11640, 0, 2415, 495)     << true  << false;
    QTest::newRow("Command7")  << "1 КОМАНДА"     << QRect(11640, 1440, 2415, 615)  << true  << false;
    QTest::newRow("Command8")  << "2 КОМАНДА"     << QRect(11640, 3000, 2415, 615)  << true  << false;
    QTest::newRow("Command12") << "НЕВЕРНО"       << QRect(11640, 4560, 2415, 615)  << true  << false;
    QTest::newRow("Vyvod")     << "ОТВЕТ"         << QRect(11640, 6120, 2415, 495)  << false << true;
    QTest::newRow("Command10") << "ИТОГИ"         << QRect(6240, 7560, 1695, 615)   << false << true;
    // The side panel. It covers the column in which the judging buttons and the scores lie, so it
    // must be at the bottom of the stack; buttonsStackAboveLabelsInTheirOrder() checks that.
    QTest::newRow("Label9")    << ""              << QRect(11640, 0, 2415, 8055)    << true  << true;
    QTest::newRow("Label2")    << "1"             << QRect(11760, 480, 2175, 495)   << true  << true;
    QTest::newRow("Label1")    << "ТУР"           << QRect(12360, 960, 1095, 495)   << true  << true;
    QTest::newRow("Label3")    << "0"             << QRect(11640, 1800, 2295, 1095) << true  << true;
    QTest::newRow("Label4")    << "0"             << QRect(11640, 3360, 2295, 1335) << true  << true;
    QTest::newRow("Label8")    << "0"             << QRect(11640, 4920, 2295, 1095) << true  << true;
    // Starts at pixel row 440, the last row of the number buttons (344 + 97 = 441), so the two
    // overlap by one row and the stacking decides which is seen there.
    QTest::newRow("Label5")    << ""              << QRect(0, 6600, 13995, 1335)    << true  << true;
    QTest::newRow("Label6")    << ""              << QRect(0, 7920, 14055, 1335)    << true  << true;
    QTest::newRow("Label7")    << ""              << QRect(4920, 840, 2175, 2295)   << true  << true;
    QTest::newRow("Label10")   << ""              << QRect(840, 4440, 615, 495)     << true  << true;
    QTest::newRow("Label11")   << "12"            << QRect(8760, 2880, 1095, 615)   << true  << true;
    // Lies inside Command4 and is only 23 pixels wide while empty; greetingLabelWidensToItsText()
    // checks how it grows.
    QTest::newRow("Label12")   << ""              << QRect(5640, 5160, 345, 1350)   << true  << true;
    // clang-format on
}

void BoardStartTest::everyControlStartsAsLaidOut()
{
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    QFETCH(bool, shown);
    QFETCH(bool, enabled);
    QWidget* control = widget(QTest::currentDataTag());
    QVERIFY(control);
    // At 96 dots per inch a pixel is 15 twips. Command1 at (360, 5160) with side 1455 becomes (24,
    // 344) with side 97. The numbers in the table are multiples of 15, so the integer division
    // loses nothing; a new row should keep to that.
    const QRect pixels(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
    QCOMPARE(control->geometry(), pixels);
    // Asks whether the control would be visible with the window shown, so the answer rests on the
    // control and its parents below the window, not on the window's own state.
    QCOMPARE(control->isVisibleTo(form_->controls().window()), shown);
    QCOMPARE(control->isEnabled(), enabled);
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), caption);
        QVERIFY(!button->isDefault() && !button->autoDefault());
        QCOMPARE(button->focusPolicy(), Qt::StrongFocus);
        // A disabled button is drawn greyed, whatever colour its enabled text has.
        QVERIFY(button->palette().color(QPalette::Disabled, QPalette::ButtonText) !=
                button->palette().color(QPalette::Active, QPalette::ButtonText));
    } else {
        // Whatever is not a push button has to be a label; another kind of widget in the table
        // fails here.
        auto* label = qobject_cast<QLabel*>(control);
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        // With Qt's default format a text that looks like HTML would be rendered as markup;
        // markupInATextIsShownAsItStands() checks the same rule on the drawn picture.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }
}

void BoardStartTest::everyControlHasItsFontAndColours_data()
{
    QTest::addColumn<QString>("family"); // the installed face that stands in
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QColor>("text"); // invalid: the desktop's button text
    QTest::addColumn<QString>("background");

    const QString sans = "Liberation Sans", black = "Roboto";
    // A default-constructed QColor is invalid, and that is how a row says "system"; the test then
    // takes the colour from the application's palette.
    const QColor system, red(255, 0, 0), green(0, 192, 0), purple(64, 0, 64);
    // clang-format off
    for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6"})
        QTest::newRow(name)      << sans  << 64  << 400 << false << system << "pink";
    QTest::newRow("Command11")  << sans  << 64  << 700 << false << system << "pink";
    for (const char* name : {"Command7", "Command8", "Command12"})
        QTest::newRow(name)      << sans  << 19  << 700 << false << system << "face";
    QTest::newRow("Vyvod")      << sans  << 21  << 700 << false << system << "face";
    QTest::newRow("Command9")   << sans  << 11  << 700 << false << system << "face";
    QTest::newRow("Command10")  << sans  << 18  << 700 << false << system << "face";
    QTest::newRow("Label2")     << black << 29  << 900 << false << red    << "opaque";
    QTest::newRow("Label1")     << sans  << 24  << 700 << false << red    << "opaque";
    QTest::newRow("Label3")     << black << 64  << 900 << false << green  << "opaque";
    QTest::newRow("Label4")     << black << 64  << 900 << false << green  << "opaque";
    QTest::newRow("Label8")     << black << 64  << 900 << false << red    << "opaque";
    QTest::newRow("Label5")     << sans  << 35  << 700 << false << purple << "opaque";
    QTest::newRow("Label6")     << sans  << 35  << 700 << true  << green  << "opaque";
    QTest::newRow("Label7")     << black << 133 << 900 << false << red    << "transparent";
    QTest::newRow("Label10")    << sans  << 18  << 700 << true  << system << "transparent";
    QTest::newRow("Label11")    << sans  << 18  << 700 << true  << system << "transparent";
    QTest::newRow("Label12")    << black << 64  << 900 << false << red    << "transparent";
    // clang-format on
}

void BoardStartTest::everyControlHasItsFontAndColours()
{
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFETCH(QColor, text);
    QFETCH(QString, background);
    QWidget* control = widget(QTest::currentDataTag());
    QVERIFY(control);

    // QFontInfo describes the font that is really used, whereas QFont only repeats the request. A
    // missing face therefore fails here instead of passing under its requested name.
    const QFontInfo resolved(control->font());
    QCOMPARE(resolved.family(), family);
    QCOMPARE(resolved.pixelSize(), pixels);
    QCOMPARE(resolved.weight(), weight);
    QCOMPARE(resolved.italic(), italic);
    QVERIFY(!resolved.underline() && !resolved.strikeOut());

    const QPalette& palette = control->palette();
    // The fallback is the button text colour for labels too: Label10 and Label11 have no colour of
    // their own and are compared with it through their WindowText role.
    const QColor expectedText =
        text.isValid() ? text : qApp->palette().color(QPalette::Active, QPalette::ButtonText);
    // Buttons draw their text with the ButtonText role and labels with WindowText, so the role to
    // read depends on the kind of control.
    const bool isButton = qobject_cast<QPushButton*>(control);
    QCOMPARE(
        palette.color(QPalette::Active, isButton ? QPalette::ButtonText : QPalette::WindowText),
        expectedText);
    const QColor face = qApp->palette().color(QPalette::Button);
    if (background == "pink")
        QCOMPARE(palette.color(QPalette::Button), QColor(255, 192, 192));
    if (background == "face")
        QCOMPARE(palette.color(QPalette::Button), face);
    // A label paints no background unless autoFillBackground is set, so the right Window colour
    // alone would still let the picture show through. Both are checked.
    if (background == "opaque") {
        QVERIFY(control->autoFillBackground());
        QCOMPARE(palette.color(QPalette::Window), face);
    }
    if (background == "transparent")
        QVERIFY(!control->autoFillBackground());
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // The mask drops the vertical flags, which share the same value. Label11 is the one label
        // aligned to the left.
        const Qt::Alignment horizontal = label->alignment() & Qt::AlignHorizontal_Mask;
        QCOMPARE(horizontal, QByteArray(QTest::currentDataTag()) == "Label11" ? Qt::AlignLeft
                                                                              : Qt::AlignHCenter);
    }
}

void BoardStartTest::theWindowHasItsCaptionSizeAndMenu()
{
    BoardWindow* window = form_->controls().window();
    QCOMPARE(window->windowTitle(), QStringLiteral("ТРИВИАДА"));
    QCOMPARE(window->centralWidget()->size(), QSize(934, 616));
    // Measures where the board's own area lands on the screen, below the title and menu bar, so a
    // change in the height of either shows up here as well as a moved window.
    QCOMPARE(window->centralWidget()->mapToGlobal(QPoint(0, 0)), QPoint(181, 85));
    const QList<QAction*> actions = window->menuBar()->actions();
    QCOMPARE(actions.size(), 1);
    QCOMPARE(actions[0]->objectName(), QStringLiteral("EXIT"));
    QCOMPARE(actions[0]->text(), QStringLiteral("ВЫХОД"));
    // An action without a submenu acts on the click itself instead of opening a list.
    QVERIFY(actions[0]->isEnabled() && actions[0]->isVisible() && !actions[0]->menu());
    QVERIFY(!window->windowIcon().isNull());
}

void BoardStartTest::formLoadShowsTheCountsAndHidesTheTotals()
{
    auto* timer = form_->controls().window()->findChild<QTimer*>("Timer1");
    QVERIFY(timer);
    QVERIFY(!timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    // Qt's default coarse timer may be off by about five per cent, up to 50 ms on each one-second
    // tick.
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    QCOMPARE(boardChild<QLabel>(*form_, "Label11")->text(), QStringLiteral("12"));
    QCOMPARE(boardChild<QLabel>(*form_, "Label2")->text(), QStringLiteral("1"));
    QVERIFY(!widget("Command10")->isVisible());
    // Opening the board makes no sound; the recorder has been listening since before the form was
    // built.
    QVERIFY(sound_->played.isEmpty());
}

void BoardStartTest::focusWalksTheButtonsInTabOrder()
{
    // The walk below starts from the same button, so this also fixes where the tab order begins.
    QCOMPARE(QApplication::focusWidget(), widget("Command1"));
    // Rising tab index; hidden and disabled buttons are in the chain but take no focus.
    const QStringList expected = {"Command1", "Command2",  "Command3", "Command4", "Command5",
                                  "Command6", "Command7",  "Command8", "Command9", "Command11",
                                  "Vyvod",    "Command12", "Command10"};
    QStringList chain;
    // The focus chain is a ring through all the widgets of the window, labels and containers
    // included. The loop keeps the push buttons and ends when it is back at Command1; do-while is
    // needed because the start and the end are the same widget.
    QWidget* w = widget("Command1");
    do {
        if (qobject_cast<QPushButton*>(w))
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != widget("Command1"));
    QCOMPARE(chain, expected);
}

void BoardStartTest::buttonsStackAboveLabelsInTheirOrder()
{
    // Qt keeps sibling widgets in stacking order, the lowest first, so the list of children can be
    // read as the stack from bottom to top.
    QStringList stack;
    for (QObject* child : form_->controls().window()->canvas()->children())
        if (auto* control = qobject_cast<QWidget*>(child))
            stack << control->objectName();
    const QStringList labels = {"Label9", "Label2", "Label1", "Label3",  "Label4",  "Label5",
                                "Label6", "Label7", "Label8", "Label10", "Label11", "Label12"};
    QCOMPARE(stack.mid(0, labels.size()), labels);
    // Twelve labels and thirteen buttons make 25 widgets; an extra or a lost child of the canvas
    // fails here, even one without a name.
    QCOMPARE(stack.size(), labels.size() + 13);
    for (const QString& name : stack.mid(labels.size()))
        QVERIFY2(qobject_cast<QPushButton*>(widget(name.toUtf8().constData())), qPrintable(name));
    // Under the pointer over a number button is the button, not the greeting label on it.
    QCOMPARE(form_->controls().window()->canvas()->childAt(380, 390), widget("Command4"));
}

void BoardStartTest::greetingLabelWidensToItsText()
{
    auto* label = boardChild<QLabel>(*form_, "Label12");
    const QString greeting = QStringLiteral("ПОЗДРАВЛЯЕМ!");
    form_->controls().label(control::greeting).setCaption(greeting);
    const QSize text = label->fontMetrics().size(0, greeting);
    // The corner stays at 5640 / 15 = 376 and 5160 / 15 = 344, so the label grows only to the
    // right and in height.
    QCOMPARE(label->geometry(), QRect(QPoint(376, 344), text));
    // Guards the comparison above: the label really went far beyond its opening width of 23
    // pixels.
    QVERIFY(label->width() > 300);
}

void BoardStartTest::longTextsShrinkThenAreCutButKeptWhole()
{
    auto* strip = boardChild<FittingLabel>(*form_, "Label5");
    QVERIFY(strip);
    Label question = form_->controls().label(control::questionStrip);

    // Three lengths take the strip through its three states: 35 pixels as laid out, a smaller size
    // that still holds the whole text, and the floor of 21 pixels with the text cut.
    question.setCaption(QStringLiteral("Короткий вопрос"));
    QCOMPARE(strip->fittedPixelSize(), 35);
    QVERIFY(!strip->fittedElided());

    const QString words = QStringLiteral("слово ").repeated(30).trimmed();
    question.setCaption(words);
    QVERIFY(strip->fittedPixelSize() < 35);
    QVERIFY(strip->fittedPixelSize() >= 21);
    QVERIFY(!strip->fittedElided());

    // A million characters without a space can neither wrap between words nor fit at 21 pixels, so
    // cutting is the only way left.
    const QString huge(1000000, QLatin1Char('x'));
    question.setCaption(huge);
    QCOMPARE(strip->fittedPixelSize(), 21);
    QVERIFY(strip->fittedElided());
    // The cut belongs to the drawing alone; the caption and the label's text keep the full million
    // characters.
    QCOMPARE(question.caption(), huge);
    QCOMPARE(strip->text().size(), huge.size());
}

namespace {

// Counts the paints of a widget that happen while its text is still to come.
class HeadPaints : public QObject {
  public:
    // The strip is borrowed. Qt removes the filter when this object is destroyed, so it may live
    // on the stack of a test as long as the strip outlives it.
    explicit HeadPaints(FittingLabel* strip) : strip_(strip) { strip->installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A filter sees the event before the widget does, so textToCome() still tells the state in
        // which this paint begins.
        if (event->type() == QEvent::Paint && strip_->textToCome())
            ++count;
        // False passes the event on; true would swallow the paint.
        return false;
    }

  private:
    FittingLabel* strip_;
};

} // namespace

// A question of megabytes is too long to decode within a frame. The strip draws it from its
// head first, the same picture as from the whole text, and holds the whole text before the
// click's event is over.
void BoardStartTest::aQuestionOfManyMegabytesIsDrawnFromItsHeadFirst()
{
    // The sentence has 30 characters, one byte each in cp1251, so the question is 3,000,000 bytes
    // long. The second line is its answer.
    QByteArray file =
        cp1251("Какой знак запрещает стоянку? ").repeated(100000) + "\r\n" + cp1251("Этот\r\n");
    QBuffer buffer(&file);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    LoadOutcome outcome = readQuestionBank(buffer);
    QVERIFY(std::holds_alternative<QuestionBank>(outcome));
    // Replaces the bank under a board that is already open; the number clicked further down then
    // opens this question.
    Модуль1::Vopros = std::get<QuestionBank>(outcome).Vopros;
    const QString question = Модуль1::Vopros[1];
    // With one byte for a character, the byte offset of the first line end is also the length of
    // the decoded question.
    QCOMPARE(question.size(), file.indexOf('\r'));

    auto* strip = boardChild<FittingLabel>(*form_, "Label5");
    Label label = form_->controls().label(control::questionStrip);
    label.setCaption(Модуль1::Vopros.stored(1));
    // Checked before the event loop has run again, so the picture taken next can only come from
    // the head.
    QVERIFY(strip->textToCome());
    const QImage fromHead = strip->grab().toImage();
    QTRY_VERIFY(!strip->textToCome()); // the event loop brings the rest
    // QVERIFY instead of QCOMPARE, so that a failure does not try to print texts of three million
    // characters.
    QVERIFY(strip->text() == question);
    QCOMPARE(strip->grab().toImage(), fromHead);
    // Empties the strip, so the second half starts clean and does not find the question already in
    // place.
    label.setCaption(QString());

    // Created after the grabs above, because grab() paints the widget too and would be counted.
    HeadPaints paints(strip);
    QVERIFY(form_->controls().click(control::number1));
    QCOMPARE(paints.count, 1); // the frame with the head went out within the click
    // No event loop runs between the click and this line, so the whole text must have arrived
    // within click() itself.
    QVERIFY(!strip->textToCome());
    QCOMPARE(strip->text().size(), question.size());
    QVERIFY2(strip->text() == question, "the strip does not hold the question exactly");
    QCOMPARE(strip->grab().toImage(), fromHead);
}

namespace {
// How many columns of the strip carry ink of the given colour.
int inkedColumns(QWidget* strip, const QColor& ink)
{
    // Works on what is really painted. Only pixels of exactly the ink colour count, so the blended
    // edges of smoothed letters are left out.
    const QImage image = strip->grab().toImage();
    int columns = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == ink) {
                ++columns;
                // One inked pixel is enough for a column; going on would count the same column
                // again.
                break;
            }
    return columns;
}
} // namespace

void BoardStartTest::markupInATextIsShownAsItStands()
{
    QWidget* strip = widget("Label5");
    Label question = form_->controls().label(control::questionStrip);
    question.setCaption(QStringLiteral("x"));
    // The colour is the one the font table gives for Label5.
    const int plain = inkedColumns(strip, QColor(64, 0, 64));
    question.setCaption(QStringLiteral("<b>x</b>"));
    const int tagged = inkedColumns(strip, QColor(64, 0, 64));
    // Without ink in the plain text the next check would compare with 4 * 0 and pass on almost
    // nothing.
    QVERIFY(plain > 0);
    // Drawn as it stands the caption has eight characters against one. Were the tags applied, a
    // single "x" would remain, about as wide as before, since the strip's font is bold already.
    QVERIFY2(tagged > 4 * plain, "the tags themselves must be drawn");
}

void BoardStartTest::theFirstPictureShowsTheBoard()
{
    QWidget* board = form_->controls().window()->centralWidget();
    // Both pictures are brought to the same format without alpha, so their pixels can be compared
    // directly.
    const QImage shot = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Leaves the picture in the working folder of the test, where it can be looked at.
    QVERIFY(shot.save(QStringLiteral("board-start.png")));
    QCOMPARE(shot.size(), QSize(934, 616));

    // A number button's face, clear of its digit and its edge.
    QCOMPARE(shot.pixelColor(24 + 12, 344 + 12), QColor(255, 192, 192));
    // The panel, where nothing lies on it.
    QCOMPARE(shot.pixelColor(932, 150), qApp->palette().color(QPalette::Button));
    // The picture, at its natural size from the top-left corner.
    const QImage picture =
        QImage(QStringLiteral(":/background.jpg")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), QSize(800, 600));
    // The points lie left of the panel and above the number buttons. Equal pixels at equal
    // coordinates rule out both scaling and an offset.
    for (const QPoint p : {QPoint(10, 10), QPoint(300, 250), QPoint(700, 30)})
        QCOMPARE(shot.pixelColor(p), picture.pixelColor(p));
}

QTEST_MAIN(BoardStartTest)
#include "test_board_start.moc"
