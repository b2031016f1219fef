#pragma once

#include "app/command_line.h"

// The host console's options: `--host-screen` opens the console at start, and
// `--board-screen N` names the projector screen, from 1 in the system's order.
struct HostScreenOptions {
    bool open = false;
    int boardScreen = 0; // 0: the first screen that is not the primary one
};

// The console's options among those given. A screen number that is not one is a usage
// fault, left in `parsed.error` for the options' report.
HostScreenOptions readHostScreenOptions(command_line::Parsed& parsed);
