// The mouse pointer on the board: in full screen it hides once the mouse has rested and
// comes back when the mouse moves; in a window it stays. The rest is made short here.
#include "game_driver.h"

#include "keys/pointer_hider.h"

#include <QtTest>

#include <memory>

namespace {

constexpr int kRestMs = 200;

} // namespace

class PointerHiderTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { prepareApplication(); }
    void init();
    void cleanup();
    void inFullScreenThePointerHidesAtRestAndComesBack();
    void inAWindowThePointerStays();

  private:
    QWidget* window() { return game_->form().controls().window(); }
    bool blank() { return window()->cursor().shape() == Qt::BlankCursor; }
    void moveMouse(QPoint to) { QTest::mouseMove(window()->windowHandle(), to); }

    std::unique_ptr<GameDriver> game_;
    std::unique_ptr<PointerHider> hider_;
};

void PointerHiderTest::init()
{
    game_ = std::make_unique<GameDriver>(7);
    hider_ = std::make_unique<PointerHider>(window(), kRestMs);
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

void PointerHiderTest::cleanup()
{
    hider_.reset();
    game_.reset();
}

void PointerHiderTest::inFullScreenThePointerHidesAtRestAndComesBack()
{
    moveMouse({100, 100});
    window()->showFullScreen();
    QTRY_VERIFY(hider_->pointerHidden());
    QVERIFY(blank());

    moveMouse({120, 110});
    QVERIFY(!hider_->pointerHidden());
    QVERIFY(!blank());
    // The same place again is no move: widgets coming and going under a resting pointer
    // make Qt repeat it.
    QTRY_VERIFY(hider_->pointerHidden());
    moveMouse({120, 110});
    QVERIFY(hider_->pointerHidden());

    // Leaving full screen brings the pointer back for good.
    window()->showNormal();
    QTRY_VERIFY(!window()->isFullScreen());
    QVERIFY(!blank());
    QTest::qWait(3 * kRestMs);
    QVERIFY(!blank());
}

void PointerHiderTest::inAWindowThePointerStays()
{
    moveMouse({100, 100});
    QTest::qWait(3 * kRestMs);
    QVERIFY(!hider_->pointerHidden());
    QVERIFY(!blank());
}

QTEST_MAIN(PointerHiderTest)
#include "test_pointer_hider.moc"
