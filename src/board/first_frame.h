#pragma once

#include <functional>

class QWidget;

// Runs `then` once, on the window's thread, as soon as the window's first frame has been
// painted and sent to the screen: the work the first frame does not need waits for it
// (the sound server, the question file's digest, the pictures ahead). A window that is
// never painted never runs it.
void afterFirstFrame(QWidget* window, std::function<void()> then);
