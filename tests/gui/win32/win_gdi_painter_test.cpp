// The picture's GDI painter drawing into a memory bitmap: lines and fills on the pixels
// they should cover, cut safely far beyond the surface, and texts placed by their
// justification inside the box their point and height give.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "gui/win32/GdiPainter.h"
#include "tests/gui/win32/GdiObjects.h"

namespace {

constexpr int kSize = 400;
constexpr TColour kRed{255, 0, 0};
constexpr TColour kBlue{0, 0, 255};
constexpr TColour kBlack{0, 0, 0};

// A white 32-bit bitmap, top row first, selected into a memory DC.
class Surface {
public:
    Surface() {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kSize;
        info.bmiHeader.biHeight = -kSize;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels_ = static_cast<const std::uint32_t*>(bits);
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, kSize, kSize};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Surface() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    HDC Dc() const { return dc_; }
    bool Valid() const { return pixels_ != nullptr; }

    TColour At(int x, int y) const {
        GdiFlush();
        const std::uint32_t p = pixels_[y * kSize + x]; // 0x00RRGGBB
        return TColour{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                       static_cast<std::uint8_t>(p)};
    }
    bool Inked(int x, int y) const { return !(At(x, y) == TColour{255, 255, 255}); }

    // The smallest box around every pixel that is not white; empty when none is.
    RECT Ink() const {
        RECT box{kSize, kSize, -1, -1};
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (Inked(x, y)) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x);
                    box.bottom = std::max<LONG>(box.bottom, y);
                }
        return box;
    }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    const std::uint32_t* pixels_ = nullptr;
};

TEST(GdiPainter, LinesCoverTheirPixelsEndsIncluded) {
    Surface surface;
    ASSERT_TRUE(surface.Valid());
    {
        TGdiPainter painter(surface.Dc(), kSize, kSize);
        painter.Line({10.5, 20.5}, {90.5, 20.5}, kRed);
        painter.Line({30.2, 40}, {30.2, 140}, kBlue);
        const std::array<TPoint, 4> square{{{200, 200}, {260, 200}, {260, 260}, {200, 260}}};
        painter.Polyline(square, true, kBlack);
    }
    for (int x : {10, 50, 90})
        EXPECT_EQ(surface.At(x, 20), kRed) << x;
    for (int x : {9, 91})
        EXPECT_FALSE(surface.Inked(x, 20)) << x;
    EXPECT_FALSE(surface.Inked(50, 19));
    EXPECT_FALSE(surface.Inked(50, 21));
    for (int y : {40, 90, 140})
        EXPECT_EQ(surface.At(30, y), kBlue) << y;
    EXPECT_FALSE(surface.Inked(30, 141));
    // The closed outline: all four sides, the closing one too.
    for (const auto& [x, y] : {std::pair{230, 200}, {260, 230}, {230, 260}, {200, 230}})
        EXPECT_EQ(surface.At(x, y), kBlack) << x << "," << y;
    EXPECT_FALSE(surface.Inked(230, 230));
}

TEST(GdiPainter, FilledPolygonCoversItsInsideOnly) {
    Surface surface;
    ASSERT_TRUE(surface.Valid());
    {
        TGdiPainter painter(surface.Dc(), kSize, kSize);
        const std::array<TPoint, 3> triangle{{{100, 100}, {300, 100}, {100, 300}}};
        painter.FilledPolygon(triangle, kBlue);
    }
    for (const auto& [x, y] : {std::pair{101, 101}, {150, 150}, {290, 102}, {102, 290}})
        EXPECT_EQ(surface.At(x, y), kBlue) << x << "," << y;
    for (const auto& [x, y] : {std::pair{99, 150}, {150, 99}, {210, 210}, {350, 350}})
        EXPECT_FALSE(surface.Inked(x, y)) << x << "," << y;
}

