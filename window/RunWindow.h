// Opens the main window and runs the message loop until it is closed.
#pragma once

#include "window/WindowModel.h"

int RunWindow(int argc, char** argv, TWindowEnvironment environment);
