/*
 * Shows a game's settings in fields, tells each edit with the settings before and after it, and
 * writes the result beside the question file. The fields themselves are the data: settings() reads
 * them whenever the settings are needed, while shown_ keeps the last reading that was told or
 * shown. A field's signal reaches fieldChanged(), which compares the two and emits edited() only
 * when they differ. Code that fills fields raises showing_ first, so that its own changes are not
 * told, and refreshes shown_ after. The constructor makes every field before it loads the file,
 * since reading and filling go through all of them.
 */
#include "editor/settings_panel.h"

#include "board/fitting_button.h"
#include "board/layout.h"
#include "editor/atomic_save.h"
#include "editor/editor_names.h"
#include "editor/field_keys.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace editor {

namespace {

// The table's column numbers, 0 and 1, so that kColumns is 2, their count. The header labels in
// buildTable() follow the same order.
enum Column { Points, Countdown, kColumns };

// A judge button as the board draws it, at its designed size and font.
FittingButton* previewButton(control::Name judge, QWidget* parent)
{
    const layout::Place& place = layout::placeOf(judge);
    auto* button = new FittingButton(QString::fromUtf8(place.caption), parent);
    button->setFont(layout::fontOf(layout::lookOf(judge)));
    button->setFixedSize(place.rect.width(), place.rect.height());
    // The button is there to be looked at: Tab passes it by.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

QSpinBox* SettingsPanel::numberField(int least, int most, const QString& name, QWidget* parent)
{
    // The range is set before the signal is connected, so a value moved into the range here is not
    // taken for an edit. The lambda copies `name`, since it outlives the call.
    auto* field = new QSpinBox(parent);
    field->setRange(least, most);
    field->setAccessibleName(name);
    connect(field, &QSpinBox::valueChanged, this, [this, name] { fieldChanged(name); });
    watch(field);
    return field;
}

// Ctrl+Z and its kin in a field undo the window's edits, this field's among them.
void SettingsPanel::watch(QWidget* field) { field->installEventFilter(keys_); }

void SettingsPanel::fieldChanged(const QString& field)
{
    if (showing_)
        return;
    // Compared as settings, not as raw text: a blank typed after "Анна" is trimmed off in
    // settings(), so nothing is told.
    game_settings::Settings now = settings();
    if (now == shown_)
        return;
    // shown_ moves on before the signal goes out, so a slot that calls back into the panel finds
    // it up to date, and the next edit starts from `now`.
    const game_settings::Settings before = std::exchange(shown_, now);
    emit edited(field, before, now);
}

SettingsPanel::SettingsPanel(const QString& questionFile, int questions, QWidget* parent)
    : QWidget(parent), questionFile_(questionFile), keys_(new FieldKeys(this))
{
    // The fields made tell nothing until they show the file's settings.
    showing_ = true;
    auto* form = new QFormLayout;
    team1_ = new QLineEdit(this);
    team2_ = new QLineEdit(this);
    for (auto [field, name] : {std::pair{team1_, QString::fromUtf8(fieldName(Field::Team1))},
                               std::pair{team2_, QString::fromUtf8(fieldName(Field::Team2))}}) {
        field->setAccessibleName(name);
        field->setMaxLength(game_settings::kMaxNameLength);
        form->addRow(name, field);
        // previewNames() writes to both preview buttons, which are made further down: no name may
        // be set before they exist. It is connected apart from fieldChanged(), so the previews
        // also follow names that are filled in and not edited.
        connect(field, &QLineEdit::textChanged, this, [this] { previewNames(); });
        connect(field, &QLineEdit::textChanged, this,
                [this, field] { fieldChanged(field->accessibleName()); });
        watch(field);
    }
    const QString countdownName = QString::fromUtf8(fieldName(Field::Countdown));
    countdown_ = numberField(game_settings::kMinCountdown, game_settings::kMaxCountdown,
                             countdownName, this);
    form->addRow(countdownName, countdown_);

    preview1_ = previewButton(control::judgeTeam1, this);
    preview2_ = previewButton(control::judgeTeam2, this);
    auto* previews = new QHBoxLayout;
    previews->addWidget(preview1_);
    previews->addWidget(preview2_);
    previews->addStretch();

    // setQuestions(), called in here, reads all the settings back, so the name fields and the
    // game's countdown must exist by now.
    buildTable(questions);
    findings_ = new QLabel(this);
    // The findings are shown as they are, with no markup read into them.
    findings_->setTextFormat(Qt::PlainText);
    findings_->setAccessibleName(QString::fromUtf8(fieldName(Field::SettingsFindings)));

    auto* rows = new QVBoxLayout(this);
    rows->addLayout(form);
    rows->addLayout(previews);
    rows->addWidget(questions_);
    rows->addWidget(findings_);

    // The settings are shown even when there are findings; those are listed below, one a line, and
    // the label is hidden when there are none.
    const game_settings::Outcome found = game_settings::load(questionFile_);
    // showSettings() raises the flag while it fills the fields and puts this value back, so edits
    // are told from then on.
    showing_ = false;
    showSettings(found.settings);
    QStringList faults;
    for (const game_settings::Finding& finding : found.findings)
        faults << QStringLiteral("строка %1: %2").arg(finding.line).arg(finding.text);
    findings_->setText(faults.join(QLatin1Char('\n')));
    findings_->setVisible(!faults.isEmpty());
}

// One row a question, its points and its own countdown; a countdown at the game's value is
// the game's.
void SettingsPanel::buildTable(int questions)
{
    const QString countdownName = QString::fromUtf8(fieldName(Field::Countdown));
    // Made with no rows: setQuestions() adds them, here as well as later.
    questions_ = new QTableWidget(0, kColumns, this);
    questions_->setAccessibleName(QString::fromUtf8(fieldName(Field::QuestionSettings)));
    questions_->setHorizontalHeaderLabels(
        {QString::fromUtf8(fieldName(Field::Points)), countdownName});
    questions_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setQuestions(questions);
}

// Emits nothing, whatever the change in rows. From 3 rows to 5, rows 3 and 4 are made and headed
// "4" and "5"; from 3 to 2, the last row goes and the loop does not run.
void SettingsPanel::setQuestions(int questions)
{
    const QString pointsName = QString::fromUtf8(fieldName(Field::Points));
    const QString countdownName = QString::fromUtf8(fieldName(Field::Countdown));
    const int before = questions_->rowCount();
    // The earlier value is put back at the end, not plain false: the constructor calls this while
    // the flag is already up.
    const bool wasShowing = std::exchange(showing_, true);
    questions_->setRowCount(questions);
    for (int row = before; row < questions; ++row) {
        questions_->setVerticalHeaderItem(row, new QTableWidgetItem(QString::number(row + 1)));
        questions_->setCellWidget(
            row, Points,
            numberField(game_settings::kMinPoints, game_settings::kMaxPoints,
                        QStringLiteral("%1, вопрос %2").arg(pointsName).arg(row + 1), questions_));
        // The range starts at 0, not at kMinCountdown, to leave a value for "none"; the spin box
        // shows its special text at its least value.
        auto* own = numberField(0, game_settings::kMaxCountdown,
                                QStringLiteral("%1, вопрос %2").arg(countdownName).arg(row + 1),
                                questions_);
        // 0 is none of its own: the game's countdown.
        own->setSpecialValueText(QStringLiteral("как в игре"));
        questions_->setCellWidget(row, Countdown, own);
    }
    showing_ = wasShowing;
    // Rows dropped take their settings with them.
    shown_ = settings();
}

// The maps are keyed by question number, counted from 1: row 0 is question 1. The casts hold
// because setQuestions() puts a spin box in both cells of each row it adds.
game_settings::Settings SettingsPanel::settings() const
{
    game_settings::Settings out;
    out.team1 = team1_->text().trimmed();
    out.team2 = team2_->text().trimmed();
    out.countdown = countdown_->value();
    for (int row = 0; row < questions_->rowCount(); ++row) {
        const int points = static_cast<QSpinBox*>(questions_->cellWidget(row, Points))->value();
        const int own = static_cast<QSpinBox*>(questions_->cellWidget(row, Countdown))->value();
        // Default points are left out, so a question set back to them compares equal to one never
        // changed.
        if (points != game_settings::kDefaultPoints)
            out.questionPoints[row + 1] = points;
        // A number below kMinCountdown, 0 among them, counts as no countdown of the question's
        // own.
        if (own >= game_settings::kMinCountdown)
            out.questionCountdown[row + 1] = own;
    }
    return out;
}

void SettingsPanel::showSettings(const game_settings::Settings& settings)
{
    const bool wasShowing = std::exchange(showing_, true);
    team1_->setText(settings.team1);
    team2_->setText(settings.team2);
    countdown_->setValue(settings.countdown);
    // Only rows in the table are filled: with 5 rows, settings for question 9 are not shown.
    for (int row = 0; row < questions_->rowCount(); ++row) {
        static_cast<QSpinBox*>(questions_->cellWidget(row, Points))
            ->setValue(settings.pointsOf(row + 1));
        const auto own = settings.questionCountdown.find(row + 1);
        static_cast<QSpinBox*>(questions_->cellWidget(row, Countdown))
            ->setValue(own == settings.questionCountdown.end() ? 0 : own->second);
    }
    previewNames();
    showing_ = wasShowing;
    // Read back from the fields and not copied from the argument, since a field may hold less than
    // it was given: a number outside its range is clamped, a name is cut at its greatest length.
    shown_ = this->settings();
}

void SettingsPanel::applySettings(const game_settings::Settings& settings)
{
    // Setting a field's text moves its cursor and would drop a blank just typed at the end, so
    // fields that already hold these settings are not touched.
    if (this->settings() == settings)
        shown_ = settings;
    else
        showSettings(settings);
}

// A team without a name, or with blanks only, gets the caption the board's layout has for that
// button.
void SettingsPanel::previewNames()
{
    const auto caption = [](const QLineEdit* field, control::Name judge) {
        const QString name = field->text().trimmed();
        return name.isEmpty() ? QString::fromUtf8(layout::placeOf(judge).caption) : name;
    };
    preview1_->setText(caption(team1_, control::judgeTeam1));
    preview2_->setText(caption(team2_, control::judgeTeam2));
}

QString SettingsPanel::save() { return saveBeside(questionFile_); }

QString SettingsPanel::saveBeside(const QString& questionFile)
{
    // Kept even if the write fails: a later save() goes beside this file too.
    questionFile_ = questionFile;
    const QString path = game_settings::settingsPathFor(questionFile_);
    const game_settings::Settings now = settings();
    // A plain game stays a question file alone.
    if (now.isPlain() && !QFileInfo::exists(path))
        return QString();
    const SaveOutcome outcome = saveAtomically(path, game_settings::write(now));
    return outcome.error;
}

} // namespace editor
