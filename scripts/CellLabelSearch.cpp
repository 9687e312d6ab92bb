#include "scripts/CellLabelSearch.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "definitions/SheetDefinition.h"
#include "scripts/OutputFrame.h"

namespace {

// A polynomial hash of a text (modulo 2^64), which a label's hash is joined from: the
// hash of a + b is hash(a) * shift(b) + hash(b). Equal texts get equal hashes whatever
// parts they are joined from; two texts that merely share one are told apart afterwards.
struct TTextHash {
    std::uint64_t hash = 0, shift = 1; // shift: kBase to the text's length
};
constexpr std::uint64_t kBase = 0x9E3779B97F4A7C15ull; // odd, its bits spread

TTextHash HashOf(std::string_view text) {
    TTextHash h;
    for (const char c : text) {
        h.hash = h.hash * kBase + static_cast<unsigned char>(c) + 1;
        h.shift *= kBase;
    }
    return h;
}

TTextHash Joined(TTextHash a, TTextHash b) {
    return {a.hash * b.shift + b.hash, a.shift * b.shift};
}

// The low bits of a polynomial hash depend on few bits of the text: mixed before they
// choose a slot (MurmurHash3's finaliser, a bijection).
std::uint64_t Mixed(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

// A set of hashes, open addressing, at most half full: it grows with the hashes put in,
// so that a walk that stops early needs little of it.
class THashSeen {
public:
    THashSeen() : slots_(1024, 0) {}
    // False when the hash was there already.
    bool Insert(std::uint64_t hash) {
        if (hash == 0) hash = 1; // 0 marks a free slot
        if (2 * (count_ + 1) > slots_.size()) Grow();
        std::uint64_t& slot = SlotOf(hash);
        if (slot == hash) return false;
        slot = hash;
        ++count_;
        return true;
    }
    // The slot of a hash inserted soon, fetched ahead: the table grows larger than the
    // caches.
    void Prefetch(std::uint64_t hash) const {
        __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
    }

private:
    // The hash's slot, or the free one where it would go.
    std::uint64_t& SlotOf(std::uint64_t hash) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash & mask;
        while (slots_[i] != hash && slots_[i] != 0)
            i = (i + 1) & mask;
        return slots_[i];
    }
    void Grow() {
        std::vector<std::uint64_t> old(2 * slots_.size(), 0);
        old.swap(slots_);
        for (const std::uint64_t hash : old)
            if (hash != 0) SlotOf(hash) = hash;
    }
    std::vector<std::uint64_t> slots_;
    std::size_t count_ = 0;
};

// The cells' label hashes (mixed), in the order ForEachCellLabel walks the cells, each
// handed to visit(column, row, hash, hashOfRowsAhead) until visit returns false;
// hashOfRowsAhead(k) is the hash of the cell k rows further in the column, or of the
// column's last cell.
template <class TVisit> void ForEachLabelHash(const TSheetDefinition& def, TVisit&& visit) {
    const std::int64_t columns = def.Xn, rows = def.Yn;
    if (columns <= 0 || rows <= 0) return;
    const bool columnFirst = def.Labels == "XY";
    const TTextHash prefix = HashOf(def.PrefixC);
    // The rows' parts, with the prefix when they come first.
    std::vector<TTextHash> rowHashes(static_cast<std::size_t>(rows));
    TAxisLabels rowParts = TAxisLabels::Rows(def);
    for (TTextHash& h : rowHashes)
        h = columnFirst ? HashOf(rowParts.Next()) : Joined(prefix, HashOf(rowParts.Next()));
    TAxisLabels columnParts = TAxisLabels::Columns(def);
    for (std::int64_t c = 0; c < columns; ++c) {
        TTextHash column = HashOf(columnParts.Next());
        if (columnFirst) column = Joined(prefix, column);
        const auto at = [&](std::int64_t r) {
            const TTextHash row = rowHashes[static_cast<std::size_t>(std::min(r, rows - 1))];
            return Mixed(columnFirst ? column.hash * row.shift + row.hash
                                     : row.hash * column.shift + column.hash);
        };
        for (std::int64_t r = 0; r < rows; ++r)
            if (!visit(c, r, at(r), at)) return;
    }
}

// The same question answered by keeping every label: for the rare grid whose hashes
// repeat where the labels do not.
std::optional<std::string> FirstSharedLabelKept(const TSheetDefinition& def) {
    std::unordered_set<std::string> labels;
    std::optional<std::string> repeated;
    ForEachCellLabel(def, def.PrefixC, def.Xn, def.Yn,
                     [&](std::int64_t, std::int64_t, std::string_view label) {
                         if (!repeated && !labels.emplace(label).second) repeated = label;
                     });
    return repeated;
}

} // namespace

