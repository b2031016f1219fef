/*
 * Builds the form for one row and passes on what the user does with it. The panel keeps no row:
 * showRow() fills the fields from outside, and a change in a field goes out as edited() with its
 * column, for the receiver to act on. showRow() may be called again while the user types, so it
 * sets only the texts that differ.
 */
#include "editor/edit_panel.h"

#include "editor/editor_names.h"
#include "editor/wrap_field.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace editor {

namespace {

QString nameOf(Field field) { return QString::fromUtf8(fieldName(field)); }

QPushButton* commandButton(Command command)
{
    const CommandRow& row = commandRow(command);
    auto* button = new QPushButton(QString::fromUtf8(row.name));
    button->setAccessibleName(QString::fromUtf8(row.name));
    button->setToolTip(QString::fromUtf8(row.tip));
    return button;
}

} // namespace

EditPanel::EditPanel(QWidget* parent) : QWidget(parent)
{
    question_ = wrapFor(RowsModel::Question, Field::Question);
    answer_ = wrapFor(RowsModel::Answer, Field::Answer);
    questionPicture_ = lineFor(RowsModel::QuestionPicture, Field::QuestionPictureName);
    answerPicture_ = lineFor(RowsModel::AnswerPicture, Field::AnswerPictureName);
    questionPictureButton_ = commandButton(Command::QuestionPicture);
    answerPictureButton_ = commandButton(Command::AnswerPicture);
    connect(questionPictureButton_, &QPushButton::clicked, this,
            [this] { emit pictureAsked(RowsModel::QuestionPicture); });
    connect(answerPictureButton_, &QPushButton::clicked, this,
            [this] { emit pictureAsked(RowsModel::AnswerPicture); });

    findings_ = new QPlainTextEdit;
    findings_->setReadOnly(true);
    findings_->setAccessibleName(nameOf(Field::Findings));
    findings_->setTabChangesFocus(true);
    findings_->setMaximumHeight(80);
    notice_ = new QLabel;
    notice_->setAccessibleName(nameOf(Field::Notice));
    notice_->setWordWrap(true);
    // Without this QLabel guesses the format, and a notice that looks like HTML would be shown as
    // markup.
    notice_->setTextFormat(Qt::PlainText);
    notice_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    // Each field under its name, so that the fields are as wide as the panel.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    // The next free grid row. A label and its field take two: Question stands in rows 0 and 1,
    // Answer in 2 and 3, and so on to Notice in 10 and 11, which leaves the empty row 12 to take
    // the spare height.
    int place = 0;
    const auto add = [grid, &place](Field field, QWidget* widget, QWidget* button = nullptr) {
        auto* label = new QLabel(nameOf(field) + QLatin1Char(':'));
        label->setBuddy(widget);
        grid->addWidget(label, place++, 0, 1, 2);
        grid->addWidget(widget, place, 0, 1, button ? 1 : 2);
        if (button)
            grid->addWidget(button, place, 1);
        ++place;
    };
    add(Field::Question, question_);
    add(Field::Answer, answer_);
    add(Field::QuestionPictureName, questionPicture_, questionPictureButton_);
    add(Field::AnswerPictureName, answerPicture_, answerPictureButton_);
    add(Field::Findings, findings_);
    add(Field::Notice, notice_);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(place, 1);

    // Each call puts its second widget right after its first, so the chain is built front to back.
    // Tab goes through all four texts before the two picture buttons, unlike the grid, where each
    // button stands beside its field.
    setTabOrder(question_, answer_);
    setTabOrder(answer_, questionPicture_);
    setTabOrder(questionPicture_, answerPicture_);
    setTabOrder(answerPicture_, questionPictureButton_);
    setTabOrder(questionPictureButton_, answerPictureButton_);
    setTabOrder(answerPictureButton_, findings_);
    showRow(nullptr, nullptr);
}

