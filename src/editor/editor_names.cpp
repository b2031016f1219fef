/*
 * Holds the editor's visible names, tips and shortcuts in one place and looks them up by
 * enumerator. Commands live in a table that can be walked from begin to end or searched for one
 * row; fields and box answers come from switches. The strings are UTF-8 literals with static
 * lifetime, so callers may keep the pointers but have to decode them as UTF-8, as the window does
 * with QString::fromUtf8.
 */
#include "editor/editor_names.h"

#include "questions/spreadsheet_rows.h"

#include <Qt>

#include <iterator>

namespace editor {

namespace {

// Alt with the arrows moves a question, as in most list editors; Insert and Ctrl+Delete add
// and delete one without leaving the text being typed; Ctrl+P (Shift for the answer) picks a
// picture. Ctrl+Shift+S saves as where the desktop has no key for it.
const CommandRow kCommands[] = {
    {Command::Open, "Открыть…", "Открыть файл вопросов", QKeySequence::Open, Qt::Key_unknown},
    {Command::Import, kImportCommandName,
     "Взять вопросы и ответы из таблицы Excel или LibreOffice (CSV или текст с табуляцией)",
     QKeySequence::UnknownKey, Qt::CTRL | Qt::Key_I},
    {Command::Save, "Сохранить", "Сохранить вопросы для табло (UTF-8), старый файл — в копию",
     QKeySequence::Save, Qt::Key_unknown},
    {Command::SaveAs, "Сохранить как…",
     "Сохранить вопросы в файл с другим именем и дальше "
     "править его",
     QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S},
    {Command::Play, "Играть", "Сохранить и открыть табло с вопросами этого файла",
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

// The two pointers form a half-open range in table order: the end pointer is one past the last row
// and must not be read.
const CommandRow* commandRowsBegin() { return std::begin(kCommands); }
const CommandRow* commandRowsEnd() { return std::end(kCommands); }

const CommandRow& commandRow(Command command)
{
    // A linear search, returning a reference into the static table, so the row outlives any
    // caller. Save, for instance, is found at the third row. A new enumerator needs a row of its
    // own here, as nothing at compile time checks that it has one.
    for (const CommandRow& row : kCommands)
        if (row.command == command)
            return row;
    // Reached when no row matches; a reference has to refer to something, so the first row, Open,
    // stands in.
    return kCommands[0];
}

const char* fieldName(Field field)
{
    // Without a default label a compiler can warn of an enumerator that has no case; the empty
    // string after the switch serves values outside the list.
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
    case Field::PreviewCut: return "Что не помещается на табло";
    case Field::Settings: return "Настройки игры";
    case Field::Team1: return "Команда 1";
    case Field::Team2: return "Команда 2";
    case Field::Countdown: return "Отсчёт, секунд";
    case Field::QuestionSettings: return "Баллы и отсчёт вопросов";
    case Field::Points: return "Баллы";
    case Field::SettingsFindings: return "Замечания к настройкам";
    }
    return "";
}

const char* choiceName(Choice choice)
{
    switch (choice) {
    case Choice::Save: return "&Сохранить";
    case Choice::DontSave: return "&Не сохранять";
    case Choice::Cancel: return "&Отмена";
    case Choice::Import: return "&Импорт";
    case Choice::Replace: return "&Заменить";
    case Choice::Append: return "&Добавить в конец";
    case Choice::Restore: return "&Восстановить";
    case Choice::Discard: return "&Отбросить";
    case Choice::TakeTheirs: return "&Взять файл с диска";
    case Choice::KeepMine: return "&Оставить мои правки";
    // The mark stands before «к», so that Alt+К presses this button and «С» stays with plain Save.
    case Choice::SaveMineAs: return "Сохранить мои &как…";
    case Choice::ReplaceAll: return "&Заменить всё равно";
    case Choice::ReadOnly: return "&Только чтение";
    case Choice::Quit: return "&Выйти";
    }
    // An empty name, never a null pointer, so a caller can decode the result without a check.
    return "";
}

} // namespace editor
