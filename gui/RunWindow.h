// Opens the main window and runs the message loop until it is closed: one declaration,
// defined by the front end of the platform (gui/qt/RunWindow.cpp, gui/win32/RunWindow.cpp).
#pragma once

#include "window/WindowModel.h"

int RunWindow(int argc, char** argv, TWindowEnvironment environment);
