#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class BoardWindow;
class QScreen;
class QWidget;

// Puts the board and the console on their screens, and again whenever a screen comes or goes
// or changes: with two screens or more the board goes full screen on the projector and the
// console is maximised on the other screen (chooseScreens); with one screen both are ordinary
// windows, and a board that had gone to a projector comes back as a window of its designed
// size at its designed place on the screen that is left. The game itself is never touched.
//
// One path for every window system, in the order each of them honours: the window is told
// its screen first (on Wayland that is the output full screen goes to, and positions are not
// the client's to set); where positions are the client's (X11), it is moved onto the screen
// at its own size and the state is asked for only once the window manager has it there;
// neither window ever asks for a size that is its screen's, which window managers take for a
// full-screen request of old (mutter and marco).
class ScreenPlacement : public QObject {
    Q_OBJECT
  public:
    // `requestedBoardScreen` as for chooseScreens: from 1, or 0 for the default.
    ScreenPlacement(BoardWindow& board, QWidget& console, int requestedBoardScreen);

    // Places both windows now and follows the screens from then on.
    void start();
    // Places both windows for the screens there are now.
    void place();

  private:
    // One window on its way to a state on a screen.
    struct Move {
        QWidget* window;
        QPointer<QScreen> screen;
        Qt::WindowState state = Qt::WindowNoState;
        bool moving = false; // until the window system reports it on its screen
        QTimer wait;
        int waited = 0;
    };

    void follow(QScreen* screen);
    void repaintOnChanges(QWidget& window);
    void followMoves(Move& move);
    void putOn(Move& move, QScreen* screen, Qt::WindowState state);
    void check(Move& move);
    void arrive(Move& move);

    BoardWindow& board_;
    QWidget& console_;
    int requested_;
    bool following_ = false;
    bool boardOnProjector_ = false;
    Move boardMove_;
    Move consoleMove_;
    // Screens change in bursts (an output switched on is added, then sized, then made
    // primary): the windows are placed once the burst is over.
    QTimer settle_;
};
