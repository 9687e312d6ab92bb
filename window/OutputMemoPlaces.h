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

// Where a memo scrolls to show a place: the first line in view and how far the text is
// scrolled to the right. `placeX` is the place's x from the text's left edge (scrolled
// away part included), `page` the lines in view, `viewWidth` the view's width with a
// margin of `margin` on either side. The view moves only as far as needed; the front end
// keeps it within the scroll range.
struct TMemoScroll {
    std::size_t firstLine = 0;
    long long x = 0;
    bool operator==(const TMemoScroll&) const = default;
};
inline TMemoScroll ScrolledToShow(TMemoScroll view, TTextPlace place, long long placeX,
                                  std::size_t page, long long viewWidth, long long margin) {
    if (place.line < view.firstLine)
        view.firstLine = place.line;
    else if (place.line >= view.firstLine + page)
        view.firstLine = place.line - page + 1;
    const long long shownAt = margin + placeX - view.x;
    if (shownAt < margin)
        view.x = placeX;
    else if (shownAt + 1 > viewWidth - margin) // the caret is one pixel wide
        view.x += shownAt + 1 - viewWidth + margin;
    return view;
}
