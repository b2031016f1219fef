#pragma once

#include <QString>

// Reports a fault that keeps the board from opening: on standard error always, and in a
// message box when there is a screen to show one on. Returns the exit status, 1.
int reportFatalStartupError(const QString& message, int argc, char** argv);
