// Entry: with arguments the command line runs headless; without, the window opens.
#include <iostream>

#include "app/oAppInfo.h"
#include "base/Platform.h"
#include "base/ProgramIdentity.h"
#include "cli/Cli.h"

#ifdef MORVELIN_WITH_GUI
#include "window/RunWindow.h"
#endif

int main(int argc, char** argv) {
    InitProgramIdentity();
    InitAppInfo();
    // A write past the file-size limit is an error message, not a silent end.
    FailWritesPastTheFileSizeLimit();
    int status = 0;
#ifdef MORVELIN_WITH_GUI
    if (argc <= 1) {
        status = RunWindow(argc, argv);
    } else
#endif
    {
        // --stdout writes the file's exact bytes.
        SetBinaryStandardOutput();
        // An interrupted request leaves no half-written temporary file behind.
        RemoveTemporaryFileOnInterrupt();
        status = RunCli(argc, argv, std::cout, std::cerr, ProgramCliEnvironment());
    }
    ReleaseAppInfo();
    ClearProgramIdentity();
    return status;
}
