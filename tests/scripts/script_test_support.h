// Shared helpers of the script tests: a temporary folder with a definition file, the
// fixed request of the worked examples, and line access to produced texts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/IniFile.h"
#include "scripts/OutputFrame.h"

namespace script_test {

// A folder of its own under the system's temporary folder, removed at the end.
class TTempFolder {
public:
    TTempFolder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("morvelin-scripts-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder as typed in the folder box: with its trailing separator.
    std::string FolderText() const { return path_.string() + "/"; }
    std::string Write(const std::string& name, std::string_view bytes) const {
        const std::filesystem::path file = path_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Golden(const std::string& name) {
    return ReadBytes(std::filesystem::path(MORVELIN_GOLDEN_DIR) / name);
}

// The request of the worked examples: 14 March 2008, 09:05:07, user "drafter".
inline TRequest ExampleRequest(std::string section, std::string definitionFile,
                               std::string folder = "c:\\temp\\") {
    TRequest request;
    request.section = std::move(section);
    request.folder = std::move(folder);
    request.definitions = std::make_shared<const TIniFile>(definitionFile);
    request.now = TDateTime{2008, 3, 14, 9, 5, 7};
    request.userName = "drafter";
    request.fileDescription = "AutoCAD script producer";
    request.fileVersion = "0.14.0.10";
    request.dateTimeFormat = TDateTimeFormat{"yyyy-MM-dd", "HH:mm:ss"};
    request.decimalSeparator = '.';
    return request;
}

// The message of the TScriptError that `call` throws; a test failure when it throws none.
template <typename TCall> std::string ScriptErrorOf(TCall&& call, const std::string& what = "") {
    try {
        call();
    } catch (const TScriptError& error) {
        return error.what();
    }
    ADD_FAILURE() << "no error for " << what;
    return {};
}

// The lines of a produced text, split at CR LF; the text must end with CR LF.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    EXPECT_TRUE(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        << "the text does not end with CR LF";
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

} // namespace script_test
