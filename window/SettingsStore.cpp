/*
 * Holds the table of stored values and the default path handling, which converts paths on top of
 * ReadText and WriteText.
 */
#include "window/SettingsStore.h"

#include "base/Paths.h"

#include <array>

namespace {

// The size must match the rows: with too few, the rest would be entries with empty names.
constexpr std::array<TSettingEntry, 8> kSettings = {{
    {TSetting::WindowTop, "WinTop", TSettingType::Integer},
    {TSetting::WindowLeft, "WinLeft", TSettingType::Integer},
    {TSetting::Section, "Use", TSettingType::Text},
    {TSetting::Folder, "Root", TSettingType::Text},
    {TSetting::PictureLeft, "PictureLeft", TSettingType::Integer},
    {TSetting::PictureTop, "PictureTop", TSettingType::Integer},
    {TSetting::PictureWidth, "PictureWidth", TSettingType::Integer},
    {TSetting::PictureHeight, "PictureHeight", TSettingType::Integer},
}};

} // namespace

std::span<const TSettingEntry> SettingsTable() {
    return kSettings;
}

std::optional<std::string> TSettingsStore::ReadPath(std::string_view name) {
    std::optional<std::string> text = ReadText(name);
    // An absent value stays absent rather than becoming an empty path.
    if (text) text = NativePath(*text);
    return text;
}

bool TSettingsStore::WritePath(std::string_view name, std::string_view nativePath) {
    return WriteText(name, Cp1252Path(nativePath));
}
