#pragma once

#include "names/control_names.h"

#include <QFont>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <Qt>

#include <cstddef>

// The board as it stands before any handler runs: where every control sits, what it says,
// how it looks and in which state it starts. Places are pixels at 96 dpi from the top-left
// of the client area; the board window scales them all together on larger screens.
namespace layout {

inline constexpr const char* kCaption = "ТРИВИАДА";
inline constexpr QSize kClientSize{934, 616};
inline constexpr QPoint kClientOrigin{181, 85};
inline constexpr QSize kPictureSize{800, 600};
// Where a question's picture is shown: over the street, above the numbers (from y = 344)
// and left of the right-hand column (from x = 776), a margin of 8 pixels all round.
inline constexpr QRect kQuestionPictureArea{8, 8, 760, 328};
inline constexpr const char* kExitCaption = "ВЫХОД";
inline constexpr int kTimerIntervalMs = 1000;

enum class Kind { Button, Label };

struct Colour {
    int red, green, blue;
    bool system = false; // the desktop's button text colour
};
inline constexpr Colour kButtonText{0, 0, 0, true};
inline constexpr Colour kRed{255, 0, 0};
inline constexpr Colour kGreen{0, 192, 0};
inline constexpr Colour kDarkPurple{64, 0, 64};

enum class Background {
    ButtonFace,  // opaque, the desktop's button face colour
    Pink,        // a button face filled with (255, 192, 192)
    Transparent, // only the text is drawn; what lies beneath shows around it
};
inline constexpr Colour kPink{255, 192, 192};

enum Weight { Regular = 400, Bold = 700, Heavy = 900 };

struct Look {
    const char* family;
    int pixels; // character height at 96 dpi
    int weight;
    bool italic;
    Colour text;
    Background background;
    Qt::Alignment alignment;
};

struct Place {
    control::Name name; // what the control is; its name is the form's own
    Kind kind;
    const char* caption;
    QRect rect;
    bool shown;
    bool enabled;
    int tabIndex;
    const Look* look;
    bool autoSize = false; // widens and heightens to fit its text, top-left fixed
};

// A read-only run of table rows.
template <typename T>
struct Rows {
    const T* first;
    std::size_t count;
    const T* begin() const { return first; }
    const T* end() const { return first + count; }
};

Rows<Place> places();
// Labels from the bottom of the stack to the top; every button lies above every label.
Rows<control::Name> labelStacking();

// The place and the look of a control of the table; a name the table lacks ends the program.
const Place& placeOf(control::Name name);
const Look& lookOf(control::Name name);
// The font of a look, at its size at 96 dpi.
QFont fontOf(const Look& look);
// The colours of a look, over the desktop's `palette`.
QPalette paletteOf(const Look& look, QPalette palette);

} // namespace layout
