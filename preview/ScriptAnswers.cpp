#include "preview/ScriptAnswers.h"

#include <cstring>

namespace {

// Index of the first `ch` in text[from, to), or `to`. memchr keeps a long script linear.
std::size_t FindIn(std::string_view text, char ch, std::size_t from, std::size_t to) {
    if (from >= to) return to;
    const void* hit = std::memchr(text.data() + from, ch, to - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : to;
}

// End of an AutoLISP expression that starts at `from` with "(": just past its closing
// parenthesis (parentheses inside strings do not count), or `to` when it never closes.
std::size_t ExpressionEnd(std::string_view text, std::size_t from, std::size_t to) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = from; i < to; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return i + 1;
        }
    }
    return to;
}

} // namespace

TScriptAnswers::TScriptAnswers(std::string_view text, bool complete)
    : text_(text), complete_(complete) {
    EnterLine(0);
}

void TScriptAnswers::Continue(std::string_view text, std::size_t dropped, bool complete) {
    text_ = text;
    complete_ = complete;
    starved_ = false;
    const bool lineStart = atLineStart_ && pos_ == lineStart_;
    pos_ -= dropped;
    lastLineStart_ = lastLineStart_ >= dropped ? lastLineStart_ - dropped : 0;
    lastContentEnd_ = lastContentEnd_ >= dropped ? lastContentEnd_ - dropped : 0;
    if (lineStart) {
        // The line may have been cut at the end of the last piece: find its end again.
        EnterLine(lineStart_ - dropped);
    } else {
        // Within a whole line of the last piece.
        lineStart_ -= dropped;
        contentEnd_ -= dropped;
        nextLine_ -= dropped;
    }
}

bool TScriptAnswers::AtEnd() {
    if (!(atLineStart_ && pos_ >= text_.size())) return false;
    if (!complete_) starved_ = true;
    return true;
}

void TScriptAnswers::EnterLine(std::size_t start) {
    lineStart_ = pos_ = start;
    atLineStart_ = true;
    const std::size_t newline = FindIn(text_, '\n', start, text_.size());
    nextLine_ = newline < text_.size() ? newline + 1 : newline;
    contentEnd_ = newline > start && text_[newline - 1] == '\r' && newline < text_.size()
                      ? newline - 1
                      : newline;
}

void TScriptAnswers::SkipComments() {
    while (atLineStart_ && pos_ < text_.size() && text_[pos_] == ';') {
        EnterLine(nextLine_);
        ++line_;
    }
}

void TScriptAnswers::FinishPiece(std::size_t end) {
    lastLine_ = line_;
    lastLineStart_ = lineStart_;
    lastContentEnd_ = contentEnd_;
    if (end >= contentEnd_) {
        EnterLine(nextLine_);
        ++line_;
    } else {
        pos_ = end + 1; // past the blank that ended the answer
        atLineStart_ = false;
    }
}

std::optional<std::string_view> TScriptAnswers::Next() {
    SkipComments();
    if (AtEnd()) return std::nullopt;
    const std::size_t start = pos_;
    std::size_t end = start;
    if (start < contentEnd_ && text_[start] == '(') end = ExpressionEnd(text_, start, contentEnd_);
    // Answers are short: a plain loop finds their end sooner than memchr.
    while (end < contentEnd_ && text_[end] != ' ')
        ++end;
    FinishPiece(end);
    return text_.substr(start, end - start);
}

std::optional<std::string_view> TScriptAnswers::RestOfLine() {
    SkipComments();
    if (AtEnd()) return std::nullopt;
    const std::size_t start = pos_, end = contentEnd_;
    FinishPiece(end);
    return text_.substr(start, end - start);
}

void TScriptAnswers::SkipLine() {
    if (atLineStart_) return;
    EnterLine(nextLine_);
    ++line_;
}

std::string_view TScriptAnswers::LastLineText() const {
    return text_.substr(lastLineStart_, lastContentEnd_ - lastLineStart_);
}
