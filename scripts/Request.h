// One request of a front end: everything a generator needs from outside. Nothing below
// the front ends reads a clock, a locale, the environment or a widget; it all arrives here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/DateTime.h"

class TIniFile;
class TOutputSink;

struct TRequest {
    std::string section; // section box text, Windows-1252, exactly as shown
    // The output folder as the user named it, a native path (UTF-8 bytes on POSIX): the
    // file goes there, and only the header's copy of its path is Windows-1252.
    std::string folder;
    // The definitions as read for this request; never null when built by BuildRequest.
    std::shared_ptr<const TIniFile> definitions;
    TDateTime now;        // local time of the request
    std::string userName; // Windows-1252
    std::string fileDescription;
    std::string fileVersion;
    TDateTimeFormat dateTimeFormat;
    char decimalSeparator = '.';
    bool plotAfterSave = false;
    // The definition file the definitions were read from (native path), beside which a
    // section's Area file lies; empty when they come from no file.
    std::string definitionFile = {};
    // A tighter bound of the output's lines than the generators' own, for a reader of the
    // output that holds less (the picture): a request past it is refused with
    // `message(lines)` before anything is made.
    struct TLineLimit {
        std::uint64_t lines = 0;
        std::function<std::string(std::uint64_t lines)> message;
    };
    std::optional<TLineLimit> lineLimit;
    // Where the output goes as it is made, in blocks (the command line's file or standard
    // output); the returned output then holds no text. Null: the text is returned whole.
    TOutputSink* sink = nullptr;
};

// What every request of one front end shares: the machine's and the program's facts.
// ProgramEnvironment() (app/ProgramEnvironment.h) gives the running program's.
struct TRequestContext {
    std::function<TDateTime()> now; // the local clock; a zero time when unset
    std::string userName;
    std::string fileDescription;
    std::string fileVersion;
    TDateTimeFormat dateTimeFormat;
    char decimalSeparator = '.';
};

// The one builder of a request, for the command line and both windows. `at` fixes the
// local time instead of reading the clock; `definitions` null reads as empty definitions.
TRequest BuildRequest(const TRequestContext& context, std::string section, std::string folder,
                      std::shared_ptr<const TIniFile> definitions, bool plotAfterSave,
                      std::optional<TDateTime> at = std::nullopt);

// The request's definitions, an empty reader when it has none.
const TIniFile& RequestDefinitions(const TRequest& request);
