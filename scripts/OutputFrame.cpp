#include "scripts/OutputFrame.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/Conversions.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/TextFilter.h"

namespace {

void AppendTwoDigits(std::string& text, int value) {
    // Year modulo 100 and the clock fields are 0..99; anything else is folded so that the
    // stamp always keeps its twelve digits.
    value %= 100;
    if (value < 0) value += 100;
    text += static_cast<char>('0' + value / 10);
    text += static_cast<char>('0' + value % 10);
}

// The user cannot change these texts, so a control character in them is shown, not
// refused.
std::string WithoutControlCharacters(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32) c = '?';
    return text;
}

} // namespace

void TLineList::Add(std::string_view item) {
    char* out = BeginExactItem(item.size() + 2);
    std::char_traits<char>::copy(out, item.data(), item.size());
    out += item.size();
    out[0] = '\r';
    out[1] = '\n';
    EndItem(out + 2);
}

void TLineList::AddPiece(std::string_view piece) {
    char* out = BeginExactItem(piece.size());
    std::char_traits<char>::copy(out, piece.data(), piece.size());
    EndItem(out + piece.size());
}

void TLineList::EndItem() {
    AddPiece("\r\n");
}

void TLineList::RefuseTooLarge() {
    throw TScriptError(OutputTooLargeBytesMessage());
}

void TLineList::MakeRoom(std::size_t most) {
    // No item is larger than the whole; EndItem sees whether this one fits.
    if (most > MaxOutputBytes) RefuseTooLarge();
    if (sink_) {
        if (used_ > 0 && used_ + most > OutputBlockBytes) Flush();
        // The room is filled here, not item by item. It doubles up to a block, so that a
        // small output asks for little memory.
        const std::size_t grown =
            std::min(std::max<std::size_t>(2 * text_.size(), 4096), OutputBlockBytes);
        text_.resize(std::max({used_ + most, grown, text_.size()}));
    } else {
        // A block more at a time, but not past the room reserved unless the item needs it:
        // the string doubles its capacity when it must move, and the room beyond the text is
        // never more than a block and an item.
        text_.resize(std::max(used_ + most, std::min(used_ + OutputBlockBytes, text_.capacity())));
    }
}

void TLineList::Flush() {
    sink_->Write(std::string_view(text_.data(), used_));
    written_ += used_;
    allowed_ -= used_;
    used_ = 0;
}

const std::string& TLineList::Text() const {
    text_.resize(used_);
    return text_;
}

std::string TLineList::TakeText() {
    if (sink_) {
        Flush();
        return {};
    }
    text_.resize(used_);
    used_ = 0;
    return std::exchange(text_, std::string());
}

void TLineList::Reserve(std::uint64_t bytes) {
    // A block with a sink: an item larger than that only grows the block once.
    const std::uint64_t most = sink_ ? OutputBlockBytes + 4096 : MaxOutputBytes;
    text_.reserve(static_cast<std::size_t>(std::min(bytes, most)));
}

TLinePieces& TLinePieces::operator<<(std::string_view text) {
    Open();
    bytes_ += text;
    return *this;
}

TLinePieces& TLinePieces::Number(std::int8_t decimals, std::int8_t minDecimals, double value) {
    char text[MaxTrimmedFloatChars];
    return *this << std::string_view(text, FloatToTrimmedChars(text, decimals, minDecimals, value));
}

void TLinePieces::Open() {
    // Drops the room that End left behind the last piece.
    if (padded_) bytes_.resize(starts_.back());
    padded_ = false;
}

void TLinePieces::End() {
    Open();
    if (bytes_.size() > MaxOutputBytes) throw TScriptError(OutputTooLargeBytesMessage());
    longest_ = std::max(longest_, bytes_.size() - starts_.back());
    starts_.push_back(bytes_.size());
    bytes_.append(PieceSlack, '\0');
    padded_ = true;
}