// Zoomed far in, a line or a fill reaches billions of pixels beyond the window: it is cut
// where the window can show it, never wrapped or lost; what cannot be drawn is left out.
TEST(GdiPainter, ShapesFarBeyondTheSurfaceAreCut) {
    Surface surface;
    ASSERT_TRUE(surface.Valid());
    const double distant = 1e12, nan = std::numeric_limits<double>::quiet_NaN();
    {
        TGdiPainter painter(surface.Dc(), kSize, kSize);
        painter.Line({-distant, 30.5}, {distant, 30.5}, kRed);
        painter.Line({350.5, -distant}, {350.5, distant}, kRed);
        const std::array<TPoint, 4> crossing{
            {{-distant, -distant}, {distant, distant}, {distant, distant + 1}, {-distant, 60}}};
        painter.Polyline(crossing, false, kBlack);
        const std::array<TPoint, 4> huge{
            {{-distant, 300}, {distant, 300}, {distant, distant}, {-distant, distant}}};
        painter.FilledPolygon(huge, kBlue);
        painter.Line({nan, 10}, {20, 20}, kRed);
        painter.Text({nan, 50}, 10, 0, TJustification::L, "x", kRed);
        painter.Text({50, 50}, std::numeric_limits<double>::infinity(), 0, TJustification::L, "x",
                     kRed);
        painter.Text({distant, distant}, 1e9, 0, TJustification::L, "x", kRed);
    }
    for (int x : {0, 200, 399})
        EXPECT_EQ(surface.At(x, 30), kRed) << x;
    for (int y : {0, 200, 299})
        EXPECT_EQ(surface.At(350, y), kRed) << y;
    EXPECT_EQ(surface.At(100, 100), kBlack); // on the diagonal
    for (int x : {0, 200, 399})
        EXPECT_EQ(surface.At(x, 350), kBlue) << x;
    EXPECT_FALSE(surface.Inked(10, 290));
}

// Capitals of height 20 at a point, as each justification places them. The ink of "HHH"
// is the box of its capitals, give or take a pixel of a glyph's side bearing.
TEST(GdiPainter, TextsStandWhereTheirJustificationPlacesThem) {
    struct Case {
        TJustification justification;
        double angle;
        const char* text;
        // Where the point must lie in the ink's box: 0 at its left/top edge, 1 at its
        // right/bottom edge, in the box's own width and height.
        double across, down;
    };
    const Case cases[] = {
        {TJustification::TL, 0, "HHH", 0, 0}, {TJustification::MC, 0, "HHH", 0.5, 0.5},
        {TJustification::R, 0, "HHH", 1, 1},  {TJustification::M, 0, "HHH", 0.5, 0.5},
        {TJustification::BR, 0, "Hg", 1, 1},  {TJustification::TC, 0, "HHH", 0.5, 0},
        {TJustification::L, 90, "HHH", 1, 1}, // reads upwards from the point, left of it
    };
    const TPoint at{200, 200};
    const double height = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.justification));
        Surface surface;
        ASSERT_TRUE(surface.Valid());
        {
            TGdiPainter painter(surface.Dc(), kSize, kSize);
            painter.Text(at, height, c.angle, c.justification, c.text, kBlack);
        }
        const RECT ink = surface.Ink();
        ASSERT_LE(ink.left, ink.right) << "no ink";
        const double width = ink.right + 1 - ink.left, tall = ink.bottom + 1 - ink.top;
        const double capitals = c.angle == 0 ? tall : width;
        if (c.text == std::string("HHH")) {
            EXPECT_NEAR(capitals, height, 2);
        }
        EXPECT_NEAR(ink.left + c.across * width, at.x, 3) << ink.left << ".." << ink.right;
        EXPECT_NEAR(ink.top + c.down * tall, at.y, 3) << ink.top << ".." << ink.bottom;
    }
}

// Every pen, brush and font a painter makes is gone with the painter: a picture window
// repaints at every zoom step, and a process gets 10,000 GDI objects in all.
TEST(GdiPainter, PaintingLeavesNoGdiObjectsBehind) {
    Surface surface;
    ASSERT_TRUE(surface.Valid());
    const auto paint = [&surface] {
        TGdiPainter painter(surface.Dc(), kSize, kSize);
        for (const TColour colour : {kRed, kBlue, kBlack})
            painter.Line({10, 10}, {300, 200}, colour);
        const std::array<TPoint, 3> corners{{{20, 20}, {200, 40}, {90, 180}}};
        painter.Polyline(corners, true, kBlack);
        painter.FilledPolygon(corners, kBlue);
        for (const double height : {8.0, 20.0, 64.0})
            for (const double angle : {0.0, 90.0, 33.0})
                painter.Text({200, 200}, height, angle, TJustification::MC, "Hg", kRed);
    };
    paint(); // what the system keeps after a first use (its font cache) is not ours
    const std::size_t before = LiveGdiObjects();
    ASSERT_GT(before, 0u) << "the GDI objects cannot be counted here";
    // The count sees an object made and given back.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    EXPECT_EQ(LiveGdiObjects(), before + 1);
    DeleteObject(pen);
    for (int round = 0; round < 3; ++round)
        paint();
    EXPECT_EQ(LiveGdiObjects(), before);
}

} // namespace
