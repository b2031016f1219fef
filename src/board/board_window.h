#pragma once

#include "names/control_names.h"

#include <QMainWindow>

#include <map>
#include <string>

class BoardCanvas;
class QAction;
class QLabel;
class QPushButton;
class QScreen;

// The one window of the program, built from the layout table: a menu bar with the exit
// command over the board canvas with its buttons and labels. F11 switches full screen on a
// projector, Escape leaves it.
class BoardWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit BoardWindow(QWidget* parent = nullptr);

    // The control of that name; a name the layout lacks ends the program.
    QPushButton* button(control::Name name) const;
    // The button of that name, or none.
    QPushButton* findButton(control::Name name) const;
    QLabel* label(control::Name name) const;
    QAction* exitAction() const { return exit_; }
    BoardCanvas* canvas() const { return canvas_; }

    // Size and place of a freshly opened board: the client area at its designed size and
    // screen position, under the menu bar. `screenOrigin` is the top-left corner of the
    // screen it opens on, where there are several.
    void placeAsDesigned(QPoint screenOrigin = QPoint());
    void toggleFullScreen();
    // The board is on its way to full screen on `screen`: what is made for the board's size
    // is made for that screen's from now on (BoardCanvas::expectSize). None: it is not, or no
    // longer, and keeps the size it has.
    void expectFullScreenOn(const QScreen* screen);
    // The board's client area in a window of `window` pixels, its menu bar included.
    static QSize clientSizeIn(QSize window);
    // Puts in place every text still to come on the strips, each after the frame that shows
    // its head.
    void finishTexts();

  private:
    void buildControls();
    void stackAndOrder();

    BoardCanvas* canvas_;
    QAction* exit_;
    std::map<std::string, QPushButton*> buttons_;
    std::map<std::string, QLabel*> labels_;
};
