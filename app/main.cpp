// Entry: with arguments the command line runs headless; without, the window opens.
#include <iostream>
#include <string>
#include <vector>

#include "app/ProgramEnvironment.h"
#include "base/Files.h"
#include "base/ProgramIdentity.h"
#include "base/Terminal.h"
#include "cli/Cli.h"

#ifdef MORVELIN_WITH_GUI
#include "app/OpenWindow.h"
#endif

int main(int argc, char** argv) {
    InitProgramIdentity();
    // A write past the file-size limit is an error message, not a silent end.
    FailWritesPastTheFileSizeLimit();
    int status = 0;
#ifdef MORVELIN_WITH_GUI
    if (argc <= 1) {
        status = OpenWindow(argc, argv);
    } else
#endif
    {
        const TProgramEnvironment environment = ProgramEnvironment();
        // --stdout writes the file's exact bytes.
        SetBinaryStandardOutput();
        // An interrupted request leaves no half-written temporary file behind.
        RemoveTemporaryFileOnInterrupt();
        // Every character of a path argument, also on Windows.
        const std::vector<std::string> arguments = CommandLineArguments(argc, argv);
        std::vector<const char*> pointers;
        for (const std::string& argument : arguments)
            pointers.push_back(argument.c_str());
        status = RunCli(static_cast<int>(pointers.size()), pointers.data(), std::cout, std::cerr,
                        environment.cli);
    }
    ClearProgramIdentity();
    return status;
}
