/*
 * Keeps the expected geometry in one constant table and finds rows by comparing names one after
 * another. The table is built on first use and never changes. References to it or to its rows
 * therefore stay valid until the program ends.
 */
#include "designed_controls.h"

#include <QtGlobal>

// The number buttons stand 104 pixels apart: Command1 at 24, Command2 at 128, Command11 at 24 + 6
// * 104 = 648. Rectangles may overlap, as Command9 and Label9 do from (776, 0), and may pass the
// board's edge: Label6 ends at 937 across and 528 + 89 = 617 down.
const std::vector<DesignedControl>& designedControls()
{
    // clang-format off
    static const std::vector<DesignedControl> controls = {
    //   name         left  top  width height  font px
        {"Command1",  { 24, 344,  97,  97},  64},
        {"Command2",  {128, 344,  97,  97},  64},
        {"Command3",  {232, 344,  97,  97},  64},
        {"Command4",  {336, 344,  97,  97},  64},
        {"Command5",  {440, 344,  97,  97},  64},
        {"Command6",  {544, 344,  97,  97},  64},
        {"Command11", {648, 344,  97,  97},  64},
        {"Command9",  {776,   0, 161,  33},  11},
        {"Command7",  {776,  96, 161,  41},  19},
        {"Command8",  {776, 200, 161,  41},  19},
        {"Command12", {776, 304, 161,  41},  19},
        {"Vyvod",     {776, 408, 161,  33},  21},
        {"Command10", {416, 504, 113,  41},  18},
        {"Label9",    {776,   0, 161, 537},  11},
        {"Label2",    {784,  32, 145,  33},  29},
        {"Label1",    {824,  64,  73,  33},  24},
        {"Label3",    {776, 120, 153,  73},  64},
        {"Label4",    {776, 224, 153,  89},  64},
        {"Label8",    {776, 328, 153,  73},  64},
        {"Label5",    {  0, 440, 933,  89},  35},
        {"Label6",    {  0, 528, 937,  89},  35},
        {"Label7",    {328,  56, 145, 153}, 133},
        {"Label10",   { 56, 296,  41,  33},  18},
        {"Label11",   {584, 192,  73,  41},  18},
        {"Label12",   {376, 344,  23,  90},  64},
    };
    // clang-format on
    return controls;
}

const DesignedControl& designed(const char* name)
{
    for (const DesignedControl& control : designedControls())
        if (qstrcmp(control.name, name) == 0)
            return control;
    qFatal("no control %s in the tests' table", name);
}
