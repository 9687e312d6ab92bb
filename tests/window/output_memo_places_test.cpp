// The output memo's reach and where a click lands, as both front ends compute them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "window/OutputMemoPlaces.h"

namespace {

TOutputLines Of(std::string text) {
    return TOutputLines(std::make_shared<const std::string>(std::move(text)));
}

// Every character 10 pixels wide, "i" 2.
TCharAdvances<long long> Advances() {
    TCharAdvances<long long> advances;
    for (int byte = 0; byte < 256; ++byte)
        advances.Set(static_cast<unsigned char>(byte), byte == 'i' ? 2 : 10);
    return advances;
}

// The line with the most bytes is not always the widest one drawn.
TEST(OutputMemoPlaces, ContentWidthIsTheWidestLinePlusTheCaret) {
    const auto advances = Advances();
    EXPECT_EQ(ContentWidth(Of("ab\r\niiiiiii\r\nabc\r\n"), advances), 31);
    EXPECT_EQ(ContentWidth(Of(""), advances), 1);
}

TEST(OutputMemoPlaces, PlaceAtAPoint) {
    const TOutputLines lines = Of("zero\r\none\r\ntwo\r\nthree\r\n");
    const struct {
        long long y, x;
        TTextPlace place;
    } cases[] = {
        {0, 0, {1, 0}},      // the first line shown is line 1
        {9, 14, {1, 1}},     // the nearest character boundary
        {9, 16, {1, 2}},     //
        {10, 0, {2, 0}},     // the next row
        {-1, 0, {0, 0}},     // above the view: the line before, rounded down
        {-11, 0, {0, 0}},    // and never before the first line
        {35, 0, {3, 0}},     // past the last line: the last one
        {0, 1000, {1, 3}},   // right of a line's end: its end
        {0, -50, {1, 0}},    // left of the text: its start
        {-10, 1000, {0, 4}}, // the column of the line reached, not of the line shown
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "," << c.x);
        EXPECT_EQ(PlaceAt(lines, Advances(), 1, 10, c.y, c.x), c.place);
    }
}

} // namespace
