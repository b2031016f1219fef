#pragma once

// Asks the X server to send a held key's repeats as presses alone, with no release between
// them (XKB's detectable auto-repeat), so that no repeat can pass for a new press however
// late it is read. Elsewhere (Wayland, the offscreen platform, an X server without XKB)
// nothing is asked: Wayland's repeats are made by Qt and marked as such.
void askForDetectableRepeats();
