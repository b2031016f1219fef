#pragma once

class QWidget;

// The console's look, to be read from a step back: large bold type, light on black, the
// buttons that can be pressed bright and those that cannot dim.
void applyConsoleLook(QWidget& console);