std::string PlacedPath(const TRequest& request, const std::string& wanted) {
    return request.sink ? request.sink->Place(wanted) : wanted;
}

std::string OutputTooLargeMessage(std::uint64_t lines) {
    const std::string count =
        lines == SaturatedCount ? "more than " + std::to_string(lines - 1) : std::to_string(lines);
    return "Output too large: " + count + " lines; the limit is " + std::to_string(MaxOutputLines) +
           " lines.";
}

std::string OutputTooLargeBytesMessage() {
    return "Output too large: more than " + std::to_string(MaxOutputBytes) +
           " bytes; nothing was written.";
}

std::string TooManyCellsMessage(std::uint64_t cells) {
    const std::string count =
        cells == SaturatedCount ? "more than " + std::to_string(cells - 1) : std::to_string(cells);
    return "Output too large: " + count + " cells; the limit is " + std::to_string(MaxOutputLines) +
           " cells.";
}

void CheckLineCount(std::uint64_t lines) {
    if (lines > MaxOutputLines) throw TScriptError(OutputTooLargeMessage(lines));
}

std::uint64_t LineLimit(const std::optional<TRequest::TLineLimit>& limit) {
    return limit ? std::min(limit->lines, MaxOutputLines) : MaxOutputLines;
}

void CheckLineCount(std::uint64_t lines, const std::optional<TRequest::TLineLimit>& limit) {
    if (limit && lines > limit->lines)
        throw TScriptError(limit->message ? limit->message(lines) : OutputTooLargeMessage(lines));
    CheckLineCount(lines);
}

std::string TimeStamp(const TDateTime& at) {
    std::string stamp;
    AppendTwoDigits(stamp, at.year);
    AppendTwoDigits(stamp, at.month);
    AppendTwoDigits(stamp, at.day);
    AppendTwoDigits(stamp, at.hour);
    AppendTwoDigits(stamp, at.minute);
    AppendTwoDigits(stamp, at.second);
    return stamp;
}

std::string ControlCharacterMessage(std::string_view what, std::string_view text,
                                    std::string_view harm) {
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32)
            return std::string(what) + " holds a control character (code " + std::to_string(code) +
                   "), which " + std::string(harm) + "; it is refused.";
    }
    return {};
}

std::string ScriptFileName(std::string_view folder, std::string_view section,
                           std::string_view kindWord, std::string_view extension,
                           const TDateTime& at) {
    for (const auto& [what, text] :
         {std::pair{"The section name", section}, std::pair{"The output folder", folder}})
        if (std::string message = ControlCharacterMessage(what, text); !message.empty())
            throw TScriptError(message);
    std::string path(folder);
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += PathSeparator();
    path += FilterChars(section, FileNameChars());
    path += kindWord;
    path += TimeStamp(at);
    path += extension;
    return path;
}

void AddVersionAndUserLines(TLineList& list, const TRequest& request) {
    list.AddJoined("; ", request.fileDescription, " v", request.fileVersion);
    list.AddJoined("; ",
                   WithoutControlCharacters(DateTimeText(request.now, request.dateTimeFormat)),
                   " / ", WithoutControlCharacters(request.userName));
}

void AddPathLine(TLineList& list, TScriptOutput& output, std::string_view lead) {
    const std::string pathLine = Cp1252Path(output.path);
    output.pathAt = list.Size() + lead.size();
    output.pathLineExact = NativePath(pathLine) == output.path;
    list.AddJoined(lead, pathLine);
}

std::string InexactPathLineMessage(std::string_view pathLine) {
    return "The header names the file \"" + std::string(pathLine) +
           "\": its path holds characters that Windows-1252 lacks, written there as \"?\".";
}

namespace {

std::string FileMessage(std::string_view verb, std::string_view path, std::string_view reason) {
    std::string message = "Cannot ";
    message += verb;
    message += " file \"";
    message += path;
    message += "\". ";
    message += reason;
    return message;
}

} // namespace

