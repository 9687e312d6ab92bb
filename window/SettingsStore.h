// The per-user settings kept between runs, as the window model sees them: a store of
// named integer and text values (the registry key on Windows). The model opens it,
// reads or writes the values of SettingsTable() in order, and closes it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class TSettingsStore {
public:
    virtual ~TSettingsStore() = default;
    // Opens the store for reading and writing, creating it when it is missing (so the
    // first run leaves an empty store). False when it can be neither opened nor created.
    virtual bool Open() = 0;
    // The value; nothing when it is absent or stored as another type.
    virtual std::optional<std::int32_t> ReadInteger(std::string_view name) = 0;
    virtual std::optional<std::string> ReadText(std::string_view name) = 0; // Windows-1252
    // Writes one value at once; false when it cannot be written.
    virtual bool WriteInteger(std::string_view name, std::int32_t value) = 0;
    virtual bool WriteText(std::string_view name, std::string_view value) = 0;
    // A native path kept as a text. By default as the Windows-1252 text (ANSI, the
    // system's form on Windows); a store that keeps Unicode keeps every character.
    virtual std::optional<std::string> ReadPath(std::string_view name);
    virtual bool WritePath(std::string_view name, std::string_view nativePath);
    virtual void Close() = 0;
};

enum class TSettingType { Integer, Text };
// What a value holds; the table below gives the name it is stored under.
enum class TSetting {
    WindowTop,
    WindowLeft,
    Section,
    Folder,
    PictureLeft,
    PictureTop,
    PictureWidth,
    PictureHeight,
};

struct TSettingEntry {
    TSetting setting;
    std::string_view name;
    TSettingType type;
};

// The values in the order they are read and written: "WinTop" and "WinLeft" (integers,
// the window's outer top and left edge), "Use" (the section box's text), "Root" (the
// folder box's text, a path), then the picture window's place: "PictureLeft",
// "PictureTop" (its outer edge), "PictureWidth" and "PictureHeight" (its inside).
std::span<const TSettingEntry> SettingsTable();

// The store's location: organisation TWindowEnvironment::settingsOrganization ("Norvalde",
// the company of the program's facts), application ProgramName; the registry key
// HKEY_CURRENT_USER\Software\Norvalde\<ProgramName> on Windows.
