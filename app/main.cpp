// Entry: with arguments the command line runs headless; without, the window opens.
#include <iostream>
#include <utility>

#include "app/ProgramEnvironment.h"
#include "base/Platform.h"
#include "base/ProgramIdentity.h"
#include "cli/Cli.h"

#ifdef MORVELIN_WITH_GUI
#include "window/RunWindow.h"
#endif

int main(int argc, char** argv) {
    InitProgramIdentity();
    // A write past the file-size limit is an error message, not a silent end.
    FailWritesPastTheFileSizeLimit();
    TProgramEnvironment environment = ProgramEnvironment();
    int status = 0;
#ifdef MORVELIN_WITH_GUI
    if (argc <= 1) {
        status = RunWindow(argc, argv, std::move(environment.window));
    } else
#endif
    {
        // --stdout writes the file's exact bytes.
        SetBinaryStandardOutput();
        // An interrupted request leaves no half-written temporary file behind.
        RemoveTemporaryFileOnInterrupt();
        status = RunCli(argc, argv, std::cout, std::cerr, environment.cli);
    }
    ClearProgramIdentity();
    return status;
}
