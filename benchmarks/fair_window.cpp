// The fair reference for the start-up time: what any Qt program needs to show the board's
// first picture, without the board's own code. A titled main window at the board's place,
// with a menu bar of one command, the board's background JPEG from a resource, and the board's
// 13 buttons and 12 labels with their captions (Cyrillic among them) in Liberation Sans and
// Roboto Black, named directly, in the classic Windows style. Built and linked like the board.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyleFactory>

namespace {

// One row of the table below, turned into one widget by make(). The rows are filled by position,
// so the order of the fields here has to match the columns there.
struct Control {
    bool button;
    const char* caption;
    QRect rect;
    const char* family;
    // Font height in pixels. On a button, 64 also selects the pink face in make().
    int pixels;
    int weight;
    QColor text; // invalid: the style's own
    bool shown;
    bool enabled;
};

// kNone is default-constructed and therefore invalid, which make() tests for. These colours have
// to stay above kControls: globals of one file are initialised in order, and the table copies
// them.
const QColor kRed(255, 0, 0), kGreen(0, 192, 0), kPurple(64, 0, 64), kNone;
constexpr int kRegular = 400, kBold = 700, kBlack = 900;

// clang-format off
const Control kControls[] = {
    {false, "",              {776,   0, 161, 537}, "Liberation Sans", 11, kRegular, kNone,   true,  true},
    {false, "1",             {784,  32, 145,  33}, "Roboto",          29, kBlack,   kRed,    true,  true},
    {false, "ТУР",           {824,  64,  73,  33}, "Liberation Sans", 24, kBold,    kRed,    true,  true},
    {false, "0",             {776, 120, 153,  73}, "Roboto",          64, kBlack,   kGreen,  true,  true},
    {false, "0",             {776, 224, 153,  89}, "Roboto",          64, kBlack,   kGreen,  true,  true},
    {false, "",              {  0, 440, 933,  89}, "Liberation Sans", 35, kBold,    kPurple, true,  true},
    {false, "",              {  0, 528, 937,  89}, "Liberation Sans", 35, kBold,    kGreen,  true,  true},
    {false, "",              {328,  56, 145, 153}, "Roboto",         133, kBlack,   kRed,    true,  true},
    {false, "0",             {776, 328, 153,  73}, "Roboto",          64, kBlack,   kRed,    true,  true},
    {false, "",              { 56, 296,  41,  33}, "Liberation Sans", 18, kBold,    kNone,   true,  true},
    {false, "2",             {584, 192,  73,  41}, "Liberation Sans", 18, kBold,    kNone,   true,  true},
    {false, "",              {376, 344,  23,  90}, "Roboto",          64, kBlack,   kRed,    true,  true},
    {true,  "1",             { 24, 344,  97,  97}, "Liberation Sans", 64, kRegular, kNone,   true,  true},
    {true,  "2",             {128, 344,  97,  97}, "Liberation Sans", 64, kRegular, kNone,   true,  true},
    {true,  "3",             {232, 344,  97,  97}, "Liberation Sans", 64, kRegular, kNone,   true,  true},
    {true,  "4",             {336, 344,  97,  97}, "Liberation Sans", 64, kRegular, kNone,   true,  true},
    {true,  "5",             {440, 344,  97,  97}, "Liberation Sans", 64, kRegular, kNone,   true,  true},
    {true,  "6",             {544, 344,  97,  97}, "Liberation Sans", 64, kRegular, kNone,   true,  true},
    {true,  "7",             {648, 344,  97,  97}, "Liberation Sans", 64, kBold,    kNone,   true,  true},
    {true,  "СЛЕДУЮЩИЙ ТУР", {776,   0, 161,  33}, "Liberation Sans", 11, kBold,    kNone,   true,  false},
    {true,  "1 КОМАНДА",     {776,  96, 161,  41}, "Liberation Sans", 19, kBold,    kNone,   true,  false},
    {true,  "2 КОМАНДА",     {776, 200, 161,  41}, "Liberation Sans", 19, kBold,    kNone,   true,  false},
    {true,  "НЕВЕРНО",       {776, 304, 161,  41}, "Liberation Sans", 19, kBold,    kNone,   true,  false},
    {true,  "ОТВЕТ",         {776, 408, 161,  33}, "Liberation Sans", 21, kBold,    kNone,   false, true},
    {true,  "ИТОГИ",         {416, 504, 113,  41}, "Liberation Sans", 18, kBold,    kNone,   false, true},
};
// clang-format on

// The client area: the picture at its natural size on the panel colour.
class Picture : public QWidget {
  public:
    // A QPixmap needs the application object, so a Picture can be created only after QApplication.
    Picture() : picture_(QStringLiteral(":/background.jpg")) {}

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The fill comes first, so that whatever the picture does not cover still has the panel
        // colour.
        painter.fillRect(rect(), palette().color(QPalette::Button));
        painter.drawPixmap(0, 0, picture_);
    }

  private:
    QPixmap picture_;
};

// Builds the widget for one row. The parent owns the result, so the caller may drop the returned
// pointer.
QWidget* make(const Control& control, QWidget* parent)
{
    const QString caption = QString::fromUtf8(control.caption);
    QWidget* widget;
    if (control.button) {
        widget = new QPushButton(caption, parent);
    } else {
        auto* label = new QLabel(caption, parent);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // Only labels wider than 100 pixels paint their own background: the score at 153 does,
        // while "ТУР" at 73 lets the picture show through.
        label->setAutoFillBackground(control.rect.width() > 100);
        widget = label;
    }
    QFont font(QString::fromUtf8(control.family));
    // Pixels rather than points keep the text independent of the screen's DPI, like the fixed
    // rectangles it has to fit.
    font.setPixelSize(control.pixels);
    font.setWeight(QFont::Weight(control.weight));
    widget->setFont(font);
    // This is a copy, so the changes below count only once setPalette() hands it back.
    QPalette palette = widget->palette();
    if (control.text.isValid())
        palette.setColor(QPalette::WindowText, control.text);
    // Both tests are needed: several labels are 64 pixels high too, but among the buttons only the
    // numbers 1 to 7 are.
    if (control.button && control.pixels == 64)
        palette.setColor(QPalette::Button, QColor(255, 192, 192));
    widget->setPalette(palette);
    widget->setEnabled(control.enabled);
    widget->setGeometry(control.rect);
    // An explicit hide outlasts the showing of the parent, so the "ОТВЕТ" and "ИТОГИ" buttons stay
    // off the screen when the window appears.
    widget->setVisible(control.shown);
    return widget;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // create() returns null for an unknown style, and the default one then stays. The style is set
    // before any widget exists, so the palettes make() copies already follow it.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
        app.setStyle(style);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ТРИВИАДА"));
    // Keeps the menu bar inside the window, where its height counts in the geometry below.
    window.menuBar()->setNativeMenuBar(false);
    window.menuBar()->addAction(QStringLiteral("ВЫХОД"));
    auto* picture = new Picture;
    window.setCentralWidget(picture);
    // Later siblings lie on top of earlier ones, so the table's order is also the stacking order:
    // "СЛЕДУЮЩИЙ ТУР" covers the top of the first label, which starts at the same corner.
    for (const Control& control : kControls)
        make(control, picture);
    // Asked for after the command is added, since the height depends on the bar's content. The
    // window grows upwards by it: a bar of 20 would give y = 65 and height 636, leaving the
    // picture at y = 85 with its full 616.
    const int menu = window.menuBar()->heightForWidth(934);
    window.setGeometry(181, 85 - menu, 934, 616 + menu);
    window.show();
    return app.exec();
}
