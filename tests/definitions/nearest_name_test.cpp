// The nearest names: a table of names asked and candidates with the suggestions they must
// give, and the bounds that keep a search over huge names quick.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "definitions/NearestName.h"

namespace {

using TNames = std::vector<std::string>;

TNames Nearest(std::string_view name, const std::vector<std::string_view>& candidates,
               std::size_t most = 3) {
    return NearestNames(name, candidates, most);
}

TEST(NearestNames, Table) {
    const struct {
        const char* name;
        std::string asked;
        std::vector<std::string_view> candidates;
        TNames expected;
    } cases[] = {
        {"a letter missing, case aside",
         "kv-nor-1:500",
         {"Kv-Norr-1:500", "Kv-Syd-1:500", "R-Test-1:200"},
         {"Kv-Norr-1:500"}},
        {"the name itself is no suggestion", "KV-NORR-1:500", {"Kv-Norr-1:500"}, {}},
        {"a short name allows one slip", "Q", {"R-Test-1:200", "QQ", "AB"}, {"QQ"}},
        {"too far for a slip", "Xq", {"Yd", "LayL"}, {}},
        {"the Windows-1252 pairs fold",
         "\x9A"
         "Y",
         {"\x8A"
          "X"},
         {"\x8A"
          "X"}},
        {"a name in the other case of \x9F is the name itself",
         "\xFF"
         "a",
         {"\x9F"
          "A"},
         {}},
        {"only the nearest", "Layl2", {"LayL", "LayX", "Lay"}, {"LayL"}},
        {"equally near ones in the candidates' order",
         "Xm",
         {"Yn", "Xn", "Xo", "Xd"},
         {"Xn", "Xo", "Xd"}},
        {"a repeated name once", "abcd9", {"ABCD1", "abcd1", "abcd2"}, {"ABCD1", "abcd2"}},
        {"insertions at either end", "abcdef", {"xxabcdef", "abcdefyy"}, {"xxabcdef", "abcdefyy"}},
        {"three steps at most",
         "abcdefghijkl",
         {"abcdefghijklmnop", "abcdefghijklmno"},
         {"abcdefghijklmno"}},
        {"two neighbours swapped are one slip", "gird", {"grid", "cross", "save"}, {"grid"}},
        {"a swap at the end", "Xnr", {"Xrn", "Xn"}, {"Xrn", "Xn"}},
        {"a swap is no free pass for letters apart", "abcd", {"dbca"}, {}},
        {"nothing asked of nothing", "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Nearest(c.asked, c.candidates), c.expected);
    }
    EXPECT_EQ(Nearest("Xm", {"Yn", "Xn", "Xo", "Xd"}, 1), TNames{"Xn"});
}

TEST(NearestNames, HugeNamesAreComparedWithinBounds) {
    // A 20 KB name asked against a 2 MB one is not compared at all; against names of its
    // own length only the cells near the diagonal are worked out.
    const std::string huge(2'000'000, 'A');
    std::string asked(20'000, 'A');
    std::string slip = asked;
    slip[100] = 'B';
    slip.pop_back();
    EXPECT_EQ(Nearest(asked, {huge, slip}), TNames{slip});

    // The work is capped: candidates that agree with the name until their last letters
    // use it up, and one compared after that is not found.
    const std::string name(100'000, 'n');
    std::string almost = name;
    almost.replace(almost.size() - 4, 4, "xxxx");
    std::vector<std::string_view> candidates(MaxNearestNameWork / (7 * name.size()) + 1, almost);
    std::string near = name;
    near.back() = 'm';
    candidates.push_back(near);
    EXPECT_EQ(Nearest(name, candidates), TNames{});
    candidates.erase(candidates.begin(), candidates.end() - 1);
    EXPECT_EQ(Nearest(name, candidates), TNames{near});
}

} // namespace
