// What the command line says when its arguments do not parse: the unknown command or option
// by name, with the nearest known one when a slip of the fingers explains it, then where
// to read more. One style for every such message, whatever the argument parser called it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace CLI {
class App;
class Error;
} // namespace CLI

// The message for `error`, raised by `app` (its commands already added) while parsing
// `args` (the arguments after the program's name, as typed). Lines end with "\n"; the last
// points to --help. Text from the arguments has its control characters made visible.
//  - An unknown command:  "<program>: unknown command 'gird'; did you mean 'grid'?"
//  - An unknown option:   "<program> grid: unknown option '--sectoin'; did you mean
//                          '--section'?" (also for "-section" and the Windows form
//                          "/section", which are options the parser does not know)
//  - Anything else:       "<program>[ command]: " and the parser's own text.
std::string UsageErrorMessage(const CLI::App& app, std::span<const std::string> args,
                              const CLI::Error& error);
