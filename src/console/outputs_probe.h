#pragma once

// Asks the X server to look at its outputs anew, as `xrandr` does when it lists them (RandR's
// screen resources, not the current ones Qt reads). A window manager that started as a
// projector was switched on may have missed it (xfwm4 then takes the desktop for the
// laptop's alone and keeps every window there); a server that finds its outputs changed
// tells every client, the window manager too. Nothing elsewhere than X11.
void askForOutputsAnew();