std::string CannotCreateFileMessage(std::string_view path, std::string_view reason) {
    return FileMessage("create", path, reason);
}

std::string CannotOpenFileMessage(std::string_view path, std::string_view reason) {
    return FileMessage("open", path, reason);
}

std::string WithFullStop(std::string_view message) {
    std::string result(message);
    if (!result.empty() && static_cast<unsigned char>(result.back()) > '.') result += '.';
    return result;
}

namespace {

// The path with "-n" before the extension of its file name.
std::string NumberedPath(std::string_view path, unsigned n) {
    const std::size_t nameStart = path.find_last_of("/\\") + 1; // 0 without a folder
    std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot < nameStart) dot = path.size();
    std::string numbered(path.substr(0, dot));
    numbered += '-';
    numbered += std::to_string(n);
    numbered += path.substr(dot);
    return numbered;
}

} // namespace

std::string TNewFileSink::Place(const std::string& wanted) {
    for (counter_ = 1;; ++counter_) {
        path_ = counter_ == 1 ? wanted : NumberedPath(wanted, counter_);
        if (counter_ >= MaxNameCounter || !PathTaken(path_)) break;
    }
    file_ = std::make_unique<TNewFileWriter>(path_);
    return path_;
}

namespace {

[[noreturn]] void CannotCreate(const std::string& nativePath, const std::string& reason) {
    // The message names the full path, also when the folder text was relative.
    throw TScriptError(CannotCreateFileMessage(Cp1252Path(ExpandPath(nativePath)), reason));
}

} // namespace

void TNewFileSink::Write(std::string_view bytes) {
    if (!file_) throw std::logic_error("TNewFileSink written before Place");
    std::string reason;
    if (!file_->Write(bytes, reason)) CannotCreate(path_, reason);
}

bool TNewFileSink::Commit() {
    if (!file_) throw std::logic_error("TNewFileSink committed before Place");
    std::string reason;
    const TNewFile result = file_->Commit(reason);
    if (result == TNewFile::Written) return true;
    if (result == TNewFile::NameTaken && counter_ < MaxNameCounter) return false;
    CannotCreate(path_, reason);
}

std::optional<TScriptOutput>
MakeIntoNewFile(TRequest request,
                const std::function<std::optional<TScriptOutput>(const TRequest&)>& make,
                std::string& written) {
    for (;;) {
        TNewFileSink sink;
        request.sink = &sink;
        std::optional<TScriptOutput> output = make(request);
        if (!output) return std::nullopt;
        if (sink.Commit()) {
            written = sink.Path();
            return output;
        }
    }
}

std::string WriteOutput(const TScriptOutput& output,
                        const std::function<void(const std::string& text)>& show) {
    std::string renamed; // the text that names another path than the generator's
    const std::string pathLine = Cp1252Path(output.path);
    for (unsigned n = 1;; ++n) {
        const std::string nativePath = n == 1 ? output.path : NumberedPath(output.path, n);
        // Look before writing, so that the text is made and shown once in the usual case;
        // the write itself still refuses a name taken since.
        if (n < MaxNameCounter && PathTaken(nativePath)) continue;
        const std::string* text = &output.text;
        if (n > 1 && output.pathAt <= output.text.size() &&
            output.text.compare(output.pathAt, pathLine.size(), pathLine) == 0) {
            renamed = output.text;
            renamed.replace(output.pathAt, pathLine.size(), Cp1252Path(nativePath));
            text = &renamed;
        }
        if (show) show(*text);
        std::string reason;
        const TNewFile result = WriteNewFile(nativePath, *text, reason);
        if (result == TNewFile::Written) return nativePath;
        if (result == TNewFile::NameTaken && n < MaxNameCounter) continue;
        // The message names the full path, also when the folder text was relative.
        throw TScriptError(CannotCreateFileMessage(Cp1252Path(ExpandPath(nativePath)), reason));
    }
}
