#pragma once

class QWidget;

// A window that is laid out and drawn for measuring, never put on a screen (the strip
// fitter's boards). Screen readers are told it is not there: they list the windows the host
// sees, and not a second and third "ТРИВИАДА" behind the question editor. Call before the
// window is first shown.
void hideFromScreenReaders(QWidget* window);
