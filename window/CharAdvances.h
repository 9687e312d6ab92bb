// A memo's font as the advances of the 256 Windows-1252 characters, measured once: a
// piece of a line is as wide as the sum of its characters' advances, so no line, however
// long, is ever laid out whole. `T` is the toolkit's pixel measure. The drawing must
// place each character at its advance (no kerning, no shaping) to match the sums.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

template <typename T> class TCharAdvances {
public:
    void Set(unsigned char byte, T advance) { advance_[byte] = advance; }
    T Of(char ch) const { return advance_[static_cast<unsigned char>(ch)]; }

    T Width(std::string_view text) const {
        T width = 0;
        for (const char ch : text)
            width += Of(ch);
        return width;
    }

    // The column of the character boundary nearest to `x`, from the text's left edge.
    std::size_t ColumnAt(std::string_view text, T x) const {
        T left = 0;
        for (std::size_t column = 0; column < text.size(); ++column) {
            const T right = left + Of(text[column]);
            if (2 * x < left + right) return column;
            left = right;
        }
        return text.size();
    }

    // The characters [begin, end) of a text starting at `left` that show between 0 and
    // `viewWidth` (a character ending at 0 or starting at `viewWidth` does not), and
    // where the first of them starts.
    struct TRun {
        std::size_t begin = 0, end = 0;
        T left = 0;
    };
    TRun InView(std::string_view text, T left, T viewWidth) const {
        TRun run{0, 0, left};
        while (run.begin < text.size() && run.left + Of(text[run.begin]) <= 0)
            run.left += Of(text[run.begin++]);
        run.end = run.begin;
        for (T right = run.left; run.end < text.size() && right < viewWidth; ++run.end)
            right += Of(text[run.end]);
        return run;
    }

private:
    std::array<T, 256> advance_{};
};
