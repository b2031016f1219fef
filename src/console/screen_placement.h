#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class BoardWindow;
class QScreen;
class QWidget;

// Whether a client places its own windows. Under Wayland it does not: the compositor ignores
// positions, and a window goes to an output only as full screen on that output.
bool clientPlacesWindows();

// Puts the board and the console on their screens, and again whenever a screen comes or goes
// or changes: with two screens or more the board goes full screen on the projector and the
// console is maximised on the other screen (chooseScreens); with one screen both are ordinary
// windows, and a board that had gone to a projector comes back as a window of its designed
// size at its designed place on the screen that is left. The game itself is never touched.
//
// Under X11 the server is first asked to look at its outputs anew, so that a window manager
// that missed a projector switched on as it started learns of it.
//
// One path for every window system, in the order each of them honours: the window is told
// its screen first (on Wayland that is the output full screen goes to, and positions are not
// the client's to set); where positions are the client's (X11), it is moved onto the screen
// at its own size, at a position of its own asking (a window manager places a window that
// asks for none by its own rule: under the pointer, or centred on the screen in use), and
// the state is asked for only once the window manager has it there; neither window ever asks
// for a size that is its screen's, which window managers take for a full-screen request of
// old (mutter and marco).
//
// Window managers still have the last word, and some use it late: each placement is looked
// at as the window system reports it (the screen the window is on, its state, its size) and
// put right, by showing the window anew where it belongs, when it is not what was asked for.
// From then on two things are never left standing, whoever did them: the console on the
// projector (the class would read the answers) and the board full screen on the console's
// screen (over the console). Where putting right does not take, the board is left an
// ordinary window smaller than the console's screen (minimised if the window manager keeps it
// full screen all the same, as it says in the window's own state), the console is minimised,
// and the host is told (trouble).
class ScreenPlacement : public QObject {
    Q_OBJECT
  public:
    // `requestedBoardScreen` as for chooseScreens: from 1, or 0 for the default.
    ScreenPlacement(BoardWindow& board, QWidget& console, int requestedBoardScreen);

    // Places both windows now and follows the screens from then on.
    void start();
    // Places both windows for the screens there are now.
    void place();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  signals:
    // What the host must do because a window could not be put where it belongs; an empty
    // text once both are in place again.
    void trouble(const QString& text);

  private:
    enum class Phase {
        Free,     // nothing asked of the window: one screen
        Moving,   // on its way to its screen, until the window system reports it there
        Settling, // on its screen, until it is shown there (and active, to be maximised)
        Looking,  // its state asked for, until the window system reports it in place
        Placed,   // in place; watched for moves that must not stand
        GivenUp,  // could not be put in place; left where it is safe
    };
    // One window on its way to a state on a screen.
    struct Move {
        QWidget* window;
        QPointer<QScreen> screen;
        Qt::WindowState state = Qt::WindowNoState;
        Phase phase = Phase::Free;
        // The bound on the window manager's answer in the phase the window is in.
        QTimer wait;
        int corrections = 0; // since the screens were last placed
        QString trouble;
    };

    void follow(QScreen* screen);
    void repaintOnChanges(QWidget& window);
    void followMoves(Move& move);
    void changed(Move& move);
    void putOn(Move& move, QScreen* screen, Qt::WindowState state);
    void timedOut(Move& move);
    void check(Move& move);
    void arrive(Move& move);
    void look(Move& move);
    void guard();
    bool mustNotStand(const Move& move) const;
    void putRight(Move& move);
    void reshow(Move& move);
    void giveUp(Move& move);
    void leaveFullScreen(QWidget& window, bool keptFullScreen);
    bool keptFullScreen(const Move& move) const;
    void tell(Move& move, const QString& text);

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
    // A window manager's moves come in bursts too (a move, then a resize, then a state):
    // what stands is looked at once the burst is over.
    QTimer guard_;
};
