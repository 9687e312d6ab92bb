// The definitions of the benchmarks: the sample section R-Test-1:200 as section "Big",
// with its grid enlarged to `cells` x `cells` of `size` and a cross every `spacing`.
#pragma once

#include <string>

inline std::string BigSection(int cells, int size, int spacing) {
    return "[Big]\r\nXo=1650\r\nYo=2550\r\nXd=" + std::to_string(size) +
           "\r\nYd=" + std::to_string(size) + "\r\nXs=" + std::to_string(spacing) +
           "\r\nYs=" + std::to_string(spacing) + "\r\nXn=" + std::to_string(cells) +
           "\r\nYn=" + std::to_string(cells) +
           "\r\nLayB=AFR05T-B\r\nLayC=AFR05T-C\r\nLayH=AFR05T-H\r\nLayK=AFR05T-K\r\n"
           "LayL=AFR03\r\nLayR=AFR05T-R\r\nLayS=AFR11\r\nPrefixK=KONNEKTIONSLINJE\r\n"
           "TextB=35\r\nTextC=5\r\nTextH=0.5\r\nTextK=0.7\r\nTextR=24\r\n";
}
