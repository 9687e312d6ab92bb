// Shared helpers of the script tests: golden files, errors, and line access to produced
// texts; the temporary folder and the example request come from tests/support.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/IniFile.h"
#include "scripts/OutputFrame.h"
#include "tests/support/ExampleRequest.h"
#include "tests/support/TempFolder.h"

namespace script_test {

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Golden(const std::string& name) {
    return ReadBytes(std::filesystem::path(MORVELIN_GOLDEN_DIR) / name);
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
