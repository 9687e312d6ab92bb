#include "app/WindowMain.h"

#include "app/ProgramEnvironment.h"
#include "base/ProgramIdentity.h"
#include "gui/RunWindow.h"

int MorvelinWindowMain(int argc, char** argv) {
    // The module holds its own copy of the layers below the window, whose identity is
    // not the one the program set: set here, from the same running program.
    InitProgramIdentity();
    const int status = RunWindow(argc, argv, ProgramEnvironment().window);
    ClearProgramIdentity();
    return status;
}
