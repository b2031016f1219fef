#pragma once

#include "names/control_names.h"

#include <QRect>

#include <vector>

// Where every control of the board is drawn at its designed size (934 x 616), and the pixel
// height of its font: the tests' own copy of the board's layout, written from the board's
// description and not from the program's table, so that a fault in one shows against the other.
struct DesignedControl {
    const char* name;
    QRect rect;
    int fontPixels;
};

const std::vector<DesignedControl>& designedControls();
// The row of a control; a name the table lacks ends the test.
const DesignedControl& designed(const char* name);
inline const DesignedControl& designed(control::Name control)
{
    return designed(control.spelling());
}
