#include "editor/edit_panel.h"

#include "editor/editor_names.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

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
    question_ = lineFor(RowsModel::Question, fieldName(Field::Question));
    answer_ = lineFor(RowsModel::Answer, fieldName(Field::Answer));
    questionPicture_ = lineFor(RowsModel::QuestionPicture, fieldName(Field::QuestionPictureName));
    answerPicture_ = lineFor(RowsModel::AnswerPicture, fieldName(Field::AnswerPictureName));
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
    findings_->setMaximumHeight(90);
    notice_ = new QLabel;
    notice_->setAccessibleName(nameOf(Field::Notice));
    notice_->setWordWrap(true);
    notice_->setTextFormat(Qt::PlainText);
    notice_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto add = [grid](int row, Field field, QWidget* widget, QWidget* button = nullptr) {
        auto* label = new QLabel(nameOf(field) + QLatin1Char(':'));
        label->setBuddy(widget);
        grid->addWidget(label, row, 0);
        grid->addWidget(widget, row, 1, 1, button ? 1 : 2);
        if (button)
            grid->addWidget(button, row, 2);
    };
    add(0, Field::Question, question_);
    add(1, Field::Answer, answer_);
    add(2, Field::QuestionPictureName, questionPicture_, questionPictureButton_);
    add(3, Field::AnswerPictureName, answerPicture_, answerPictureButton_);
    add(4, Field::Findings, findings_);
    add(5, Field::Notice, notice_);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);

    setTabOrder(question_, answer_);
    setTabOrder(answer_, questionPicture_);
    setTabOrder(questionPicture_, answerPicture_);
    setTabOrder(answerPicture_, questionPictureButton_);
    setTabOrder(questionPictureButton_, answerPictureButton_);
    setTabOrder(answerPictureButton_, findings_);
    showRow(nullptr, nullptr);
}

QLineEdit* EditPanel::lineFor(int column, const char* name)
{
    auto* line = new QLineEdit;
    line->setAccessibleName(QString::fromUtf8(name));
    // Every change of the text, typed or set by a screen reader's user through the field's
    // accessible text: a text that shows in the field is in the game. The text showRow()
    // sets is the row's own, which the model takes as no edit at all.
    connect(line, &QLineEdit::textChanged, this,
            [this, column](const QString& text) { emit edited(column, text); });
    return line;
}

QLineEdit* EditPanel::field(int column) const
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
        QLineEdit* line = field(column);
        const QString text = row ? RowsModel::cell(*row, column) : QString();
        // The text being typed keeps its cursor: only a text that differs is set.
        if (line->text() != text)
            line->setText(text);
        line->setEnabled(row);
    }
    questionPictureButton_->setEnabled(row);
    answerPictureButton_->setEnabled(row);
    QString findings;
    if (row && marks)
        findings = marks->texts.isEmpty()
                       ? QStringLiteral("Замечаний нет: табло покажет вопрос и ответ целиком.")
                       : marks->texts.join(QLatin1Char('\n'));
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
