#include "definitions/DefinitionText.h"

#include <utility>

#include "base/Cp1252.h"
#include "base/Files.h"

namespace {

constexpr std::string_view Utf16LeMark = "\xFF\xFE";
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
static_assert(MaxDefinitionFileBytes == 16'777'216, "the too-large message names the limit");

// A text read as Windows-1252 that yet holds UTF-8 sequences (an editor's UTF-8 with one
// Windows-1252 byte in it, say): the first line with a byte that breaks UTF-8, or 0.
// Bytes above 0x7F come in runs between ASCII bytes, which no UTF-8 sequence holds, so
// the text is UTF-8 exactly when every run is.
std::size_t FirstNonUtf8Line(std::string_view text) {
    std::size_t line = 1, brokenLine = 0;
    bool sequences = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char ch = text[i];
        if (static_cast<unsigned char>(ch) < 0x80) {
            if (ch == '\n' || (ch == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++line;
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x80)
            ++i;
        if (IsUtf8WithMultiByteCharacter(text.substr(start, i - start)))
            sequences = true;
        else if (brokenLine == 0)
            brokenLine = line;
        if (sequences && brokenLine != 0) return brokenLine;
    }
    return 0;
}

std::size_t CountMarks(std::string_view text, std::size_t step) {
    std::size_t marks = 0;
    for (std::size_t i = 0; i < text.size(); i += step)
        marks += text[i] == '?' && (step == 1 || (i + 1 < text.size() && text[i + 1] == '\0'));
    return marks;
}

// Decodes within the buffer: a file near the limit needs no second copy. The "?" marks
// counted before and after tell the characters lost.
TTextEncoding DecodeInPlace(std::string& text) {
    TTextEncoding encoding;
    std::size_t marksBefore = 0;
    if (text.starts_with(Utf16LeMark)) {
        encoding.form = TTextEncoding::TForm::Utf16Le;
        text.erase(0, Utf16LeMark.size());
        marksBefore = CountMarks(text, 2);
        Utf16LeToCp1252InPlace(text);
    } else if (text.starts_with(Utf8Mark) || IsUtf8WithMultiByteCharacter(text)) {
        encoding.form = TTextEncoding::TForm::Utf8;
        if (text.starts_with(Utf8Mark)) text.erase(0, Utf8Mark.size());
        marksBefore = CountMarks(text, 1);
        Utf8ToCp1252InPlace(text);
    } else {
        encoding.firstNonUtf8Line = FirstNonUtf8Line(text);
        return encoding;
    }
    const std::size_t marksAfter = CountMarks(text, 1);
    encoding.lostCharacters = marksAfter > marksBefore ? marksAfter - marksBefore : 0;
    return encoding;
}

} // namespace

TDefinitionRead ReadDefinitionFile(std::string_view nativePath, std::string& cp1252Text,
                                   std::string& reason, TTextEncoding* encoding) {
    std::string bytes;
    const TDefinitionRead read = ReadDefinitionBytes(nativePath, bytes, reason);
    if (read != TDefinitionRead::Ok) return read;
    const TTextEncoding found = DecodeInPlace(bytes);
    if (encoding) *encoding = found;
    cp1252Text = std::move(bytes);
    return TDefinitionRead::Ok;
}

TDefinitionRead ReadDefinitionBytes(std::string_view nativePath, std::string& bytes,
                                    std::string& reason) {
    const TFileRead found = ReadRegularFile(nativePath, MaxDefinitionFileBytes, bytes, reason);
    switch (found) {
    case TFileRead::Ok:
        return TDefinitionRead::Ok;
    case TFileRead::Missing:
        return TDefinitionRead::Missing;
    case TFileRead::Folder:
    case TFileRead::NotRegular:
        reason = NotAFileReason(found);
        break;
    case TFileRead::TooLarge:
        reason = "It is larger than 16 MiB (16,777,216 bytes), the most a definition file may "
                 "hold";
        break;
    case TFileRead::Failed:
        break;
    }
    return TDefinitionRead::Failed;
}

std::string DecodeDefinitionText(std::string_view bytes) {
    std::string text(bytes);
    DecodeInPlace(text);
    return text;
}

TTextEncoding DecodeDefinitionTextInPlace(std::string& text) {
    return DecodeInPlace(text);
}
