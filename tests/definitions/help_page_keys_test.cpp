// The help page's key table names exactly the keys of the list of definition keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "definitions/DefinitionKeys.h"

namespace {

// Comparing sets fails both for a key the page leaves out and for one it names in excess; a key
// documented twice goes unnoticed.
TEST(HelpPage, KeyTableNamesEveryDefinitionKey) {
    const auto path =
        std::filesystem::path(MORVELIN_GOLDEN_DIR) / ".." / ".." / "docs" / "help.html";
    std::ifstream in(path, std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened also ends up here, as an empty page.
    ASSERT_FALSE(page.empty()) << path;
    const std::string start = "<tr><th>Key</th>";
    const std::size_t table = page.find(start);
    ASSERT_NE(table, std::string::npos);
    const std::size_t end = page.find("</table>", table);
    std::set<std::string> documented;
    // The search returns npos after the last row, which is never below `end`, so the loop stops.
    for (std::size_t row = page.find("<tr><td><code>", table); row < end;
         row = page.find("<tr><td><code>", row + 1)) {
        // 14 is the length of "<tr><td><code>".
        const std::size_t first = row + 14;
        const std::string cell = page.substr(first, page.find("</code>", first) - first);
        // One cell may name several keys: "a, b" gives "a", then "b" from offset 3.
        for (std::size_t from = 0; from <= cell.size();) {
            const std::size_t comma = std::min(cell.find(", ", from), cell.size());
            documented.insert(cell.substr(from, comma - from));
            from = comma + 2;
        }
    }
    const std::set<std::string> keys(DefinitionKeyNames().begin(), DefinitionKeyNames().end());
    EXPECT_EQ(documented, keys);
}

} // namespace
