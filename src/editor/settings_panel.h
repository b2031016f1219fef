#pragma once

#include "questions/game_settings.h"

#include <QWidget>

class FittingButton;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace editor {

// The game's own settings beside its question file: the teams' names, the countdown of the
// game, and for each question its points and a countdown of its own. The fields are named for
// screen readers; the judge buttons below show the names as the board fits them. Saving writes
// the settings file whole (saveAtomically), with only what differs from the board's own game.
class SettingsPanel : public QWidget {
    Q_OBJECT
  public:
    SettingsPanel(const QString& questionFile, int questions, QWidget* parent = nullptr);

    // The settings the fields hold now.
    game_settings::Settings settings() const;
    // Fills the fields from `settings`.
    void showSettings(const game_settings::Settings& settings);
    // The game has `questions` questions now: rows are added or dropped at the end, the
    // others keep what they hold.
    void setQuestions(int questions);
    // Writes the settings file beside the question file the panel was made for, or beside
    // `questionFile`, which it is for from then on; the error in Russian, or the empty text.
    // A plain game where there is no settings file writes none.
    QString save();
    QString saveBeside(const QString& questionFile);

  private:
    void buildTable(int questions);
    void previewNames();

    QString questionFile_;
    QLineEdit* team1_;
    QLineEdit* team2_;
    QSpinBox* countdown_;
    QTableWidget* questions_;
    FittingButton* preview1_;
    FittingButton* preview2_;
    QLabel* findings_;
};

} // namespace editor
