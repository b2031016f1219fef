#include "editor/editor_names.h"

#include "questions/spreadsheet_rows.h"

#include <Qt>

#include <iterator>

namespace editor {

namespace {

// Alt with the arrows moves a question, as in most list editors; Insert and Ctrl+Delete add
// and delete one without leaving the text being typed; Ctrl+P (Shift for the answer) picks a
// picture.
const CommandRow kCommands[] = {
    {Command::Open, "Открыть…", "Открыть файл вопросов", QKeySequence::Open, Qt::Key_unknown},
    {Command::Import, kImportCommandName,
     "Взять вопросы и ответы из таблицы Excel или LibreOffice (CSV или текст с табуляцией)",
     QKeySequence::UnknownKey, Qt::CTRL | Qt::Key_I},
    {Command::Save, "Сохранить", "Сохранить вопросы для табло (UTF-8), старый файл — в копию",
     QKeySequence::Save, Qt::Key_unknown},
    {Command::Play, "Играть", "Сохранить и открыть табло с этими вопросами",
     QKeySequence::UnknownKey, Qt::Key_F5},
    {Command::Undo, "Отменить", "Отменить последнюю правку", QKeySequence::Undo, Qt::Key_unknown},
    {Command::Redo, "Повторить", "Вернуть отменённую правку", QKeySequence::Redo, Qt::Key_unknown},
    {Command::AddRow, "Добавить вопрос", "Новый вопрос после выбранного", QKeySequence::UnknownKey,
     Qt::Key_Insert},
    {Command::DeleteRow, "Удалить вопрос", "Удалить выбранный вопрос с ответом",
     QKeySequence::UnknownKey, Qt::CTRL | Qt::Key_Delete},
    {Command::MoveUp, "Выше", "Переставить вопрос на место выше", QKeySequence::UnknownKey,
     Qt::ALT | Qt::Key_Up},
    {Command::MoveDown, "Ниже", "Переставить вопрос на место ниже", QKeySequence::UnknownKey,
     Qt::ALT | Qt::Key_Down},
    {Command::QuestionPicture, "Картинка к вопросу…", "Выбрать файл картинки к вопросу",
     QKeySequence::UnknownKey, Qt::CTRL | Qt::Key_P},
    {Command::AnswerPicture, "Картинка к ответу…", "Выбрать файл картинки к ответу",
     QKeySequence::UnknownKey, Qt::CTRL | Qt::SHIFT | Qt::Key_P},
    {Command::Quit, "Выход", "Закрыть редактор", QKeySequence::Quit, Qt::CTRL | Qt::Key_Q},
};

} // namespace

const CommandRow* commandRowsBegin() { return std::begin(kCommands); }
const CommandRow* commandRowsEnd() { return std::end(kCommands); }

const CommandRow& commandRow(Command command)
{
    for (const CommandRow& row : kCommands)
        if (row.command == command)
            return row;
    return kCommands[0];
}

const char* fieldName(Field field)
{
    switch (field) {
    case Field::Table: return "Вопросы";
    case Field::Question: return "Вопрос";
    case Field::Answer: return "Ответ";
    case Field::QuestionPictureName: return "Файл картинки к вопросу";
    case Field::AnswerPictureName: return "Файл картинки к ответу";
    case Field::Findings: return "Замечания";
    case Field::Notice: return "Сообщение";
    case Field::PreviewDesigned: return "Табло 934×616";
    case Field::PreviewFullScreen: return "Табло 1920×1080";
    }
    return "";
}

} // namespace editor
