// A hint's text broken into lines for a tooltip, the same way in every front end: only
// at spaces, so that no word ("built-in", "[S-Test-1:500]") is ever cut.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// `text` in lines of at most `maxWidth`, as `width` measures a piece of a line; a word
// wider than that stands whole on a line of its own. The spaces at a break are dropped,
// lines are joined by `lineBreak`, and the text's own "\n" breaks stay.
std::string WrappedAtSpaces(std::string_view text, long long maxWidth,
                            const std::function<long long(std::string_view)>& width,
                            std::string_view lineBreak);
