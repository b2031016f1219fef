#pragma once

#include <QKeySequence>

// The question editor's commands and fields, each once: the role it plays, the name the host
// reads on it (and a screen reader hears, AT-SPI included), and its keys. The window makes
// every action, button and field from these rows; the tests find them by the same names.
namespace editor {

enum class Command {
    Open,   // another question file, in any encoding the board reads
    Import, // a spreadsheet's rows, CSV or tab-separated
    Save,   // UTF-8 with LF, atomically, the old file kept as a backup
    SaveAs, // the same under another name, which the editor then edits
    Play,   // the board on the saved file
    Undo,
    Redo,
    AddRow, // a new question after the selected one
    DeleteRow,
    MoveUp, // the selected question one place up, across a round's edge too
    MoveDown,
    QuestionPicture, // chooses the file of the question's picture
    AnswerPicture,   // chooses the file of the answer's picture
    Quit,
};

struct CommandRow {
    Command command;
    const char* name; // in Russian, on the button and the menu, and its accessible name
    const char* tip;  // what it does, in Russian
    QKeySequence::StandardKey standard; // the desktop's own key for it, or UnknownKey
    QKeyCombination key; // a key of ours, with its modifiers; Qt::Key_unknown when none
};

const CommandRow& commandRow(Command command);
const CommandRow* commandRowsBegin();
const CommandRow* commandRowsEnd();

// The fields and views, by their accessible names.
enum class Field {
    Table,               // the game, a row a question
    Question,            // the selected question's text
    Answer,              // its answer
    QuestionPictureName, // the picture's file, below the question file's folder
    AnswerPictureName,
    Findings,          // what --check says of the selected question
    Notice,            // the last save, import or failure, for the host to read
    PreviewDesigned,   // the board's strips at the designed size
    PreviewFullScreen, // the same at 1920x1080
    PreviewCut,        // what of the texts the board cuts off, and why; empty when nothing
    Settings,          // the game's settings beside the question file, a dock of the window
    Team1,             // the first team's name; empty for the board's own caption
    Team2,
    Countdown,        // the countdown of the game, in seconds
    QuestionSettings, // a row a question: its points and its own countdown
    Points,           // the column of what each question is worth
    SettingsFindings, // the faults the settings file had when it was read
};

const char* fieldName(Field field);

// The answers the editor's boxes offer, each a button: its name with "&" before the letter
// pressed with Alt; the accessible name is the same without the "&".
enum class Choice {
    Save,       // the edits, before going on
    DontSave,   // the edits dropped, with their draft
    Cancel,     // nothing done
    Import,     // a spreadsheet's rows taken
    Replace,    // the editor's rows replaced by the spreadsheet's
    Append,     // the spreadsheet's rows added at the end
    Restore,    // a draft's edits brought back
    Discard,    // a draft dropped
    TakeTheirs, // the file as it is on the disk now, the editor's edits left to undo
    KeepMine,   // the editor's edits kept, to replace the file at the next save
    SaveMineAs, // the editor's edits saved under another name
    ReplaceAll, // a file without the right to write replaced all the same
    ReadOnly,   // a file another editor edits opened to read only
    Quit,       // the editor closed
};

const char* choiceName(Choice choice);

} // namespace editor
