#include "window/CellChoice.h"

#include <cstdint>
#include <vector>

#include "definitions/CellLabel.h"
#include "definitions/IniFile.h"
#include "definitions/IniLexer.h"
#include "scripts/CellSelection.h"

namespace {

// Grids up to this many cells are searched for the other cells a change chooses or leaves
// out: a moment on a click. The picture draws no grid much larger.
constexpr std::int64_t MaxCellsSearched = 1'000'000;
// The other cells named in a note; the rest are counted.
constexpr std::size_t MaxCellsNamed = 5;

// What the user puts between the labels of NrUrval.
bool IsSeparator(char c) {
    return c == ',' || c == ';' || c == ' ' || c == '\t';
}

bool HasItem(std::string_view text) {
    for (const char c : text)
        if (!IsSeparator(c)) return true;
    return false;
}

// Where `label` stands in `text` as an item of its own: between separators or the ends.
std::size_t FindItem(std::string_view text, std::string_view label, std::size_t from = 0) {
    for (std::size_t at = text.find(label, from); at != text.npos; at = text.find(label, at + 1)) {
        const std::size_t end = at + label.size();
        if ((at == 0 || IsSeparator(text[at - 1])) &&
            (end == text.size() || IsSeparator(text[end])))
            return at;
    }
    return text.npos;
}

// The item of `text` that holds `label` within it; empty when the label spans separators.
std::string_view ItemHolding(std::string_view text, std::string_view label) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = begin;
        while (end < text.size() && !IsSeparator(text[end]))
            ++end;
        const std::string_view item = text.substr(begin, end - begin);
        if (item.find(label) != item.npos) return item;
        begin = end + 1;
    }
    return {};
}

// The text without every item `label` (each with the separator after it, or before it
// at the end).
std::string WithoutItem(std::string text, std::string_view label) {
    for (std::size_t at; (at = FindItem(text, label)) != std::string::npos;) {
        const std::size_t end = at + label.size();
        if (end < text.size())
            text.erase(at, label.size() + 1);
        else if (at > 0)
            text.erase(at - 1, label.size() + 1);
        else
            text.erase(at, label.size());
    }
    return text;
}

void AddNamed(std::string& names, std::size_t& count, std::string_view label) {
    if (++count > MaxCellsNamed) return;
    if (!names.empty()) names += ", ";
    names += label;
}

std::string NamedCells(const std::string& names, std::size_t count) {
    if (count <= MaxCellsNamed) return names;
    return names + " and " + std::to_string(count - MaxCellsNamed) + " more";
}

// The cells other than `label` whose choice changes from `before` to `after`.
std::string OtherCellsNote(const TSheetDefinition& def, std::string_view before,
                           std::string_view after, std::string_view label) {
    if (def.Xn <= 0 || def.Yn <= 0 || static_cast<std::int64_t>(def.Xn) * def.Yn > MaxCellsSearched)
        return {};
    const TCellSelection was(before), is(after);
    std::string chosen, left;
    std::size_t chosenCount = 0, leftCount = 0;
    ForEachCellLabel(def, def.PrefixC, def.Xn, def.Yn,
                     [&](std::int64_t, std::int64_t, std::string_view other) {
                         if (other == label) return;
                         const bool wasChosen = was.Chosen(other), isChosen = is.Chosen(other);
                         // From every cell to a list: the cells listed with it are news,
                         // the others left out are what was asked for.
                         if (isChosen && (!wasChosen || before.empty()))
                             AddNamed(chosen, chosenCount, other);
                         else if (wasChosen && !isChosen && !before.empty())
                             AddNamed(left, leftCount, other);
                     });
    std::string note;
    if (chosenCount > 0)
        note = "Also chosen, as part of NrUrval's text: " + NamedCells(chosen, chosenCount) + ".";
    if (leftCount > 0) {
        if (!note.empty()) note += " ";
        note += "Also left out: " + NamedCells(left, leftCount) + ".";
    }
    return note;
}

std::string TooLongNote() {
    return "NrUrval would be longer than the " + std::to_string(MaxIniValueLength) +
           " characters a value is read to; choose the cells in the editor.";
}

} // namespace

std::string SectionNrUrval(std::string_view definitions, std::string_view section) {
    const TIniFile ini = TIniFile::FromText(definitions);
    const TIniSection own = ini.Section(section);
    if (const auto entry = own.Find("NrUrval")) return std::string(entry->whole);
    const std::string fallback = own.ReadString("Default", "Default");
    if (const auto entry = ini.Section(fallback).Find("NrUrval")) return std::string(entry->whole);
    return {};
}

TCellChoice ToggledCellChoice(const TSheetDefinition& def, std::string_view nrUrval,
                              std::string_view label) {
    TCellChoice choice;
    if (label.empty()) return choice;
    if (nrUrval.size() > MaxIniValueLength) {
        choice.note = TooLongNote();
        return choice;
    }
    std::string after;
    if (nrUrval.empty()) {
        after = std::string(label) + ",";
    } else if (!TCellSelection(nrUrval).Chosen(label)) {
        after = nrUrval;
        if (!IsSeparator(after.back())) after += ',';
        after += label;
        after += ',';
    } else {
        after = WithoutItem(std::string(nrUrval), label);
        if (!HasItem(after)) {
            choice.note = std::string(label) +
                          " is the only cell NrUrval chooses, and stays chosen: an empty NrUrval "
                          "would choose every cell.";
            return choice;
        }
        // Its own items go; a longer label holding it keeps it chosen all the same.
        if (TCellSelection(after).Chosen(label)) {
            const std::string_view holder = ItemHolding(after, label);
            choice.note =
                std::string(label) + " stays chosen: " +
                (holder.empty() ? std::string("NrUrval's text holds it")
                                : "it is part of " + std::string(holder) + " in NrUrval") +
                ", which chooses every cell whose label it holds.";
            if (after == nrUrval) return choice;
        }
    }
    if (after.size() > MaxIniValueLength) {
        choice.note = TooLongNote();
        return choice;
    }
    const std::string others = OtherCellsNote(def, nrUrval, after, label);
    if (!others.empty()) choice.note += (choice.note.empty() ? "" : " ") + others;
    choice.nrUrval = std::move(after);
    return choice;
}
