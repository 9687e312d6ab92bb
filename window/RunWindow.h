// Opens the main window and runs the message loop until it is closed.
#pragma once

int RunWindow(int argc, char** argv);
