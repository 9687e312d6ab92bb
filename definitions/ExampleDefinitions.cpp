/*
 * Joins a fixed table of INI lines into one string at the first call and hands out that same
 * string from then on.
 */
#include "definitions/ExampleDefinitions.h"

#include <array>
#include <string_view>

namespace {

// The stated size must match the list: a shorter list would still compile, its missing entries
// becoming empty views and so extra blank lines at the end of the text.
constexpr std::array<std::string_view, 67> kLines = {
    "[R-Test-1:200]",
    "Xo=1650",
    "Yo=2550",
    "Xd=120",
    "Yd=100",
    "Xs=20",
    "Ys=20",
    "Xn=7",
    "Yn=9",
    "Yl=987654321",
    "LayB=AFR05T-B",
    "LayC=AFR05T-C",
    "LayH=AFR05T-H",
    "LayK=AFR05T-K",
    "LayL=AFR03",
    "LayR=AFR05T-R",
    "LayS=AFR11",
    "PrefixK=KONNEKTIONSLINJE",
    "RotC=0",
    "RotH=0",
    "RotK=0",
    "RotR=0",
    "TextB=35",
    "TextC=5",
    "TextH=0.5",
    "TextK=0.7",
    "TextR=24",
    "UCS=NE",
    "UCS-PS=KEYPLAN",
    "UCS-PS-Skala=0.1",
    "BlockKeyplanNr=S-KEYPLAN-NR",
    "BlockStamp=S-STAMP-A3-NR",
    "BlockStampX=354",
    "BlockStampY=3.5",
    "DwgPrefix=R0-11-",
    "DwgSuffix=(A3)",
    "NrUrval=R34,R35,R36,R44,R45,R46",
    "",
    "",
    "[S-Test-1:500]",
    "Xo=1650",
    "Yo=2550",
    "Xd=300",
    "Yd=250",
    "Xs=50",
    "Ys=50",
    "Xn=3",
    "Yn=4",
    "Yl=4321",
    "LayB=AFS05T-B",
    "LayC=AFS05T-C",
    "LayH=AFS05T-H",
    "LayK=AFS05T-K",
    "LayL=AFS03",
    "LayR=AFS05T-R",
    "LayS=AFS11",
    "PrefixK=KONNEKTIONSLINJE",
    "RotC=0",
    "RotH=0",
    "RotK=0",
    "RotR=0",
    "SkalaS=2.5",
    "TextB=87.5",
    "TextC=12.5",
    "TextH=1.25",
    "TextK=1.75",
    "TextR=60",
};

} // namespace

const std::string& ExampleDefinitions() {
    // Built once, in the first call; the reference stays valid until static objects are destroyed
    // at exit.
    static const std::string text = [] {
        std::string joined;
        for (std::string_view line : kLines) {
            joined += line;
            // An empty entry still gets its line end, so the two before the second section become
            // two blank lines.
            joined += "\r\n";
        }
        return joined;
    }();
    return text;
}
