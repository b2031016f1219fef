// The board on a projector: in full screen or in a window of any size every control, font
// and button face is scaled by one factor and centred, clicks land where the buttons are
// drawn, and F11 / Escape switch full screen on and off. The offscreen screen is given the
// size of a 1920x1080 projector.
#include "designed_controls.h"
#include "test_support.h"

#include "board/board_canvas.h"
#include "board/board_window.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr QSize kScreen(1920, 1080);
constexpr QSize kDesigned(934, 616);

// The largest uniform scale of the designed board that fits the client area, and the
// margin left on each side when the board is centred in it.
struct Fit {
    double scale;
    QPointF offset;
};

Fit fitFor(QSize client)
{
    const double scale = std::min(double(client.width()) / kDesigned.width(),
                                  double(client.height()) / kDesigned.height());
    return {scale, QPointF((client.width() - kDesigned.width() * scale) / 2,
                           (client.height() - kDesigned.height() * scale) / 2)};
}

QRectF expectedRect(const Fit& fit, QRect rect)
{
    return QRectF(fit.offset.x() + rect.x() * fit.scale, fit.offset.y() + rect.y() * fit.scale,
                  rect.width() * fit.scale, rect.height() * fit.scale);
}

bool near(double actual, double expected, double tolerance)
{
    return std::abs(actual - expected) <= tolerance + 1e-9;
}

QString describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString describe(const QRectF& r)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

} // namespace

class ScalingTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyControlScalesWithTheBoard_data();
    void everyControlScalesWithTheBoard();
    void aClickAtTheDrawnPlaceOpensItsQuestion_data();
    void aClickAtTheDrawnPlaceOpensItsQuestion();
    void fullScreenKeysFillTheScreenAndComeBack();

  private:
    // Brings the board to a size: "full" for full screen, else the client area's size.
    bool showAt(const QString& size);
    BoardWindow* window() const { return form_->controls().window(); }
    BoardCanvas* canvas() const { return window()->canvas(); }

    std::unique_ptr<RecordingSound> sound_;
    std::unique_ptr<Form1> form_;
};

void ScalingTest::initTestCase()
{
    prepareApplication();
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(QPoint(0, 0), kScreen));
}

void ScalingTest::init()
{
    loadNumberedBank(9);
    sound_ = std::make_unique<RecordingSound>();
    form_ = std::make_unique<Form1>(*sound_);
    form_->Show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

void ScalingTest::cleanup() { form_.reset(); }

bool ScalingTest::showAt(const QString& size)
{
    if (size == QLatin1String("full")) {
        window()->showFullScreen();
        return QTest::qWaitFor([this] {
            return window()->isFullScreen() &&
                   window()->geometry() == QRect(QPoint(0, 0), kScreen) &&
                   canvas()->size() ==
                       QSize(kScreen.width(), kScreen.height() - window()->menuBar()->height());
        });
    }
    const QStringList parts = size.split(QLatin1Char('x'));
    const QSize client(parts.value(0).toInt(), parts.value(1).toInt());
    window()->resize(client.width(), client.height() + window()->menuBar()->height());
    return QTest::qWaitFor([&] { return canvas()->size() == client; });
}

void ScalingTest::everyControlScalesWithTheBoard_data()
{
    // clang-format off
    QTest::addColumn<QString>("size");
    QTest::addColumn<double>("tolerance"); // pixels either way, for the edges
    QTest::newRow("full screen 1920x1080") << "full" << 1.0;
    QTest::newRow("window 1920x1080") << "1920x1080" << 1.0;
    QTest::newRow("window 1024x768") << "1024x768" << 1.0;
    QTest::newRow("projector 800x600") << "800x600" << 1.0;
    QTest::newRow("tall 700x900") << "700x900" << 1.0;
    QTest::newRow("designed 934x616") << "934x616" << 0.0;
    // clang-format on
}

void ScalingTest::everyControlScalesWithTheBoard()
{
    QFETCH(QString, size);
    QFETCH(double, tolerance);
    QVERIFY(showAt(size));
    const Fit fit = fitFor(canvas()->size());

    for (const DesignedControl& control : designedControls()) {
        auto* widget = canvas()->findChild<QWidget*>(QString::fromUtf8(control.name));
        QVERIFY2(widget, control.name);
        QCOMPARE(widget->parentWidget(), canvas());
        const QRectF expected = expectedRect(fit, control.rect);
        const QRect drawn = widget->geometry();
        const QString where =
            QStringLiteral("%1 at %2, expected %3")
                .arg(QString::fromUtf8(control.name), describe(drawn), describe(expected));
        QVERIFY2(near(drawn.x(), expected.x(), tolerance) &&
                     near(drawn.y(), expected.y(), tolerance) &&
                     near(drawn.x() + drawn.width(), expected.right(), tolerance) &&
                     near(drawn.y() + drawn.height(), expected.bottom(), tolerance),
                 qPrintable(where));
        // The canvas's own mapping agrees with where the control is.
        QCOMPARE(canvas()->mapRect(control.rect), drawn);

        const int pixels = widget->font().pixelSize();
        QVERIFY2(near(pixels, control.fontPixels * fit.scale, tolerance == 0 ? 0 : 1),
                 qPrintable(QStringLiteral("%1 font %2 px, expected %3")
                                .arg(QString::fromUtf8(control.name))
                                .arg(pixels)
                                .arg(control.fontPixels * fit.scale)));
    }

    // The picture as drawn: each number button's pink face near its scaled corners, and the
    // panel colour in the margin beside the board where there is one.
    const QImage shot = canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), canvas()->size());
    for (control::Name name : control::kNumbers) {
        const QRectF face = expectedRect(fit, designed(name).rect);
        for (const QPointF corner : {face.topLeft() + QPointF(0.15, 0.15) * face.width(),
                                     face.bottomRight() - QPointF(0.15, 0.15) * face.width()}) {
            const QPoint p = corner.toPoint();
            QVERIFY2(shot.pixelColor(p) == QColor(255, 192, 192),
                     qPrintable(QStringLiteral("%1 at %2,%3 is %4")
                                    .arg(named(name))
                                    .arg(p.x())
                                    .arg(p.y())
                                    .arg(shot.pixelColor(p).name())));
        }
    }
    const QColor panel = qApp->palette().color(QPalette::Button);
    if (fit.offset.x() >= 4) {
        QCOMPARE(shot.pixelColor(int(fit.offset.x() / 2), shot.height() / 2), panel);
        QCOMPARE(shot.pixelColor(shot.width() - 1 - int(fit.offset.x() / 2), shot.height() / 2),
                 panel);
    }
    if (fit.offset.y() >= 4) {
        QCOMPARE(shot.pixelColor(shot.width() / 4, int(fit.offset.y() / 2)), panel);
        QCOMPARE(shot.pixelColor(shot.width() / 4, shot.height() - 1 - int(fit.offset.y() / 2)),
                 panel);
    }
}

