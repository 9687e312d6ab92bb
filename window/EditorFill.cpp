/*
 * Walks a text from start to end and cuts it after line breaks, by a limit of lines and one of
 * bytes. NextPiece advances at_ and returns a view into text_, which is valid only while this
 * object keeps its text. FitsAtOnce makes the same cut as the first NextPiece, so the two agree
 * when given the same sizes.
 */
#include "window/EditorFill.h"

#include <algorithm>
#include <utility>

#include "window/WindowLayout.h"

TEditorFill::TEditorFill(std::string text, TEditorFillSizes sizes)
    : text_(std::move(text)), sizes_(sizes) {}

std::size_t TEditorFill::PieceEnd(std::string_view text, std::size_t from, std::size_t lines,
                                  std::size_t bytes) {
    std::size_t end = from;
    for (std::size_t line = 0; line < std::max<std::size_t>(lines, 1) && end < text.size();
         ++line) {
        // Tested before a line is taken, so the last line may cross the limit: with 10 bytes and
        // lines of 8, a piece holds 16.
        if (line > 0 && end - from >= bytes) break;
        const std::size_t lineEnd = text.find('\n', end);
        end = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
    }
    return end;
}

std::string_view TEditorFill::NextPiece() {
    const std::size_t lines = first_ ? sizes_.firstLines : sizes_.pieceLines;
    const std::size_t bytes = first_ ? sizes_.firstBytes : sizes_.pieceBytes;
    first_ = false;
    const std::size_t from = std::min(at_, text_.size());
    at_ = PieceEnd(text_, from, lines, bytes);
    return std::string_view(text_).substr(from, at_ - from);
}

int TEditorFill::Percent() const {
    // An empty text counts as done, which also keeps a zero size out of the division.
    if (Done()) return 100;
    return static_cast<int>(static_cast<double>(at_) * 100.0 / static_cast<double>(text_.size()));
}

bool TEditorFill::FitsAtOnce(std::string_view text, TEditorFillSizes sizes) {
    return PieceEnd(text, 0, sizes.firstLines, sizes.firstBytes) == text.size();
}

std::string EditorLoadingCaption(int percent) {
    std::string caption;
    for (const TCaption& startup : StartupCaptions())
        if (startup.control == TControl::EditorLabel) caption = startup.caption;
    const std::string done = std::to_string(percent) + "%";
    return caption + " (loading " + done + " / l\xE4ser in " + done + ")";
}
