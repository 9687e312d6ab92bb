// The common frame of every produced file: its path, header lines, text and writing.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/DateTime.h"
#include "scripts/Request.h"

// A failure with the exact message the user sees (before the full-stop rule).
class TScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A produced file: its path (native: the system's own form, so that the file lands in
// the folder the user named) and its bytes (Windows-1252, every line ended by CR LF).
struct TScriptOutput {
    std::string path;
    std::string text;
    // Where the header line of AddPathLine names the path; npos when the text does not.
    std::size_t pathAt = std::string::npos;
    // False when that Windows-1252 copy of the path could not hold all of it ("?" stands
    // for what it lacks), so the header does not name the file exactly.
    bool pathLineExact = true;
};

// Builds output text line by line. An appended item may itself hold CR LF pairs.
// Refuses (TScriptError) to grow past MaxOutputBytes, so absurd requests cannot
// exhaust memory.
class TLineList {
public:
    void Add(std::string_view item);
    // Appends one item made of the given pieces, without a temporary string.
    template <class... Pieces> void AddJoined(const Pieces&... pieces);
    // Builds one long item piece by piece: pieces, then EndItem.
    void AddPiece(std::string_view piece);
    void EndItem();
    const std::string& Text() const { return text_; }
    std::string TakeText() { return std::move(text_); }
    // A hint only; capped at MaxOutputBytes.
    void Reserve(std::uint64_t bytes);

private:
    void MakeRoom(std::size_t bytes);
    std::string text_;
};

// Largest output accepted, in lines and in bytes. A 1000 x 1000 grid script fits.
inline constexpr std::uint64_t MaxOutputLines = 20'000'000;
inline constexpr std::uint64_t MaxOutputBytes = 1'000'000'000;
// The message of a refused request; %s is the line count.
std::string OutputTooLargeMessage(std::uint64_t lines);
// The message of a request whose text would pass MaxOutputBytes.
std::string OutputTooLargeBytesMessage();
// The message of a request that would walk through more than MaxOutputLines cells
// (the cell list, whose one line holds a label per cell).
std::string TooManyCellsMessage(std::uint64_t cells);

// Counts of lines and cells saturate at the largest value instead of wrapping, so that
// absurd definitions (Xn = Yn = 2147483647) cannot slip through the size check.
inline constexpr std::uint64_t SaturatedCount = UINT64_MAX;
inline std::uint64_t AddCounts(std::uint64_t a, std::uint64_t b) {
    return a > SaturatedCount - b ? SaturatedCount : a + b;
}
inline std::uint64_t MulCounts(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return product > SaturatedCount ? SaturatedCount : static_cast<std::uint64_t>(product);
}
// The number of values from 0 to `last`, none when `last` is negative.
inline std::uint64_t CountUpTo(std::int64_t last) {
    return last < 0 ? 0 : static_cast<std::uint64_t>(last) + 1;
}
// The number of cells of a grid of xn columns and yn rows, none when either is 0 or less.
inline std::uint64_t CellCount(std::int64_t xn, std::int64_t yn) {
    return xn > 0 && yn > 0
               ? MulCounts(static_cast<std::uint64_t>(xn), static_cast<std::uint64_t>(yn))
               : 0;
}
// Throws TScriptError(OutputTooLargeMessage(lines)) above MaxOutputLines.
void CheckLineCount(std::uint64_t lines);
// The same, and above a request's own line limit (TRequest::lineLimit), with its message.
void CheckLineCount(std::uint64_t lines, const std::optional<TRequest::TLineLimit>& limit);
// The most lines accepted: MaxOutputLines or a request's own tighter limit.
std::uint64_t LineLimit(const std::optional<TRequest::TLineLimit>& limit);

// "yymmddhhnnss": the local time as output file names carry it.
std::string TimeStamp(const TDateTime& at);

// folder + separator + FilterChars(section, FileNameChars()) + kindWord + TimeStamp(at) +
// extension: a native path of the native `folder` (the added parts are ASCII). The separator (the
// platform's) is put in only when the folder text is not empty and does not already end in "/" or a
// backslash, so that a folder restored without its separator keeps the file inside it. Throws
// TScriptError (ControlCharacterMessage) when the section or the folder holds a control character:
// both reach the header lines.
std::string ScriptFileName(std::string_view folder, std::string_view section,
                           std::string_view kindWord, std::string_view extension,
                           const TDateTime& at);

// Outside text that reaches a script line must hold no control character (code below
// 32): a CR or LF there would start a line of its own, which the CAD program runs as a
// command. The message for such a text, `what` naming it ("The section name"); empty
// when the text holds none. `harm` says what the character could do there.
inline constexpr std::string_view ScriptLineHarm = "could put a command of its own into the script";
std::string ControlCharacterMessage(std::string_view what, std::string_view text,
                                    std::string_view harm = ScriptLineHarm);

// "; " + fileDescription + " v" + fileVersion, and "; " + date-time + " / " + user. The
// date-time text and the user name come from the system; a control character in them
// is written as "?".
void AddVersionAndUserLines(TLineList& list, const TRequest& request);
// lead + output.path as Windows-1252 (Cp1252Path), remembering in output.pathAt where the
// path stands, so that WriteOutput can name the file it actually writes, and in
// output.pathLineExact whether that copy names it exactly.
void AddPathLine(TLineList& list, TScriptOutput& output, std::string_view lead);
// The warning for a header whose path line is not exact; `pathLine` is the copy it holds.
std::string InexactPathLineMessage(std::string_view pathLine);

// "Cannot create file "<path>". <reason>", the message of a file that cannot be written.
std::string CannotCreateFileMessage(std::string_view path, std::string_view reason);
// "Cannot open file "<path>". <reason>", the message of a file that cannot be read.
std::string CannotOpenFileMessage(std::string_view path, std::string_view reason);
// An error message as the error box shows it: a full stop appended when the last
// character sorts after ".".
std::string WithFullStop(std::string_view message);

// Shows the text first (so the user sees it even when writing fails), then writes it
// atomically as a new file and returns the path written (native). An existing file
// is never replaced and a symbolic link never followed: when the name is taken, the
// file gets the first free counter before its extension ("..._Save_081231235959-2.scr")
// and the header's path line (AddPathLine) names that file, in the text shown too. The
// final step of the write fails rather than replace, so a name taken meanwhile moves on
// to the next counter (the text is then shown again). Throws TScriptError
// "Cannot create file "%s". %s" on failure.
std::string WriteOutput(const TScriptOutput& output,
                        const std::function<void(const std::string& text)>& show);
// The most counters WriteOutput tries, "-2" to "-9999".
inline constexpr unsigned MaxNameCounter = 9999;

template <class... Pieces> void TLineList::AddJoined(const Pieces&... pieces) {
    const std::size_t size = (std::string_view(pieces).size() + ... + 0) + 2;
    MakeRoom(size);
    (text_.append(std::string_view(pieces)), ...);
    text_.append("\r\n", 2);
}
