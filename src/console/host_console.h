#pragma once

#include "names/control_names.h"

#include "console/host_actions.h"

#include <QMainWindow>

#include <utility>
#include <vector>

class ConsolePictures;
class Form1;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The host's own window beside the board: large and plain, it shows the game as the board
// has it, with the question now open and its answer before the board reveals it, and has a
// button for every host action. The board stays the one source of truth: each of the
// console's buttons is enabled exactly while its twin on the board is shown and enabled, and
// pressing it is a click on that twin, through the board's own handler. After every event
// the board handles, the console reads the board again. A main window of its own, so that the
// desktop and a screen reader know it as one.
class HostConsole : public QMainWindow {
    Q_OBJECT
  public:
    explicit HostConsole(Form1& board, HostActions actions = {}, QWidget* parent = nullptr);

    // A part of the console that a layer above adds (the phones' pairing), in a column at the
    // right of the game.
    void addSection(QWidget* section);

  public slots:
    // Reads the board again; for changes the board did not make through its own handlers
    // (an undo or redo).
    void refresh();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QLabel* addLabel(const char* name);
    QPlainTextEdit* addText(const char* name, const QString& accessibleName);
    QPushButton* addButton(const QString& caption, const QString& accessibleName, const char* name);
    void addMirroredButton(control::Name control, const QString& accessibleName);
    QWidget* buildStatus();
    QWidget* buildButtons();
    void refreshButtons();
    // The teams' names in their fields, open while the teams can be named.
    void refreshNames();
    QLayout* buildNames();
    // Runs `action` where it is given, then shows the game again.
    void run(const std::function<void()>& action);
    void focusNextStep();

    Form1& board_;
    HostActions actions_;
    QLabel* round_;
    QLabel* judged_;
    QLabel* countdown_;
    QLabel* team1_;
    QLabel* team2_;
    QLabel* wrong_;
    QLabel* questionHeading_;
    QPlainTextEdit* question_;
    QLabel* answerHeading_;
    QPlainTextEdit* answer_;
    ConsolePictures* pictures_;
    QLabel* remaining_;
    QLabel* nextStep_;
    QLabel* journal_; // shown only once the journal has stopped
    std::vector<std::pair<QPushButton*, control::Name>> mirrored_; // with the board's control
    QPushButton* undo_;
    QPushButton* redo_;
    std::array<QLineEdit*, 2> names_;
    QPushButton* pause_;
    QPushButton* moreTime_;
};