// Every change of a field's text, typed or set by a screen reader's user through the field's
// accessible text: a text that shows in the field is in the game. The text showRow() sets is
// the row's own, and is no edit.
WrapField* EditPanel::wrapFor(int column, Field field)
{
    auto* wrap = new WrapField;
    wrap->setAccessibleName(nameOf(field));
    connect(wrap, &WrapField::textEdited, this,
            [this, column](const QString& text) { emit edited(column, text); });
    return wrap;
}

QLineEdit* EditPanel::lineFor(int column, Field field)
{
    auto* line = new QLineEdit;
    line->setAccessibleName(nameOf(field));
    // textChanged also comes when the program sets the text, which lets a screen reader's change
    // through and is why showRow() blocks the line's signals.
    connect(line, &QLineEdit::textChanged, this,
            [this, column](const QString& text) { emit edited(column, text); });
    return line;
}

// The column must be one of the four that field() knows, since its null for another is not checked
// here.
QString EditPanel::textIn(int column) const
{
    if (column == RowsModel::Question || column == RowsModel::Answer)
        return (column == RowsModel::Question ? question_ : answer_)->text();
    return static_cast<QLineEdit*>(field(column))->text();
}

// Text in a read-only field can still be selected and copied, which a disabled one does not allow.
// showRow() leaves this state alone, so it holds from row to row.
void EditPanel::setReadOnly(bool readOnly)
{
    question_->setReadOnly(readOnly);
    answer_->setReadOnly(readOnly);
    questionPicture_->setReadOnly(readOnly);
    answerPicture_->setReadOnly(readOnly);
    questionPictureButton_->setVisible(!readOnly);
    answerPictureButton_->setVisible(!readOnly);
}

// The casts in textIn() and showRow() rely on these pairs: the first two are WrapField, the last
// two QLineEdit.
QWidget* EditPanel::field(int column) const
{
    switch (column) {
    case RowsModel::Question: return question_;
    case RowsModel::Answer: return answer_;
    case RowsModel::QuestionPicture: return questionPicture_;
    case RowsModel::AnswerPicture: return answerPicture_;
    }
    return nullptr;
}

QPushButton* EditPanel::pictureButton(int column) const
{
    return column == RowsModel::QuestionPicture ? questionPictureButton_ : answerPictureButton_;
}

QWidget* EditPanel::lastInTabOrder() const { return findings_; }

void EditPanel::showRow(const Row* row, const RowMarks* marks)
{
    for (int column : {RowsModel::Question, RowsModel::Answer, RowsModel::QuestionPicture,
                       RowsModel::AnswerPicture}) {
        const QString text = row ? RowsModel::cell(*row, column) : QString();
        // The text being typed keeps its cursor: only a text that differs is set. A row newly
        // shown is read from its start.
        if (textIn(column) != text) {
            if (column == RowsModel::Question || column == RowsModel::Answer) {
                static_cast<WrapField*>(field(column))->setText(text);
            } else {
                auto* line = static_cast<QLineEdit*>(field(column));
                // Without the blocker setText() would come back as edited(), and merely selecting
                // a row would count as an edit. It lasts to the end of this block.
                const QSignalBlocker shown(line);
                line->setText(text);
                if (!line->hasFocus())
                    line->setCursorPosition(0);
            }
        }
        field(column)->setEnabled(row);
    }
    questionPictureButton_->setEnabled(row);
    answerPictureButton_->setEnabled(row);
    // Null marks leave the field empty, so a row without a check result is not told to have no
    // remarks.
    QString findings;
    if (row && marks)
        findings = marks->texts.isEmpty()
                       ? QStringLiteral("Замечаний нет: табло покажет вопрос и ответ целиком.")
                       : marks->texts.join(QLatin1Char('\n'));
    // Setting the same text again would lose the reader's selection and scroll position.
    if (findings_->toPlainText() != findings)
        findings_->setPlainText(findings);
}

// A label's accessible name stands for its text: a screen reader finds the notice by its name
// and reads what it says in its description.
void EditPanel::setNotice(const QString& text)
{
    notice_->setText(text);
    notice_->setAccessibleDescription(text);
}

} // namespace editor
