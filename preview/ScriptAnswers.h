// The answers a script types at AutoCAD's command line, one after the other, read the
// way AutoCAD's script reader reads them:
//   - a blank or the end of a line submits what was typed so far, so "a  b" holds the
//     three answers "a", "" and "b", and an empty line is one empty answer (Enter);
//   - a text prompt (text content, attribute values) takes the rest of the line, blanks
//     included;
//   - an answer that begins with "(" is an AutoLISP expression and runs to its closing
//     parenthesis, blanks inside included;
//   - a line whose first character is ";" is a comment and gives no answer.
// Lines end with LF, CR LF included. Every view points into the script text.
// A script read as it is made comes in pieces of whole lines: an answer asked past the end
// of a piece that is not the last leaves the answers "starved", and the reader takes the
// command again from its start once the next piece is there (Continue).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

class TScriptAnswers {
public:
    // `complete`: the text is the whole script, not a piece that more lines follow.
    explicit TScriptAnswers(std::string_view text, bool complete = true);

    // The same place in the next piece of the script, `text`, which begins `dropped`
    // bytes further into the script than the last piece did (at most LineStart()).
    void Continue(std::string_view text, std::size_t dropped, bool complete);
    // True once an answer was asked past the end of a piece that is not the last.
    bool Starved() const { return starved_; }
    // Where the line of the next answer starts in the text.
    std::size_t LineStart() const { return lineStart_; }

    // The next answer; nothing at the end of the script.
    std::optional<std::string_view> Next();
    // The rest of the current line as one answer (a text prompt); at the start of a line,
    // the whole next line that is not a comment. Nothing at the end of the script.
    std::optional<std::string_view> RestOfLine();
    // Drops what is left of the current line, after a command the reader gave up on.
    void SkipLine();

    // The number (from 1) and the text of the line that the last answer came from.
    std::size_t LastLine() const { return lastLine_; }
    std::string_view LastLineText() const;

private:
    void SkipComments();
    bool AtEnd();
    void EnterLine(std::size_t start);
    void FinishPiece(std::size_t end);

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t lineStart_ = 0, contentEnd_ = 0, nextLine_ = 0;
    std::size_t line_ = 1;
    bool atLineStart_ = true;
    bool complete_ = true, starved_ = false;
    std::size_t lastLine_ = 0, lastLineStart_ = 0, lastContentEnd_ = 0;
};
