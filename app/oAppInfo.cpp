// The program's version strings, read once at start-up into the global AppInfo.
#include "app/oAppInfo.h"

#include <utility>

#include "app/ProgramFacts.h"
#include "app/VersionInfo.h"
#include "base/ProgramIdentity.h"

std::unique_ptr<TAppInfo> AppInfo;

TAppInfo::TAppInfo() : langId("0409") {}

void TAppInfo::ReadVersionStrings() {
    std::string block;
    if (!LoadVersionInfo(exeName, block))
        return; // no version information: the strings keep their values

    const std::pair<const char*, std::string*> keys[] = {
        {"CompanyName", &companyName_},           {"FileDescription", &fileDescription_},
        {"FileVersion", &fileVersion_},           {"InternalName", &internalName_},
        {"LegalCopyright", &legalCopyright_},     {"LegalTradeMarks", &legalTradeMarks_},
        {"OriginalFilename", &originalFilename_}, {"ProductName", &productName_},
        {"ProductVersion", &productVersion_},     {"Comments", &comments_}};
    // The code page part is always 1252, whatever the language.
    const std::string table = "StringFileInfo\\" + langId + "04E4\\";
    for (const auto& [key, field] : keys) {
        std::string value;
        if (!QueryVersionValue(block, table + key, value)) value.clear();
        // Up to the first NUL, as a C string would end.
        *field = value.substr(0, value.find('\0'));
    }
}

void InitAppInfo() {
    AppInfo = std::make_unique<TAppInfo>();
    AppInfo->langId = MORVELIN_VERSION_LANGUAGE;
    AppInfo->exeName = ProgramFile();
    AppInfo->ReadVersionStrings();
}

void ReleaseAppInfo() {
    AppInfo.reset();
}
