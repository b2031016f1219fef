#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <vector>

// The host's own settings of one game, in a small text file beside its question file: the two
// teams' names, the countdown's length for the game and for single questions, and what a
// question is worth. A game with no such file plays the board as it always was: «1 КОМАНДА»
// and «2 КОМАНДА», five seconds (the figures 4 to 0), one point a question.
//
// The file is UTF-8, one `key = value` a line; `#` starts a comment line:
//
//     команда 1 = Зебра
//     команда 2 = Жираф
//     отсчёт = 15
//     отсчёт 12 = 30
//     баллы 7 = 2
namespace game_settings {

inline constexpr int kDefaultCountdown = 5;
inline constexpr int kMinCountdown = 5;
inline constexpr int kMaxCountdown = 60;
inline constexpr int kDefaultPoints = 1;
inline constexpr int kMinPoints = 1;
inline constexpr int kMaxPoints = 9;
inline constexpr int kMaxQuestion = 100;
inline constexpr int kMaxNameLength = 60;
inline constexpr qsizetype kMaxFileBytes = 64 * 1024;

// What the file says, with the defaults for what it does not say or says wrongly.
struct Settings {
    QString team1; // empty: the board's own «1 КОМАНДА»
    QString team2;
    int countdown = kDefaultCountdown;    // seconds, for every question not listed below
    std::map<int, int> questionCountdown; // question number (from 1) to seconds
    std::map<int, int> questionPoints;    // question number (from 1) to points

    int countdownOf(int question) const;
    int pointsOf(int question) const;
    // Nothing differs from the board's own game.
    bool isPlain() const;
    bool operator==(const Settings& other) const;
    bool operator!=(const Settings& other) const { return !(*this == other); }
};

enum class Fault {
    TooLarge,    // the file is larger than any settings file: none of it is read
    NotUtf8,     // the line is not UTF-8
    NoEquals,    // no "=" on the line
    UnknownKey,  // a key the board does not know
    NotANumber,  // a number was expected
    OutOfRange,  // a number outside what the key allows
    BadQuestion, // a question number outside 1 to 100
    NameTooLong, // a team's name longer than kMaxNameLength characters
    NameControl, // a team's name with control characters
    EmptyName,   // a team's name with nothing in it
    Repeated,    // a key given again: the first stands
};

struct Finding {
    int line; // from 1; 0 for the file as a whole
    Fault fault;
    QString text; // in Russian, for the host
};

struct Outcome {
    Settings settings;
    std::vector<Finding> findings; // in line order
    bool present = false;          // a settings file was found and read
};

// What is wrong with a team's name (already trimmed) for the board: nothing, EmptyName,
// NameControl or NameTooLong. The settings file and the names typed on the console are judged
// alike.
std::optional<Fault> nameFault(const QString& name);

// The settings file of a question file: the same name with ".настройки" after it.
QString settingsPathFor(const QString& questionFile);
// Reads the file's bytes; every fault is a finding with its line, and the line is ignored.
Outcome parse(const QByteArray& bytes);
// Reads the settings file beside `questionFile`; none there is the board's own game.
Outcome load(const QString& questionFile);
// The file's text for `settings`, as the editor writes it and parse() reads it back.
QByteArray write(const Settings& settings);

} // namespace game_settings
