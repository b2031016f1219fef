#pragma once

#include "board/decoded_picture.h"
#include "check/strip_fit.h"
#include "questions/file_survey.h"
#include "questions/game_settings.h"
#include "questions/picture_file.h"
#include "questions/question_file.h"

#include <QSize>
#include <QString>

#include <optional>
#include <vector>

// Checking a question file without opening the board (triviada --check): the board's own
// verdict, reached by the same loader, and what the host should know about the file, each
// finding with its line number.

namespace question_check {

enum class Problem {
    OddLineCount,      // the last question has no answer line: the board refuses the file
    LastLineEmpty,     // an odd number of lines, the last empty: the board refuses the file
    TooManyLines,      // more than 200 lines: the board refuses the file
    BlankLine,         // an empty line with text after it: as a gap it shifts every later pair
    BlankLineAtEnd,    // an empty line after the last text, which still counts as a line
    MixedLineEnds,     // a line that ends otherwise than most lines of the file
    Shrunk,            // drawn in a smaller font to fit its strip
    Cut,               // cut with "…" even at the smallest font
    ControlCharacters, // shown as the symbols of Unicode's Control Pictures
    Picture,           // a picture the line names cannot be shown: the text shows without it
    PictureName,       // a picture found under a name spelled otherwise: shown, but rename it
    SingleByteLine,    // a line not in UTF-8 in a file that is, read in its own encoding
};

struct Finding {
    qint64 line; // from 1
    Problem problem;
    QString text;                                      // in Russian
    PictureFault pictureFault = PictureFault::Missing; // what is wrong with a Picture
};

// A picture a line names, as the board would show it full screen.
struct NamedPicture {
    qint64 line; // from 1
    QString name;
    QSize size; // as drawn full screen, when it can be shown
    std::optional<PictureKind> realKind = std::nullopt; // what it is, when its name says otherwise
};

struct Result {
    std::optional<LoadFailure> failure; // the board's verdict: none when it opens the file
    std::optional<FileSurvey> survey;   // what the file holds, when it could be read
    std::vector<Finding> findings;      // in line order
    std::vector<NamedPicture> pictures; // in line order
    game_settings::Outcome settings;    // the game's settings beside the file
};

// What the check says of one line of a game, line `line` of its file (from 1: question n is
// line 2n - 1, its answer line 2n), `text` without the picture it names: control characters,
// and a text shrunk or cut on its strip at the designed size (`designed`) and at 1920x1080
// (`fullScreen`). The editor marks its rows with the same findings the file's check gives.
std::vector<Finding> lineFindings(qint64 line, const QString& text, const StripFitter& designed,
                                  const StripFitter& fullScreen);
// How a text fits its strip at both sizes: what the findings above are made of. It depends on
// the text and its side alone, not on its line, and can be kept for the text.
struct LineFits {
    StripFitter::Fit designed;
    StripFitter::Fit fullScreen;
};
LineFits lineFits(bool question, const QString& text, const StripFitter& designed,
                  const StripFitter& fullScreen);
// The findings above from fits already made for the text.
std::vector<Finding> lineFindings(qint64 line, const QString& text, const StripFitter& designed,
                                  const StripFitter& fullScreen, const LineFits& fits);
// The finding for a picture a line names that cannot be shown, decoded as the board would at
// full screen (into pictureBox()); none when it can.
std::optional<Finding> pictureFinding(qint64 line, const QString& name,
                                      const DecodedPicture& picture);
// The box a picture is decoded into for its finding: the picture area of a full-screen board.
QSize pictureBox();
// The size the board is drawn at full screen on the usual projector.
QSize fullScreenSize();

// The two boards a text is checked on: as the board opens, and full screen.
struct Boards {
    StripFitter designed;
    StripFitter fullScreen{fullScreenSize()};
};

// Checks the file at `path`. Needs a QApplication: texts are fitted on the board's own strips.
Result check(const QString& path);
// What is printed for the host.
QString report(const Result& result, const QString& absolutePath);

} // namespace question_check
