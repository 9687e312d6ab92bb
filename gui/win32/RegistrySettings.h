// The settings in the registry: the key Software\Norvalde\<ProgramName> under
// HKEY_CURRENT_USER, integers as REG_DWORD and texts as REG_SZ (UTF-16, so the
// characters stay right whatever the system's ANSI code page). A value stored as
// another type counts as absent.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <optional>
#include <string>

#include "window/SettingsStore.h"

class TRegistrySettings final : public TSettingsStore {
public:
    // The key `subKey` (Windows-1252) under `root`; tests pass a temporary root.
    TRegistrySettings(HKEY root, std::string subKey);
    ~TRegistrySettings() override;
    TRegistrySettings(const TRegistrySettings&) = delete;
    TRegistrySettings& operator=(const TRegistrySettings&) = delete;

    bool Open() override;
    std::optional<std::int32_t> ReadInteger(std::string_view name) override;
    std::optional<std::string> ReadText(std::string_view name) override;
    bool WriteInteger(std::string_view name, std::int32_t value) override;
    bool WriteText(std::string_view name, std::string_view value) override;
    // Paths as UTF-16 texts, every character kept; a Windows-1252 text stored by an
    // earlier version reads back as the same path.
    std::optional<std::string> ReadPath(std::string_view name) override;
    bool WritePath(std::string_view name, std::string_view nativePath) override;
    void Close() override;

private:
    std::optional<std::wstring> ReadWide(std::string_view name);
    bool WriteWide(std::string_view name, const std::wstring& text);

    HKEY root_;
    std::string subKey_;
    HKEY key_ = nullptr;
};

// The running program's store: HKEY_CURRENT_USER\Software\<organization>\<ProgramName>.
std::string ProgramSettingsKey(std::string_view organization);
