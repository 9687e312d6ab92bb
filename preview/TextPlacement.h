// Where a text stands against its point, by its justification, as the CAD program places
// it. Every surface of the picture (SVG, Qt, GDI) and the marks of texts too small to
// read place texts by these numbers, so that all show a text in the same place.
#pragma once

#include "preview/ScriptModel.h"

// Capital height of the preview's monospaced faces, in em: a text of height h is set in
// a font of size h / CapHeightEm.
inline constexpr double CapHeightEm = 0.73;
// How far the descenders of those faces reach below the baseline, in em.
inline constexpr double DescenderEm = 0.22;

struct TTextPlacement {
    // How far the baseline lies below the point, in capital heights: top justified
    // capitals hang from the point, middle ones are centred on it, bottom ones stand on
    // it with their descenders; the rest stand on it with their baseline.
    double baselineDrop = 0;
    // How much of the text runs before the point along its baseline: 0 it starts at the
    // point, 0.5 it is centred on it, 1 it ends at it.
    double runShare = 0;
};

constexpr TTextPlacement TextPlacement(TJustification justification) {
    constexpr double top = 1, middle = 0.5, bottom = -DescenderEm / CapHeightEm;
    switch (justification) {
    case TJustification::TL:
        return {top, 0};
    case TJustification::TC:
        return {top, 0.5};
    case TJustification::TR:
        return {top, 1};
    case TJustification::ML:
        return {middle, 0};
    case TJustification::MC:
    case TJustification::M:
        return {middle, 0.5};
    case TJustification::MR:
        return {middle, 1};
    case TJustification::BL:
        return {bottom, 0};
    case TJustification::BC:
        return {bottom, 0.5};
    case TJustification::BR:
        return {bottom, 1};
    case TJustification::L:
        return {0, 0};
    case TJustification::C:
        return {0, 0.5};
    case TJustification::R:
        return {0, 1};
    }
    return {};
}
