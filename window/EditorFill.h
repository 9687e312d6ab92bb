// A large definition text goes into an editor piece by piece while the window already
// shows. Wine's edit control lays out every line as it takes it (some 60 us a line), so
// the 8 MB of 4,600 sections put in at once kept the window blank for 15 s and more. The
// first piece fills a few screens at once; the rest follows in pieces small enough that
// the window answers the user between two of them. Every piece ends at a line's end, so
// that no line is laid out twice; a line longer than a piece's bytes is a piece of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct TEditorFillSizes {
    // The first piece: a few screens, at most so many lines and (past its first line) bytes.
    std::size_t firstLines = 400;
    std::size_t firstBytes = 256 * 1024;
    // Each later piece: at most so many lines and (past its first line) bytes. Wine's control
    // also walks all its lines a few times for each piece it takes, so fewer pieces cost less
    // in all: 2,000 lines take it some 0.15 s, and 0.2 s at the end of 276,000 lines.
    std::size_t pieceLines = 2000;
    std::size_t pieceBytes = 128 * 1024;
};

class TEditorFill {
public:
    explicit TEditorFill(std::string text, TEditorFillSizes sizes = {});

    // The whole text, as the file holds it.
    const std::string& Text() const { return text_; }
    // Whether every piece has been handed out.
    bool Done() const { return at_ >= text_.size(); }
    // The next piece (the first piece at the first call); empty once done.
    std::string_view NextPiece();
    // How much of the text has been handed out, in whole percent (100 once done).
    int Percent() const;
    // Whether `text` is no longer than a first piece, and so goes in at once.
    static bool FitsAtOnce(std::string_view text, TEditorFillSizes sizes = {});

private:
    // The end of the piece from `from` of at most `lines` lines and `bytes` bytes.
    static std::size_t PieceEnd(std::string_view text, std::size_t from, std::size_t lines,
                                std::size_t bytes);

    std::string text_;
    TEditorFillSizes sizes_;
    std::size_t at_ = 0;
    bool first_ = true;
};

// The editor's caption while it is being filled, in both languages like every caption:
// how much of the file is in.
std::string EditorLoadingCaption(int percent);
