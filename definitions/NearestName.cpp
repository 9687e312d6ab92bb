#include "definitions/NearestName.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "definitions/IniLexer.h"

namespace {

constexpr std::size_t MaxSlip = 3;
constexpr std::size_t BandWidth = 2 * MaxSlip + 1;

// The edit distance of `a` and `b` when it is at most `limit`, otherwise limit + 1; two
// neighbours typed the wrong way round count as one step, as one slip of the fingers. Only
// the cells within `limit` of the diagonal are worked out (no path through the others
// stays within the limit); `work` counts them.
std::size_t BoundedDistance(std::string_view a, std::string_view b, std::size_t limit,
                            std::size_t& work) {
    const std::size_t over = limit + 1;
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) return over;
    // Cell (i, j) is kept at band index j - i + limit.
    std::array<std::uint8_t, BandWidth> beforePrevious{}, previous{}, current{};
    const std::size_t width = 2 * limit + 1;
    for (std::size_t d = 0; d < width; ++d)
        previous[d] =
            static_cast<std::uint8_t>(d >= limit && d - limit <= b.size() ? d - limit : over);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t rowBest = over;
        for (std::size_t d = 0; d < width; ++d) {
            const std::size_t j = i + d; // plus limit below: j - limit is the column
            if (j < limit || j - limit > b.size()) {
                current[d] = static_cast<std::uint8_t>(over);
                continue;
            }
            const std::size_t column = j - limit;
            std::size_t best = over;
            if (column == 0) {
                best = std::min(i, over);
            } else {
                const bool same = FoldedLetter(a[i - 1]) == FoldedLetter(b[column - 1]);
                best = previous[d] + (same ? 0u : 1u);
                if (d > 0) best = std::min<std::size_t>(best, current[d - 1] + 1u);
                // Cell (i - 2, column - 2) sits on the same band index two rows up.
                if (i > 1 && column > 1 && !same &&
                    FoldedLetter(a[i - 1]) == FoldedLetter(b[column - 2]) &&
                    FoldedLetter(a[i - 2]) == FoldedLetter(b[column - 1]))
                    best = std::min<std::size_t>(best, beforePrevious[d] + 1u);
            }
            if (d + 1 < width) best = std::min<std::size_t>(best, previous[d + 1] + 1u);
            current[d] = static_cast<std::uint8_t>(std::min(best, over));
            rowBest = std::min(rowBest, best);
        }
        work += width;
        if (rowBest > limit) return over;
        beforePrevious = previous;
        previous = current;
    }
    return previous[b.size() + limit - a.size()];
}

} // namespace

std::vector<std::string> NearestNames(std::string_view name,
                                      std::span<const std::string_view> candidates,
                                      std::size_t most) {
    // A slip is a few letters: a third of the name, at least 1 and at most 3.
    const std::size_t limit = std::clamp<std::size_t>(name.size() / 3, 1, MaxSlip);
    std::size_t nearest = limit + 1;
    std::vector<std::string_view> names;
    std::size_t work = 0;
    for (const std::string_view candidate : candidates) {
        if (work >= MaxNearestNameWork) break;
        if (SameName(candidate, name)) continue;
        const std::size_t distance = BoundedDistance(name, candidate, limit, work);
        if (distance > limit || distance > nearest) continue;
        if (distance < nearest) {
            nearest = distance;
            names.clear();
        }
        const bool known = std::any_of(names.begin(), names.end(),
                                       [&](std::string_view n) { return SameName(n, candidate); });
        if (!known && names.size() < most) names.push_back(candidate);
    }
    return std::vector<std::string>(names.begin(), names.end());
}
