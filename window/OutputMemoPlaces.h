// The output memo's arithmetic that needs no toolkit: how wide its text reaches and
// which place of the text a point lands on. Both front ends draw lines of one height
// with the advances of TCharAdvances; `T` is their pixel measure.
#pragma once

#include <algorithm>
#include <cstddef>

#include "window/CharAdvances.h"
#include "window/OutputLines.h"

// The lines whose width sets the horizontal reach: measuring every line of millions
// would take seconds, and a line with fewer bytes is practically never wider.
inline constexpr std::size_t MeasuredLines = 64;

// The width the memo scrolls over: its widest line among the MeasuredLines longest, plus
// one pixel for the caret after the end.
template <typename T> T ContentWidth(const TOutputLines& lines, const TCharAdvances<T>& advances) {
    T widest = 0;
    for (std::size_t line : lines.LongestLines(MeasuredLines))
        widest = std::max<T>(widest, advances.Width(lines.Line(line)) + 1);
    return widest;
}

// The place a point lands on, `y` from the top of the first line shown (`firstLine`),
// `x` from the left edge of the text (scrolled away part included). Rows above the view
// count negative, rounded down, so a drag above it selects upwards; the place is always
// inside the text.
template <typename T>
TTextPlace PlaceAt(const TOutputLines& lines, const TCharAdvances<T>& advances,
                   std::size_t firstLine, long long lineHeight, long long y, T x) {
    const long long row = y >= 0 ? y / lineHeight : -((-y + lineHeight - 1) / lineHeight);
    const long long line = static_cast<long long>(firstLine) + row;
    TTextPlace place = lines.Clamp({line < 0 ? 0 : static_cast<std::size_t>(line), 0});
    place.column = advances.ColumnAt(lines.Line(place.line), x);
    return place;
}
