#pragma once

// libpulse, opened when the sound service starts rather than linked: a program that links it
// maps it and the dozen libraries under it (codecs among them) before its first frame, and
// looks up their symbols, for a sound heard only later. The pa_* functions the sound layer
// calls are defined here and go on to the library's own; none may be called unless
// pulseLibraryOpened() has said yes.
//
// Opens the library on the first call; false when it is not installed or lacks a function,
// which then stays so.
bool pulseLibraryOpened();
