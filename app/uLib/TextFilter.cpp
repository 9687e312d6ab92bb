// Reduces texts to a set of characters, as used for output file names.
#include "app/uLib/TextFilter.h"

const TCharSet& FileNameChars() {
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const TCharSet set = [] {
        TCharSet s;
        s.set('-');
        s.set('_');
        for (char c = '0'; c <= '9'; ++c)
            s.set(static_cast<unsigned char>(c));
        for (char c = 'A'; c <= 'Z'; ++c)
            s.set(static_cast<unsigned char>(c));
        for (char c = 'a'; c <= 'z'; ++c)
            s.set(static_cast<unsigned char>(c));
        return s;
    }();
    return set;
}

std::string FilterChars(std::string_view text, const TCharSet& set) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // blanks.
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    std::string result;
    // With FileNameChars(), " a b.txt " gives "abtxt"; a text of blanks alone gives an empty
    // string.
    for (std::size_t i = first; i < last; ++i)
        if (set.test(static_cast<unsigned char>(text[i]))) result += text[i];
    return result;
}
