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
// Each change the host makes in a field is told (edited), for the window's undo stack; the
// fields' own undo keys are the window's.
class SettingsPanel : public QWidget {
    Q_OBJECT
  public:
    SettingsPanel(const QString& questionFile, int questions, QWidget* parent = nullptr);

    // The settings the fields hold now.
    game_settings::Settings settings() const;
    // Fills the fields from `settings`; nothing is told as edited.
    void showSettings(const game_settings::Settings& settings);
    // Shows `settings` where the fields hold other settings: an undo or a redo. The field the
    // host types in is left as it is when it already holds them.
    void applySettings(const game_settings::Settings& settings);
    // The game has `questions` questions now: rows are added or dropped at the end, the
    // others keep what they hold.
    void setQuestions(int questions);
    // Writes the settings file beside the question file the panel was made for, or beside
    // `questionFile`, which it is for from then on; the error in Russian, or the empty text.
    // A plain game where there is no settings file writes none.
    QString save();
    QString saveBeside(const QString& questionFile);

  signals:
    // The host changed the field named `field`: the settings were `before`, and are `after`.
    void edited(const QString& field, const game_settings::Settings& before,
                const game_settings::Settings& after);

  private:
    void buildTable(int questions);
    void previewNames();
    QSpinBox* numberField(int least, int most, const QString& name, QWidget* parent);
    void watch(QWidget* field);
    void fieldChanged(const QString& field);

    QString questionFile_;
    QLineEdit* team1_ = nullptr;
    QLineEdit* team2_ = nullptr;
    QSpinBox* countdown_ = nullptr;
    QTableWidget* questions_ = nullptr;
    FittingButton* preview1_ = nullptr;
    FittingButton* preview2_ = nullptr;
    QLabel* findings_ = nullptr;
    QObject* keys_ = nullptr;       // the undo keys of the fields, for the window
    game_settings::Settings shown_; // what the fields held when last told or shown
    bool showing_ = false;          // the fields are being filled, not edited
};

} // namespace editor
