#include "board/layout.h"

#include "board/installed_fonts.h"

#include <QtGlobal>

#include <cstring>
#include <iterator>

namespace layout {

namespace {

constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignTop;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr bool kShown = true, kHidden = false, kEnabled = true, kDisabled = false;
constexpr bool kItalic = true, kUpright = false;

// clang-format off
constexpr Place kPlaces[] = {
//   name         role                            kind          caption            left  top  width height  state               tab
    {"Command1",  "number 1",                     Kind::Button, "1",              { 24, 344,  97,  97}, kShown,  kEnabled,   0},
    {"Command2",  "number 2",                     Kind::Button, "2",              {128, 344,  97,  97}, kShown,  kEnabled,   1},
    {"Command3",  "number 3",                     Kind::Button, "3",              {232, 344,  97,  97}, kShown,  kEnabled,   2},
    {"Command4",  "number 4",                     Kind::Button, "4",              {336, 344,  97,  97}, kShown,  kEnabled,   3},
    {"Command5",  "number 5",                     Kind::Button, "5",              {440, 344,  97,  97}, kShown,  kEnabled,   4},
    {"Command6",  "number 6",                     Kind::Button, "6",              {544, 344,  97,  97}, kShown,  kEnabled,   5},
    {"Command11", "number 7",                     Kind::Button, "7",              {648, 344,  97,  97}, kShown,  kEnabled,  16},
    {"Command9",  "next round",                   Kind::Button, "СЛЕДУЮЩИЙ ТУР",  {776,   0, 161,  33}, kShown,  kDisabled, 12},
    {"Command7",  "judge: team 1 scores",         Kind::Button, "1 КОМАНДА",      {776,  96, 161,  41}, kShown,  kDisabled,  9},
    {"Command8",  "judge: team 2 scores",         Kind::Button, "2 КОМАНДА",      {776, 200, 161,  41}, kShown,  kDisabled, 10},
    {"Command12", "judge: wrong answer",          Kind::Button, "НЕВЕРНО",        {776, 304, 161,  41}, kShown,  kDisabled, 18},
    {"Vyvod",     "show the answer",              Kind::Button, "ОТВЕТ",          {776, 408, 161,  33}, kHidden, kEnabled,  17},
    {"Command10", "totals",                       Kind::Button, "ИТОГИ",          {416, 504, 113,  41}, kShown,  kEnabled,  21},
    {"Label9",    "right-hand panel",             Kind::Label,  "",               {776,   0, 161, 537}, kShown,  kEnabled,  20},
    {"Label2",    "round number",                 Kind::Label,  "",               {784,  32, 145,  33}, kShown,  kEnabled,   7},
    {"Label1",    "the word ТУР",                 Kind::Label,  "ТУР",            {824,  64,  73,  33}, kShown,  kEnabled,   6},
    {"Label3",    "team 1 score",                 Kind::Label,  "0",              {776, 120, 153,  73}, kShown,  kEnabled,   8},
    {"Label4",    "team 2 score",                 Kind::Label,  "0",              {776, 224, 153,  89}, kShown,  kEnabled,  11},
    {"Label8",    "wrong answers",                Kind::Label,  "0",              {776, 328, 153,  73}, kShown,  kEnabled,  19},
    {"Label5",    "question strip; result line",  Kind::Label,  "",               {  0, 440, 933,  89}, kShown,  kEnabled,  13},
    {"Label6",    "answer strip; slogan",         Kind::Label,  "",               {  0, 528, 937,  89}, kShown,  kEnabled,  14},
    {"Label7",    "countdown figure",             Kind::Label,  "",               {328,  56, 145, 153}, kShown,  kEnabled,  15},
    {"Label10",   "questions opened",             Kind::Label,  "",               { 56, 296,  41,  33}, kShown,  kEnabled,  22},
    {"Label11",   "questions loaded",             Kind::Label,  "",               {584, 192,  73,  41}, kShown,  kEnabled,  23},
    {"Label12",   "greeting at the end",          Kind::Label,  "",               {376, 344,  23,  90}, kShown,  kEnabled,  24, true},
};

constexpr Look kLooks[] = {
//   controls                                                   font            px  weight   italic   text          background               alignment
    {"Command1 Command2 Command3 Command4 Command5 Command6",    "Arial",        64, Regular, kUpright, kButtonText, Background::Pink,        kCentre},
    {"Command11",                                               "Arial",        64, Bold,    kUpright, kButtonText, Background::Pink,        kCentre},
    {"Command7 Command8 Command12",                             "Arial",        19, Bold,    kUpright, kButtonText, Background::ButtonFace,  kCentre},
    {"Vyvod",                                                   "Arial",        21, Bold,    kUpright, kButtonText, Background::ButtonFace,  kCentre},
    {"Command9",                                                "MS Sans Serif",11, Bold,    kUpright, kButtonText, Background::ButtonFace,  kCentre},
    {"Command10",                                               "MS Sans Serif",18, Bold,    kUpright, kButtonText, Background::ButtonFace,  kCentre},
    {"Label9",                                                  "MS Sans Serif",11, Regular, kUpright, kButtonText, Background::ButtonFace,  kCentre},
    {"Label2",                                                  "Arial Black",  29, Heavy,   kUpright, kRed,        Background::ButtonFace,  kCentre},
    {"Label1",                                                  "MS Sans Serif",24, Bold,    kUpright, kRed,        Background::ButtonFace,  kCentre},
    {"Label3 Label4",                                           "Arial Black",  64, Heavy,   kUpright, kGreen,      Background::ButtonFace,  kCentre},
    {"Label8",                                                  "Arial Black",  64, Heavy,   kUpright, kRed,        Background::ButtonFace,  kCentre},
    {"Label5",                                                  "Arial",        35, Bold,    kUpright, kDarkPurple, Background::ButtonFace,  kCentre},
    {"Label6",                                                  "Arial",        35, Bold,    kItalic,  kGreen,      Background::ButtonFace,  kCentre},
    {"Label7",                                                  "Arial Black", 133, Heavy,   kUpright, kRed,        Background::Transparent, kCentre},
    {"Label10",                                                 "MS Sans Serif",18, Bold,    kItalic,  kButtonText, Background::Transparent, kCentre},
    {"Label11",                                                 "MS Sans Serif",18, Bold,    kItalic,  kButtonText, Background::Transparent, kLeft},
    {"Label12",                                                 "Arial Black",  64, Heavy,   kUpright, kRed,        Background::Transparent, kCentre},
};

constexpr const char* kLabelStacking[] = {
    "Label9", "Label2", "Label1", "Label3", "Label4", "Label5",
    "Label6", "Label7", "Label8", "Label10", "Label11", "Label12",
};
// clang-format on

bool namesContain(const char* names, const char* name)
{
    const std::size_t length = std::strlen(name);
    for (const char* p = names; *p;) {
        const char* end = std::strchr(p, ' ');
        const std::size_t wordLength = end ? std::size_t(end - p) : std::strlen(p);
        if (wordLength == length && std::strncmp(p, name, length) == 0)
            return true;
        if (!end)
            break;
        p = end + 1;
    }
    return false;
}

} // namespace

Rows<Place> places() { return {kPlaces, std::size(kPlaces)}; }
Rows<const char*> labelStacking() { return {kLabelStacking, std::size(kLabelStacking)}; }

QFont fontOf(const Look& look)
{
    QFont font(installedFamily(look.family));
    font.setPixelSize(look.pixels);
    font.setWeight(QFont::Weight(look.weight));
    font.setItalic(look.italic);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

const Look& lookOf(const char* name)
{
    for (const Look& look : kLooks)
        if (namesContain(look.names, name))
            return look;
    qFatal("the layout gives no look for the control %s", name);
}

} // namespace layout
