#pragma once

#include "app/command_line.h"

#include <optional>

// What the options given do before any board exists. Returns the exit status when they end
// the program (help, version, a check, a usage fault: status 2), nothing when the board is
// to start.
std::optional<int> runOptions(const command_line::Parsed& parsed, char* program);
