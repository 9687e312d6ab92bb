// The common frame of every produced file: its path, header lines, text and writing.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/uLib/DateTime.h"

// Everything a generator needs from outside, gathered by a front end. Nothing
// below the front ends reads a clock, a locale, the environment or a widget.
struct TRequest {
    std::string section;        // section box text, Windows-1252, exactly as shown
    std::string folder;         // folder box text, Windows-1252, exactly as shown
    std::string definitionFile; // native path of the definition file
    TDateTime now;              // local time of the request
    std::string userName;       // Windows-1252
    std::string fileDescription;
    std::string fileVersion;
    TDateTimeFormat dateTimeFormat;
    char decimalSeparator = '.';
    bool plotAfterSave = false;
};

// A failure with the exact message the user sees (before the full-stop rule).
class TScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A produced file: its path (Windows-1252, as written into the header) and its bytes
// (Windows-1252, every line ended by CR LF).
struct TScriptOutput {
    std::string path;
    std::string text;
};

// Builds output text line by line. An appended item may itself hold CR LF pairs.
// Refuses (TScriptError) to grow past MaxOutputBytes, so absurd requests cannot
// exhaust memory.
class TLineList {
public:
    void Add(std::string_view item);
    const std::string& Text() const { return text_; }
    std::string TakeText() { return std::move(text_); }
    void Reserve(std::uint64_t bytes);

private:
    std::string text_;
};

// Largest output accepted, in lines and in bytes. A 1000 x 1000 grid script fits.
inline constexpr std::uint64_t MaxOutputLines = 20'000'000;
inline constexpr std::uint64_t MaxOutputBytes = 1'000'000'000;
// The message of a refused request; %s is the line count.
std::string OutputTooLargeMessage(std::uint64_t lines);

// folder + FilterChars(section, FileNameChars()) + kindWord + "yymmddhhnnss" + extension.
std::string ScriptFileName(std::string_view folder, std::string_view section,
                           std::string_view kindWord, std::string_view extension,
                           const TDateTime& at);

// "; " + fileDescription + " v" + fileVersion, and "; " + date-time + " / " + user.
void AddVersionAndUserLines(TLineList& list, const TRequest& request);

// "Cannot create file "<path>". <reason>", the message of a file that cannot be written.
std::string CannotCreateFileMessage(std::string_view path, std::string_view reason);
// "Cannot open file "<path>". <reason>", the message of a file that cannot be read.
std::string CannotOpenFileMessage(std::string_view path, std::string_view reason);
// An error message as the error box shows it: a full stop appended when the last
// character sorts after ".".
std::string WithFullStop(std::string_view message);

// Shows the text first (so the user sees it even when writing fails), then writes it
// atomically to the path. Throws TScriptError "Cannot create file "%s". %s" on failure.
void WriteOutput(const TScriptOutput& output,
                 const std::function<void(const std::string& text)>& show);
