// Opens the window (app/WindowMain.h) and returns its exit status once it is closed. On
// Linux it loads the window module beside the program first, and when that cannot be
// done says why on standard error and returns a failure status; on Windows the window is
// linked into the program.
#pragma once

int OpenWindow(int argc, char** argv);
