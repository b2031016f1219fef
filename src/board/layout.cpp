/*
 * Holds the board's starting layout as constant tables and answers lookups into them. Each row of
 * kPlaces ties a control's name to its rectangle, caption, starting state and a pointer to one of
 * the looks, so controls that look alike share a single Look. placeOf() and lookOf() search the
 * table by name, places() and labelStacking() give views of whole tables, and fontOf() and
 * paletteOf() turn a look into what Qt draws with. The tables are constants, so the references and
 * views handed out stay valid while the program runs.
 */
#include "board/layout.h"

#include "board/installed_fonts.h"

#include <QtGlobal>

#include <iterator>

namespace layout {

namespace {

// Text is centred only across its rectangle; vertically it starts at the top edge, so a control's
// top and its font size together decide where the text sits.
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignTop;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr bool kShown = true, kHidden = false, kEnabled = true, kDisabled = false;
constexpr bool kItalic = true, kUpright = false;

// clang-format off
// The looks of the controls, each named for the controls that have it.
//                                font            px  weight   italic   text          background               alignment
constexpr Look kNumberLook      {"Arial",        64, Regular, kUpright, kButtonText, Background::Pink,        kCentre};
// Differs from kNumberLook in weight alone, 700 against 400, which is why the seventh button needs
// a look of its own.
constexpr Look kSeventhLook     {"Arial",        64, Bold,    kUpright, kButtonText, Background::Pink,        kCentre};
constexpr Look kJudgeLook       {"Arial",        19, Bold,    kUpright, kButtonText, Background::ButtonFace,  kCentre};
constexpr Look kAnswerLook      {"Arial",        21, Bold,    kUpright, kButtonText, Background::ButtonFace,  kCentre};
constexpr Look kNextRoundLook   {"MS Sans Serif",11, Bold,    kUpright, kButtonText, Background::ButtonFace,  kCentre};
constexpr Look kTotalsLook      {"MS Sans Serif",18, Bold,    kUpright, kButtonText, Background::ButtonFace,  kCentre};
constexpr Look kPanelLook       {"MS Sans Serif",11, Regular, kUpright, kButtonText, Background::ButtonFace,  kCentre};
// The weight matters here as well as the family: the face standing in for Arial Black is a
// weight-900 one, so Heavy goes with that family in each look that uses it.
constexpr Look kRoundNumberLook {"Arial Black",  29, Heavy,   kUpright, kRed,        Background::ButtonFace,  kCentre};
constexpr Look kRoundWordLook   {"MS Sans Serif",24, Bold,    kUpright, kRed,        Background::ButtonFace,  kCentre};
constexpr Look kScoreLook       {"Arial Black",  64, Heavy,   kUpright, kGreen,      Background::ButtonFace,  kCentre};
constexpr Look kWrongLook       {"Arial Black",  64, Heavy,   kUpright, kRed,        Background::ButtonFace,  kCentre};
constexpr Look kQuestionLook    {"Arial",        35, Bold,    kUpright, kDarkPurple, Background::ButtonFace,  kCentre};
constexpr Look kAnswerStripLook {"Arial",        35, Bold,    kItalic,  kGreen,      Background::ButtonFace,  kCentre};
constexpr Look kFigureLook      {"Arial Black", 133, Heavy,   kUpright, kRed,        Background::Transparent, kCentre};
constexpr Look kOpenedLook      {"MS Sans Serif",18, Bold,    kItalic,  kButtonText, Background::Transparent, kCentre};
// As kOpenedLook but aligned left, so the text keeps its left edge when it gains a digit.
constexpr Look kLoadedLook      {"MS Sans Serif",18, Bold,    kItalic,  kButtonText, Background::Transparent, kLeft};
constexpr Look kGreetingLook    {"Arial Black",  64, Heavy,   kUpright, kRed,        Background::Transparent, kCentre};

// Number buttons are 97 pixels wide at steps of 104, which leaves gaps of 7: the first spans x =
// 24 to 120 and the second starts at 128. Tab indexes run from 0 to 24, each used once and not in
// row order, so a new row needs an unused one. Rectangles may overlap; what is then visible
// depends on the stacking order.
constexpr Place kPlaces[] = {
//   control                  kind          caption            left  top  width height  state              tab  look
    {control::number1,          Kind::Button, "1",              { 24, 344,  97,  97}, kShown,  kEnabled,   0, &kNumberLook},
    {control::number2,          Kind::Button, "2",              {128, 344,  97,  97}, kShown,  kEnabled,   1, &kNumberLook},
    {control::number3,          Kind::Button, "3",              {232, 344,  97,  97}, kShown,  kEnabled,   2, &kNumberLook},
    {control::number4,          Kind::Button, "4",              {336, 344,  97,  97}, kShown,  kEnabled,   3, &kNumberLook},
    {control::number5,          Kind::Button, "5",              {440, 344,  97,  97}, kShown,  kEnabled,   4, &kNumberLook},
    {control::number6,          Kind::Button, "6",              {544, 344,  97,  97}, kShown,  kEnabled,   5, &kNumberLook},
    {control::number7,          Kind::Button, "7",              {648, 344,  97,  97}, kShown,  kEnabled,  16, &kSeventhLook},
    {control::nextRound,        Kind::Button, "СЛЕДУЮЩИЙ ТУР",  {776,   0, 161,  33}, kShown,  kDisabled, 12, &kNextRoundLook},
    {control::judgeTeam1,       Kind::Button, "1 КОМАНДА",      {776,  96, 161,  41}, kShown,  kDisabled,  9, &kJudgeLook},
    {control::judgeTeam2,       Kind::Button, "2 КОМАНДА",      {776, 200, 161,  41}, kShown,  kDisabled, 10, &kJudgeLook},
    {control::judgeWrong,       Kind::Button, "НЕВЕРНО",        {776, 304, 161,  41}, kShown,  kDisabled, 18, &kJudgeLook},
    {control::showAnswer,       Kind::Button, "ОТВЕТ",          {776, 408, 161,  33}, kHidden, kEnabled,  17, &kAnswerLook},
    {control::totals,           Kind::Button, "ИТОГИ",          {416, 504, 113,  41}, kShown,  kEnabled,  21, &kTotalsLook},
    {control::panel,            Kind::Label,  "",               {776,   0, 161, 537}, kShown,  kEnabled,  20, &kPanelLook},
    {control::roundNumber,      Kind::Label,  "",               {784,  32, 145,  33}, kShown,  kEnabled,   7, &kRoundNumberLook},
    {control::roundWord,        Kind::Label,  "ТУР",            {824,  64,  73,  33}, kShown,  kEnabled,   6, &kRoundWordLook},
    {control::team1Score,       Kind::Label,  "0",              {776, 120, 153,  73}, kShown,  kEnabled,   8, &kScoreLook},
    {control::team2Score,       Kind::Label,  "0",              {776, 224, 153,  89}, kShown,  kEnabled,  11, &kScoreLook},
    {control::wrongCount,       Kind::Label,  "0",              {776, 328, 153,  73}, kShown,  kEnabled,  19, &kWrongLook},
    {control::questionStrip,    Kind::Label,  "",               {  0, 440, 933,  89}, kShown,  kEnabled,  13, &kQuestionLook},
    {control::answerStrip,      Kind::Label,  "",               {  0, 528, 937,  89}, kShown,  kEnabled,  14, &kAnswerStripLook},
    {control::countdownFigure,  Kind::Label,  "",               {328,  56, 145, 153}, kShown,  kEnabled,  15, &kFigureLook},
    {control::questionsOpened,  Kind::Label,  "",               { 56, 296,  41,  33}, kShown,  kEnabled,  22, &kOpenedLook},
    {control::questionsLoaded,  Kind::Label,  "",               {584, 192,  73,  41}, kShown,  kEnabled,  23, &kLoadedLook},
    {control::greeting,         Kind::Label,  "",               {376, 344,  23,  90}, kShown,  kEnabled,  24, &kGreetingLook, true},
};

// Each label of kPlaces stands here once, so a label added there needs an entry here too. The
// panel comes first because its opaque rectangle, 161 by 537 from (776, 0), covers those of the
// round and score labels; placed later, it would hide them. The answer strip starts at y = 528,
// the last pixel row of the question strip (440 + 89 = 529), and being later it wins that row.
constexpr control::Name kLabelStacking[] = {
    control::panel,         control::roundNumber,   control::roundWord,       control::team1Score,
    control::team2Score,    control::questionStrip, control::answerStrip,     control::countdownFigure,
    control::wrongCount,    control::questionsOpened, control::questionsLoaded, control::greeting,
};
// clang-format on

} // namespace

// The count is taken from the array itself, so rows can be added or removed without a number to
// keep in step.
Rows<Place> places() { return {kPlaces, std::size(kPlaces)}; }
Rows<control::Name> labelStacking() { return {kLabelStacking, std::size(kLabelStacking)}; }

// The size is set in pixels, not points, so it is the same whatever dpi the screen reports;
// scaling for larger boards is left to the caller.
QFont fontOf(const Look& look)
{
    QFont font(installedFamily(look.family));
    font.setPixelSize(look.pixels);
    // The look's 400, 700 and 900 are already on QFont's own weight scale, so the cast needs no
    // conversion.
    font.setWeight(QFont::Weight(look.weight));
    font.setItalic(look.italic);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

// A linear search that returns a reference into the constant table, so the caller may keep it.
const Place& placeOf(control::Name name)
{
    for (const Place& place : kPlaces)
        if (place.name == name)
            return place;
    // qFatal() does not return, which is why no value follows the loop.
    qFatal("the layout has no control %s", name.spelling());
}

// The pointer is followed without a check, so each row of kPlaces must name a look.
const Look& lookOf(control::Name name) { return *placeOf(name).look; }

// Works on its own copy of the palette, so the caller's is left as it was. Roles that the look
// does not mention keep the desktop's colours.
QPalette paletteOf(const Look& look, QPalette palette)
{
    // Only the enabled look gets the colour: a disabled button keeps its greyed text.
    if (!look.text.system) {
        // A system colour never gets here, so the zeros in kButtonText are not taken for black;
        // kGreen, for instance, becomes QColor(0, 192, 0).
        const QColor text(look.text.red, look.text.green, look.text.blue);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            // Labels draw their text in WindowText and push buttons in ButtonText; setting both
            // lets one look serve either kind.
            palette.setColor(group, QPalette::WindowText, text);
            palette.setColor(group, QPalette::ButtonText, text);
        }
    }
    switch (look.background) {
    case Background::Pink:
        // Without a group argument the colour goes to all groups, so a pink button stays pink when
        // disabled, unlike its text.
        palette.setColor(QPalette::Button, QColor(kPink.red, kPink.green, kPink.blue));
        break;
    case Background::ButtonFace:
        // A label's background is painted in the Window role, so the button face colour is copied
        // there to make labels match the buttons.
        palette.setColor(QPalette::Window, palette.color(QPalette::Button));
        break;
    case Background::Transparent: break;
    }
    return palette;
}

} // namespace layout
