// The running program's environment, put together once at start-up for the command line
// and both windows: the program's facts (known when it was built), its definition file,
// the user, the user's regional settings and the local clock.
#pragma once

#include "cli/Cli.h"
#include "window/WindowModel.h"

struct TProgramEnvironment {
    TCliEnvironment cli;
    TWindowEnvironment window;
};

// After InitProgramIdentity().
TProgramEnvironment ProgramEnvironment();
