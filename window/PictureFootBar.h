// The picture window's foot bar: its parts and their order, the same in both front ends.
#pragma once

#include <array>
#include <string>

#include "window/PictureView.h"

// Left to right: where the pointer is and the cell under it, read together, then the
// findings, which take the room left and are cut to it (told whole on hovering).
enum class TFootPart { Pointer, Cell, Findings };
inline constexpr std::array<TFootPart, 3> FootBarParts = {TFootPart::Pointer, TFootPart::Cell,
                                                          TFootPart::Findings};

inline const std::string& FootPartText(const TFootText& text, TFootPart part) {
    switch (part) {
    case TFootPart::Pointer:
        return text.pointer;
    case TFootPart::Cell:
        return text.cell;
    case TFootPart::Findings:
        break;
    }
    return text.findings;
}

// The parts in one line, for a foot bar of a single text: the ones not empty, in order.
inline std::string FootBarLine(const TFootText& text) {
    std::string line;
    for (const TFootPart part : FootBarParts) {
        const std::string& shown = FootPartText(text, part);
        if (shown.empty()) continue;
        if (!line.empty()) line += "    ";
        line += shown;
    }
    return line;
}
