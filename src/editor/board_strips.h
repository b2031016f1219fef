#pragma once

#include "check/question_check.h"
#include "check/strip_fit.h"

// The board's own strips, offscreen, at the designed size and full screen at 1920x1080: the
// editor's preview draws on them and its row marks are measured on them, so both are what
// the board and its check give. On the window's thread: they are widgets.
struct BoardStrips {
    StripFitter designed;
    StripFitter fullScreen{question_check::fullScreenSize()};
};
