/*
 * Keeps a constant table giving each setting its identifier, stored name and value type, and hands
 * it out as a read-only span.
 */
#include "app/mainwindow/SettingsStore.h"

#include <array>

namespace {

constexpr std::array<TSettingEntry, 4> kSettings = {{
    {TSetting::WinTop, "WinTop", TSettingType::Integer},
    {TSetting::WinLeft, "WinLeft", TSettingType::Integer},
    {TSetting::Use, "Use", TSettingType::Text},
    {TSetting::Root, "Root", TSettingType::Text},
}};

} // namespace

std::span<const TSettingEntry> SettingsTable() {
    return kSettings;
}
