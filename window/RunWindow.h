// Opens the main window and runs the message loop until it is closed.
#pragma once

#include "window/WindowModel.h"

// `environment` without the help page, which the window finds beside the program.
int RunWindow(int argc, char** argv, TWindowEnvironment environment);
