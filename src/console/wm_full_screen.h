#pragma once

class QWidget;

// Whether the window manager has the window full screen, in its own word: under X11 the
// window's _NET_WM_STATE as the window manager last wrote it, read from the server now;
// elsewhere the state the window system last reported. Qt's own state of an X11 window is the
// one last asked for until the window manager writes a new one, and a window manager that
// refuses a request writes nothing.
bool wmHasFullScreen(const QWidget& window);
