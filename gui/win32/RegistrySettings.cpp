/*
 * Stores integers and texts as values of one registry key, which Open creates or opens and Close
 * releases. While no key is open, reads give nothing and writes give false. Texts and paths share
 * the same wide-character reading and writing and differ only in the conversion around it.
 */
#include "gui/win32/RegistrySettings.h"

#include <utility>
#include <vector>

#include "base/Paths.h"
#include "base/ProgramIdentity.h"
#include "gui/win32/WideText.h"

TRegistrySettings::TRegistrySettings(HKEY root, std::string subKey)
    : root_(root), subKey_(std::move(subKey)) {}

TRegistrySettings::~TRegistrySettings() {
    Close();
}

bool TRegistrySettings::Open() {
    // Opening again first releases the earlier key, so its handle isn't lost.
    Close();
    const std::wstring path = Cp1252ToWide(subKey_);
    HKEY key = nullptr;
    if (RegCreateKeyExW(root_, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    // Set only on success, so key_ stays null after a failed opening.
    key_ = key;
    return true;
}

std::optional<std::int32_t> TRegistrySettings::ReadInteger(std::string_view name) {
    if (key_ == nullptr) return std::nullopt;
    DWORD type = REG_NONE;
    DWORD value = 0;
    DWORD size = sizeof value;
    const std::wstring wideName = Cp1252ToWide(name);
    // `size` goes in as the room and comes out as the length. A longer value fails the call, and a
    // shorter one is refused by the size test.
    if (RegQueryValueExW(key_, wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value),
                         &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return std::nullopt;
    // The bits are kept: -1 is stored as 0xFFFFFFFF and comes back as -1.
    return static_cast<std::int32_t>(value);
}

std::optional<std::string> TRegistrySettings::ReadText(std::string_view name) {
    const std::optional<std::wstring> text = ReadWide(name);
    return text ? std::optional<std::string>(WideToCp1252(*text)) : std::nullopt;
}

std::optional<std::string> TRegistrySettings::ReadPath(std::string_view name) {
    const std::optional<std::wstring> text = ReadWide(name);
    // Unlike ReadText, the result is in the native path encoding, which WritePath also expects.
    return text ? std::optional<std::string>(WideToNative(*text)) : std::nullopt;
}

std::optional<std::wstring> TRegistrySettings::ReadWide(std::string_view name) {
    if (key_ == nullptr) return std::nullopt;
    const std::wstring wideName = Cp1252ToWide(name);
    // Room for 64 characters at first; longer texts take another round.
    std::vector<wchar_t> data(64);
    for (;;) {
        DWORD type = REG_NONE;
        DWORD size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        const LONG status = RegQueryValueExW(key_, wideName.c_str(), nullptr, &type,
                                             reinterpret_cast<BYTE*>(data.data()), &size);
        // `size` now holds the bytes needed: 200 give 200 / 2 + 2 = 102 characters for the next
        // try.
        if (status == ERROR_MORE_DATA) {
            // The value grew between the two calls, or the first buffer was too small.
            data.resize(size / sizeof(wchar_t) + 2);
            continue;
        }
        if (status != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
        // The stored text ends at its first NUL; a value written without one ends with
        // its data (an odd last byte is not a character).
        std::wstring_view text(data.data(), size / sizeof(wchar_t));
        // Without a NUL, find gives npos and substr keeps the whole text.
        text = text.substr(0, text.find(L'\0'));
        return std::wstring(text);
    }
}

bool TRegistrySettings::WriteInteger(std::string_view name, std::int32_t value) {
    if (key_ == nullptr) return false;
    const DWORD data = static_cast<DWORD>(value);
    const std::wstring wideName = Cp1252ToWide(name);
    return RegSetValueExW(key_, wideName.c_str(), 0, REG_DWORD,
                          reinterpret_cast<const BYTE*>(&data), sizeof data) == ERROR_SUCCESS;
}

bool TRegistrySettings::WriteText(std::string_view name, std::string_view value) {
    return WriteWide(name, Cp1252ToWide(value));
}

bool TRegistrySettings::WritePath(std::string_view name, std::string_view nativePath) {
    return WriteWide(name, NativeToWide(nativePath));
}

bool TRegistrySettings::WriteWide(std::string_view name, const std::wstring& text) {
    if (key_ == nullptr) return false;
    const std::wstring wideName = Cp1252ToWide(name);
    // With its terminating NUL.
    const DWORD size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key_, wideName.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(text.c_str()), size) == ERROR_SUCCESS;
}

void TRegistrySettings::Close() {
    if (key_ != nullptr) RegCloseKey(key_);
    // Null again, so that a second Close, such as the destructor's, does nothing.
    key_ = nullptr;
}

// The result is relative to a root key and in Windows-1252, as the constructor's subKey wants it.
std::string ProgramSettingsKey(std::string_view organization) {
    return "Software\\" + std::string(organization) + "\\" + Cp1252Path(ProgramName());
}