void ScalingTest::aClickAtTheDrawnPlaceOpensItsQuestion_data()
{
    // clang-format off
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::newRow("full screen, 3") << "full"
                                    << named(control::number3)
                                    << "Q3";
    QTest::newRow("full screen, 7") << "full"
                                    << named(control::number7)
                                    << "Q7";
    QTest::newRow("1024x768, 1") << "1024x768"
                                 << named(control::number1)
                                 << "Q1";
    QTest::newRow("800x600, 6") << "800x600"
                                << named(control::number6)
                                << "Q6";
    QTest::newRow("designed, 4") << "934x616"
                                 << named(control::number4)
                                 << "Q4";
    // clang-format on
}

void ScalingTest::aClickAtTheDrawnPlaceOpensItsQuestion()
{
    QFETCH(QString, size);
    QFETCH(QString, button);
    QFETCH(QString, question);
    QVERIFY(showAt(size));
    const QByteArray name = button.toUtf8();
    auto* target = boardChild<QPushButton>(*form_, name.constData());
    QVERIFY(target && target->isVisible());

    // The centre of the button as the table and the scale put it, in the window's
    // coordinates; the click goes through the window system's path to whatever lies there.
    const Fit fit = fitFor(canvas()->size());
    const QPoint centre = expectedRect(fit, designed(name.constData()).rect).center().toPoint();
    QWindow* handle = window()->windowHandle();
    QVERIFY(handle);
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, canvas()->mapTo(window(), centre));

    QTRY_COMPARE(boardChild<QLabel>(*form_, control::questionStrip)->text(), question);
    QVERIFY(!target->isVisible());
    for (const DesignedControl& control : designedControls())
        if (QByteArray(control.name) != name && QByteArray(control.name).startsWith("Command") &&
            control.rect.y() == 344)
            QVERIFY2(canvas()->findChild<QWidget*>(control.name)->isVisible(), control.name);
}

void ScalingTest::fullScreenKeysFillTheScreenAndComeBack()
{
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    const QRect normal = window()->geometry();
    QCOMPARE(canvas()->size(), kDesigned);

    QTest::keyClick(window(), Qt::Key_F11);
    QTRY_VERIFY(window()->isFullScreen());
    QTRY_COMPARE(window()->geometry(), QRect(QPoint(0, 0), kScreen));
    QTRY_COMPARE(canvas()->width(), kScreen.width());
    QCOMPARE(canvas()->height(), kScreen.height() - window()->menuBar()->height());
    const Fit full = fitFor(canvas()->size());
    QVERIFY(full.scale > 1.5);
    QVERIFY(near(canvas()->scale(), full.scale, 1e-9));
    const QRectF three = expectedRect(full, designed(control::number3).rect);
    QVERIFY(near(boardChild<QPushButton>(*form_, control::number3)->x(), three.x(), 1));

    QTest::keyClick(window(), Qt::Key_Escape);
    QTRY_VERIFY(!window()->isFullScreen());
    QTRY_COMPARE(window()->geometry(), normal);
    QTRY_COMPARE(canvas()->size(), kDesigned);
    QCOMPARE(canvas()->mapToGlobal(QPoint(0, 0)), QPoint(181, 85));
    QCOMPARE(canvas()->scale(), 1.0);
    for (const DesignedControl& control : designedControls()) {
        QWidget* widget = canvas()->findChild<QWidget*>(control.name);
        QCOMPARE(widget->geometry(), control.rect);
        QCOMPARE(widget->font().pixelSize(), control.fontPixels);
    }

    // Escape in a window that is not full screen leaves it as it is.
    QTest::keyClick(window(), Qt::Key_Escape);
    QTest::qWait(50);
    QVERIFY(!window()->isFullScreen());
    QCOMPARE(window()->geometry(), normal);
}

// The offscreen screen takes its size from a configuration file named on the platform
// string, which must be in place before the application starts.
int main(int argc, char** argv) { return runOnProjector<ScalingTest>(kScreen, argc, argv); }

#include "test_scaling.moc"
