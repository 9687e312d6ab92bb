// The label questions of the definition check, answered from the axes' parts, against the
// labels themselves: every cell's label made and kept.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "definitions/CellLabel.h"
#include "definitions/IniFile.h"
#include "definitions/SheetDefinition.h"
#include "scripts/CellLabelSearch.h"

namespace {

// The Thue-Morse sequence of 1,024 letters, or its complement: two texts whose polynomial
// hashes modulo 2^64 agree for every odd base, though the texts differ.
std::string ThueMorse(bool complement) {
    std::string text(1, complement ? 'b' : 'a');
    while (text.size() < 1024) {
        std::string flipped = text;
        for (char& c : flipped)
            c = c == 'a' ? 'b' : 'a';
        text += flipped;
    }
    return text;
}

TEST(CellLabelSearch, AgreesWithEveryLabelMade) {
    const std::string a = ThueMorse(false), b = ThueMorse(true);
    const std::string sections[] = {
        // Cells 0,0 and 1,1 have labels of one hash and no two cells one label.
        "Xn=2\nYn=2\nXl=" + a.substr(0, 512) + "," + b.substr(0, 512) + "\nYl=" + a.substr(512) +
            "," + b.substr(512) + "\n",
        "Xn=35\nYn=35\n",                     // numbers: 1 + 11 and 11 + 1 give "T111"
        "Xn=35\nYn=36\nLabels=YX\n",          // the same the other way round
        "Xn=12\nYn=12\n",                     // one character a part
        "Xn=2\nXl=AA\n",                      // one part twice
        "Xn=3\nYn=2\nXl=1,12\nYl=21,1\n",     // 1 + 21 and 12 + 1, after 1 + 1
        "Xn=4\nYn=3\nXl=A,,B\nYl=x,y,z\n",    // an empty item: its number
        "Xn=6\nYn=2\nXl=5,3\n",               // listed parts equal to numbers after them
        "Xn=5\nYn=4\nXl=ABC\n",               // too few: the default sequence
        "Xn=30\nYn=4\nXl=ab,cd,ef\nYl=1,2\n", // nothing shared
        "Xn=3\nYn=25\nPrefixC=\nLabels=YX\nXl=0,00,1\n",
        "Xn=13\nYn=3\nPrefixC=1\nYl=,2,\n",
        "Xn=1\nYn=1\n",
    };
    for (const std::string& keys : sections) {
        SCOPED_TRACE(keys.substr(0, 60));
        TSheetDefinition def;
        LoadSheetDefinition(def, "T", TIniFile::FromText("[T]\n" + keys), '.');
        std::set<std::string> labels;
        std::optional<std::string> shared;
        ForEachCellLabel(def, def.PrefixC, def.Xn, def.Yn,
                         [&](std::int64_t, std::int64_t, std::string_view label) {
                             if (!labels.emplace(label).second && !shared) shared = label;
                         });
        EXPECT_EQ(FirstSharedLabel(def), shared);

        // Every label, and texts near them.
        std::vector<std::string> probes = {"",     "T",    "T0",  "T01",
                                           "T00",  "T1",   "T1x", "T99",
                                           "T100", "T131", "T14", "T1100000000000000000000",
                                           "1",    "111"};
        for (const std::string& label : labels)
            for (const std::string& probe :
                 {label, label + "1", label + "0", label.substr(0, label.size() - 1),
                  label.substr(1), "0" + label})
                probes.push_back(probe);
        const TCellLabelLookup lookup(def);
        for (const std::string& probe : probes)
            EXPECT_EQ(lookup.IsLabel(probe), labels.count(probe) != 0) << probe;
    }
}

} // namespace
