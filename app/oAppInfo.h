// The program's version strings, read from its own file.
#pragma once

#include <memory>
#include <string>

class TAppInfo {
public:
    TAppInfo(); // langId "0409", every other text empty

    // Fills the ten version strings from the version table of `exeName` named
    // langId + "04E4". Missing table, key or file: empty strings. Never fails visibly.
    void ReadVersionStrings();

    std::string langId;
    std::string exeName;

    const std::string& companyName() const { return companyName_; }
    const std::string& fileDescription() const { return fileDescription_; }
    const std::string& fileVersion() const { return fileVersion_; }
    const std::string& internalName() const { return internalName_; }
    const std::string& legalCopyright() const { return legalCopyright_; }
    const std::string& legalTradeMarks() const { return legalTradeMarks_; }
    const std::string& originalFilename() const { return originalFilename_; }
    const std::string& productName() const { return productName_; }
    const std::string& productVersion() const { return productVersion_; }
    const std::string& comments() const { return comments_; }

private:
    std::string companyName_, fileDescription_, fileVersion_, internalName_, legalCopyright_,
        legalTradeMarks_, originalFilename_, productName_, productVersion_, comments_;
};

// The one instance, created by InitAppInfo() after InitProgramIdentity().
extern std::unique_ptr<TAppInfo> AppInfo;
void InitAppInfo();    // langId "041D" (the facts' language), exeName = ProgramFile(),
                       // ReadVersionStrings()
void ReleaseAppInfo(); // shutdown
