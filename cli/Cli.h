// The command line: resolve and list definitions, produce the four outputs headless.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "scripts/Request.h"

// What the command line takes from the machine, replaceable in tests.
struct TCliEnvironment {
    std::string definitionFile; // native path; used when --definitions is not given
    std::string programName = "morvelin";
    std::string versionText; // shown by --version
    // The clock, user, version texts and regional settings of every request, as the
    // window's requests have them.
    TRequestContext requestContext;
};

// Runs the command line. Exit status: 0 done, 1 failed, 2 bad usage, 3 nothing produced.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           const TCliEnvironment& env);