std::optional<std::string> FirstSharedLabel(const TSheetDefinition& def) {
    const std::uint64_t cells = CellCount(def.Xn, def.Yn);
    if (cells == 0) return std::nullopt;
    // The first cell whose hash an earlier cell has.
    THashSeen seen;
    std::int64_t column = -1, row = -1;
    std::uint64_t hash = 0;
    ForEachLabelHash(def, [&](std::int64_t c, std::int64_t r, std::uint64_t h, const auto& at) {
        seen.Prefetch(at(r + 16));
        if (seen.Insert(h)) return true;
        column = c;
        row = r;
        hash = h;
        return false;
    });
    if (column < 0) return std::nullopt;
    // Its label is the answer when an earlier cell has the label itself, not only its hash.
    const std::string label = CellLabel(def, def.PrefixC, column, row);
    bool shared = false;
    ForEachLabelHash(def, [&](std::int64_t c, std::int64_t r, std::uint64_t h, const auto&) {
        if (c == column && r == row) return false;
        shared = h == hash && CellLabel(def, def.PrefixC, c, r) == label;
        return !shared;
    });
    if (shared) return label;
    return FirstSharedLabelKept(def);
}

TCellLabelLookup::TAxisParts::TAxisParts(TAxisLabels parts, std::int64_t count,
                                         std::size_t labelsSize)
    : count_(std::max<std::int64_t>(count, 0)),
      // A label text of n characters lists at most n + 1 parts; the rest are numbers.
      listed_(std::min(count_, static_cast<std::int64_t>(labelsSize) + 1)) {
    texts_.reserve(static_cast<std::size_t>(listed_));
    for (std::int64_t i = 0; i < listed_; ++i)
        texts_.emplace_back(parts.Next());
    set_.insert(texts_.begin(), texts_.end());
}

bool TCellLabelLookup::TAxisParts::Has(std::string_view part) const {
    if (set_.count(part) != 0) return true;
    // A part past the listed ones is its index + 1 in decimal digits.
    if (part.empty() || part.front() == '0') return false;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
    return error == std::errc() && end == part.data() + part.size() &&
           number > static_cast<std::uint64_t>(listed_) &&
           number <= static_cast<std::uint64_t>(count_);
}

TCellLabelLookup::TCellLabelLookup(const TSheetDefinition& def)
    : prefix_(def.PrefixC),
      first_(def.Labels == "XY" ? TAxisLabels::Columns(def) : TAxisLabels::Rows(def),
             def.Labels == "XY" ? def.Xn : def.Yn,
             def.Labels == "XY" ? def.Xl.size() : def.Yl.size()),
      second_(def.Labels == "XY" ? TAxisLabels::Rows(def) : TAxisLabels::Columns(def),
              def.Labels == "XY" ? def.Yn : def.Xn,
              def.Labels == "XY" ? def.Yl.size() : def.Xl.size()) {}

bool TCellLabelLookup::IsLabel(std::string_view text) const {
    if (text.substr(0, prefix_.size()) != prefix_) return false;
    text.remove_prefix(prefix_.size());
    // Neither part is ever empty: a missing one is its number.
    for (std::size_t split = 1; split < text.size(); ++split)
        if (first_.Has(text.substr(0, split)) && second_.Has(text.substr(split))) return true;
    return false;
}
