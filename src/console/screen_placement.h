#pragma once

#include <QObject>
#include <QTimer>

class BoardWindow;
class QScreen;
class QWidget;

// Puts the board and the console on their screens, and again whenever a screen comes or goes
// or changes: with two screens or more the board goes full screen on the projector and the
// console fills the other screen (chooseScreens); with one screen both are ordinary windows,
// and a board that had gone to a projector comes back as a window at its designed place on
// the screen that is left. The game itself is never touched.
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
    void follow(QScreen* screen);
    void putFullScreen(QWidget& window, QScreen* screen);
    void putMaximised(QWidget& window, QScreen* screen);

    BoardWindow& board_;
    QWidget& console_;
    int requested_;
    bool following_ = false;
    bool boardOnProjector_ = false;
    // Screens change in bursts (an output switched on is added, then sized, then made
    // primary): the windows are placed once the burst is over.
    QTimer settle_;
};
