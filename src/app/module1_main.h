#pragma once

// The program's start: reads the question bank, opens the board, runs until the board is
// closed. Any fault in the question file ends the program before a window exists. Options
// on the command line (command_line.h) are acted on first; with none the board starts.
namespace Модуль1 {

int Main(int argc, char** argv);

} // namespace Модуль1
