#include "definitions/DefinitionText.h"

#include <utility>

#include "app/uLib/Cp1252.h"
#include "app/uLib/Platform.h"

namespace {

constexpr std::string_view Utf16LeMark = "\xFF\xFE";
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
static_assert(MaxDefinitionFileBytes == 16'777'216, "the too-large message names the limit");

// Decodes within the buffer: a file near the limit needs no second copy.
void DecodeInPlace(std::string& text) {
    if (text.starts_with(Utf16LeMark)) {
        text.erase(0, Utf16LeMark.size());
        Utf16LeToCp1252InPlace(text);
    } else if (text.starts_with(Utf8Mark)) {
        text.erase(0, Utf8Mark.size());
        Utf8ToCp1252InPlace(text);
    } else if (IsUtf8WithMultiByteCharacter(text)) {
        Utf8ToCp1252InPlace(text);
    }
}

} // namespace

TDefinitionRead ReadDefinitionFile(std::string_view nativePath, std::string& cp1252Text,
                                   std::string& reason) {
    std::string bytes;
    switch (ReadRegularFile(nativePath, MaxDefinitionFileBytes, bytes, reason)) {
    case TFileRead::Ok:
        DecodeInPlace(bytes);
        cp1252Text = std::move(bytes);
        return TDefinitionRead::Ok;
    case TFileRead::Missing:
        return TDefinitionRead::Missing;
    case TFileRead::Folder:
        reason = "It is a folder, not a file";
        break;
    case TFileRead::NotRegular:
        reason = "It is not a regular file but a device, a pipe or a socket";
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
