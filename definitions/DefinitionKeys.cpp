#include "definitions/DefinitionKeys.h"

namespace {

constexpr std::string_view kKeys[] = {
    "Default",     "Xo",          "Yo",        "Xd",           "Yd",
    "Xs",          "Ys",          "Xn",        "Yn",           "Xl",
    "Yl",          "Labels",      "LayL",      "LayC",         "TextC",
    "Rot",         "RotC",        "Prefix",    "PrefixC",      "LayB",
    "TextB",       "LayK",        "TextK",     "RotK",         "PrefixK",
    "DecK",        "DivK",        "LayH",      "TextH",        "RotH",
    "PrefixH",     "LayR",        "TextR",     "RotR",         "RotS",
    "LayS",        "SkalaS",      "PrefixSX",  "PrefixSY",     "LayT",
    "SkalaT",      "DecS",        "DivS",      "UCS",          "UCS-PS",
    "UCS-PS-Skala", "BlockKeyplanNr", "BlockStamp", "BlockStampX", "BlockStampY",
    "DwgPrefix",   "DwgSuffix",   "DwgFormat", "NrPrefix",     "NrSuffix",
    "NrFormat",    "NrUrval",     "KK",        "KKLB",         "KKLT",
    "KKRB",        "KKRT",
};

} // namespace

std::span<const std::string_view> DefinitionKeyNames() {
    return kKeys;
}
