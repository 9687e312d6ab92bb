// The window as a program of its own: the program's environment put together, then the
// window of this platform run with it until it is closed; its exit status. On Linux it is
// the one entry of the window module, which the program loads only when it opens the
// window (app/OpenWindow.h), so that a command-line run maps no Qt library at all; the
// Windows program links it.
#pragma once

extern "C" int MorvelinWindowMain(int argc, char** argv);
