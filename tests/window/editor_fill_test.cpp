// The pieces a large text goes into the editor in: together the text, each ended at a
// line's end, each within its bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/EditorFill.h"

namespace {

std::vector<std::string> Pieces(const std::string& text, TEditorFillSizes sizes) {
    TEditorFill fill(text, sizes);
    std::vector<std::string> pieces;
    while (!fill.Done()) {
        pieces.emplace_back(fill.NextPiece());
        // Pieces that each take at least one byte cannot outnumber the bytes, so more than that
        // means no progress.
        if (pieces.size() > text.size() + 1) break; // a fill that never ends
    }
    // Holds for an empty text too, where no piece is taken: it is done at once, at 100 percent.
    EXPECT_TRUE(fill.NextPiece().empty()) << "nothing after the last piece";
    EXPECT_EQ(fill.Percent(), 100);
    return pieces;
}

TEST(EditorFill, PiecesEndAtLineEndsWithinTheirBounds) {
    // A piece ends at the first line end that reaches its lines or its bytes, so it can exceed the
    // bytes: "ccccc\r\n" has 7, under 8, and "dddd\r\n" still joins for 13.
    const TEditorFillSizes sizes{
        .firstLines = 2, .firstBytes = 12, .pieceLines = 3, .pieceBytes = 8};
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"empty", "", {}},
        {"first piece only", "a\r\nb\r\n", {"a\r\nb\r\n"}},
        {"last line without a break", "a\r\nb\r\nc", {"a\r\nb\r\n", "c"}},
        {"by lines",
         "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\n",
         {"a\r\nb\r\n", "c\r\nd\r\ne\r\n", "f\r\ng\r\n"}},
        {"by bytes",
         "a\r\nb\r\nccccc\r\ndddd\r\ne\r\n",
         {"a\r\nb\r\n", "ccccc\r\ndddd\r\n", "e\r\n"}},
        {"a line longer than a piece is a piece of its own",
         "a\r\nb\r\nccccccccccccc\r\nd\r\n",
         {"a\r\nb\r\n", "ccccccccccccc\r\n", "d\r\n"}},
        {"a long first line", "aaaaaaaaaaaaaaaa\r\nb\r\n", {"aaaaaaaaaaaaaaaa\r\n", "b\r\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Pieces(c.text, sizes), c.pieces);
        // No piece at all, for an empty text, counts as fitting too.
        EXPECT_EQ(TEditorFill::FitsAtOnce(c.text, sizes), c.pieces.size() <= 1);
    }
}

TEST(EditorFill, ProgressAndCaptionInBothLanguages) {
    // Four lines of 3 bytes, one line a piece: the first takes 3 of 12 bytes, which is 25 percent.
    TEditorFill fill("a\r\nb\r\nc\r\nd\r\n", {.firstLines = 1, .pieceLines = 1});
    EXPECT_EQ(fill.Percent(), 0);
    fill.NextPiece();
    EXPECT_EQ(fill.Percent(), 25);
    EXPECT_EQ(EditorLoadingCaption(25), "1. &Input / indata (loading 25% / l\xE4ser in 25%)");
}

} // namespace
