// The common frame of every produced file: its path, header lines, text and writing.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"
#include "base/Files.h"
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

// Where an output goes while it is made: its bytes in order, in large blocks.
class TOutputSink {
public:
    virtual ~TOutputSink() = default;
    // The path of the output, asked by its maker once, before the first byte: `wanted`, or
    // the name the sink gives it instead (the first free one).
    virtual std::string Place(const std::string& wanted) { return wanted; }
    // Throws TScriptError with the user's message when the bytes cannot be written.
    virtual void Write(std::string_view bytes) = 0;
};

// The output's path: `wanted`, or where the request's sink puts it.
std::string PlacedPath(const TRequest& request, const std::string& wanted);

// The size of the blocks a TLineList gives its sink: large enough for few writes, small
// enough to stay in the processor's cache.
inline constexpr std::size_t OutputBlockBytes = 1 << 20;

// Largest output accepted, in lines and in bytes. A 1000 x 1000 grid script fits.
inline constexpr std::uint64_t MaxOutputLines = 20'000'000;
inline constexpr std::uint64_t MaxOutputBytes = 1'000'000'000;

// Builds output text line by line. An appended item may itself hold CR LF pairs.
// Refuses (TScriptError) to grow past MaxOutputBytes, so absurd requests cannot
// exhaust memory. With a sink, the text is made in a block of about OutputBlockBytes that
// goes to the sink whenever the next item does not fit, so that its memory does not grow
// with the output.
class TLineList {
public:
    explicit TLineList(TOutputSink* sink = nullptr) : sink_(sink) {}
    void Add(std::string_view item);
    // Appends one item made of the given pieces, without a temporary string.
    template <class... Pieces> void AddJoined(const Pieces&... pieces);
    // Builds one long item piece by piece: pieces, then EndItem.
    void AddPiece(std::string_view piece);
    void EndItem();
    // For makers that format in place: room for `most` bytes at the pointer returned, valid
    // until the next call; EndItem(end) then keeps what was written up to `end` (its CR LF
    // pairs included). Refuses an item that takes the text past MaxOutputBytes.
    char* BeginItem(std::size_t most) {
        if (text_.size() - used_ < most) MakeRoom(most);
        return text_.data() + used_;
    }
    void EndItem(const char* end) {
        const auto used = static_cast<std::size_t>(end - text_.data());
        if (used > allowed_) RefuseTooLarge();
        used_ = used;
    }
    // The text not yet given to the sink: all of it without one.
    const std::string& Text() const;
    // The bytes made so far, also those already given to the sink.
    std::uint64_t Size() const { return written_ + used_; }
    // The text made; with a sink, the rest goes there and nothing is returned.
    std::string TakeText();
    // A hint only; capped at MaxOutputBytes, and at a block with a sink.
    void Reserve(std::uint64_t bytes);

private:
    // Room for an item of exactly `size` bytes, refused before anything grows when it does
    // not fit.
    char* BeginExactItem(std::size_t size) {
        if (size > allowed_ - used_) RefuseTooLarge();
        return BeginItem(size);
    }
    // Room for `most` more bytes: hands the block to the sink, or grows the text.
    void MakeRoom(std::size_t most);
    [[noreturn]] static void RefuseTooLarge();
    void Flush();
    // The text's first used_ bytes are made; the rest is room for the next items.
    mutable std::string text_;
    std::size_t used_ = 0;
    // The most bytes text_ may hold, so that the whole stays within MaxOutputBytes.
    std::uint64_t allowed_ = MaxOutputBytes;
    TOutputSink* sink_;
    std::uint64_t written_ = 0;
};

// Short texts (a line's part for each column or row) kept one after another in one buffer
// with room behind the last, so that Put copies each in 16-byte steps without a call.
class TLinePieces {
public:
    // Appends to the piece being made; End closes it as piece number Count() - 1.
    TLinePieces& operator<<(std::string_view text);
    // FloatToTrimmedStr's text, appended without a string of its own.
    TLinePieces& Number(std::int8_t decimals, std::int8_t minDecimals, double value);
    // Refuses (TScriptError) pieces that pass MaxOutputBytes together: each stands in the
    // output at least once.
    void End();
    std::size_t Count() const { return starts_.size() - 1; }
    std::size_t Longest() const { return longest_; }
    std::string_view operator[](std::size_t k) const {
        return {bytes_.data() + starts_[k], starts_[k + 1] - starts_[k]};
    }
    // Writes piece k at `out` and returns its end; it may write up to PieceSlack - 1 bytes
    // of no meaning after that, so `out` needs the room of the piece and PieceSlack.
    char* Put(char* out, std::size_t k) const {
        const char* from = bytes_.data() + starts_[k];
        const std::size_t size = starts_[k + 1] - starts_[k];
        for (std::size_t at = 0; at < size; at += PieceSlack)
            std::memcpy(out + at, from + at, PieceSlack);
        return out + size;
    }
    static constexpr std::size_t PieceSlack = 16;

private:
    void Open();
    std::string bytes_;
    bool padded_ = false; // room behind the last piece, not yet taken by the next
    std::vector<std::size_t> starts_{0};
    std::size_t longest_ = 0;
};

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

// An output written into a new file while it is made, as WriteOutput writes a whole one:
// Place gives the first name not taken ("...-2.scr" after "....scr"), the blocks go to a
// temporary file beside it, and Commit gives the file that name. A sink dropped before
// Commit (the maker failed midway) leaves no file and no temporary file.
class TNewFileSink final : public TOutputSink {
public:
    std::string Place(const std::string& wanted) override;
    void Write(std::string_view bytes) override;
    // False when the name was taken since Place: make the output again with a new sink.
    // Throws TScriptError "Cannot create file ..." on failure.
    bool Commit();
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    unsigned counter_ = 1;
    std::unique_ptr<TNewFileWriter> file_;
};

// Makes an output with `make` straight into a new file through a TNewFileSink (again
// under the next free name when the one placed is taken before the end), and returns it
// (without its text) with `written` the path written; nothing, and no file, when `make`
// makes nothing. Throws what `make` throws, or TScriptError "Cannot create file ...".
std::optional<TScriptOutput>
MakeIntoNewFile(TRequest request,
                const std::function<std::optional<TScriptOutput>(const TRequest&)>& make,
                std::string& written);

// A piece of an item: a literal's length is known without counting.
template <std::size_t N> constexpr std::string_view LinePiece(const char (&literal)[N]) {
    return {literal, N - 1};
}
inline std::string_view LinePiece(std::string_view piece) {
    return piece;
}

template <class... Pieces> void TLineList::AddJoined(const Pieces&... pieces) {
    const std::string_view views[] = {LinePiece(pieces)...};
    std::size_t size = 2;
    for (const std::string_view view : views)
        size += view.size();
    char* out = BeginExactItem(size);
    for (const std::string_view view : views) {
        std::char_traits<char>::copy(out, view.data(), view.size());
        out += view.size();
    }
    out[0] = '\r';
    out[1] = '\n';
    EndItem(out + 2);
}
