#include "definitions/SheetDefinition.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "base/Conversions.h"
#include "definitions/DefinitionKeys.h"
#include "definitions/IniFile.h"
#include "definitions/KeyEntries.h"

namespace {

// A lone "." is how a definition asks for an empty prefix.
void DotMeansEmpty(std::string& text) {
    if (text.size() == 1 && text[0] == '.') text.clear();
}

// Only a to z: other letters of the code page stay as written.
void UpperCaseAsciiLetters(std::string& text) {
    for (char& ch : text)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
}

// Divisors of the generators' numbers must never be zero.
std::int32_t OneIfZero(std::int32_t value) {
    return value == 0 ? 1 : value;
}

// Xd * 0.4 rounded to the nearest integer (halves to even), as decimal text.
std::string DefaultBigTextHeight(std::int32_t xd) {
    const double scaled = static_cast<double>(xd) * 0.4;
    double rounded = std::floor(scaled);
    const double rest = scaled - rounded;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(rounded, 2.0) != 0)) rounded += 1;
    char buffer[24];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(rounded));
    return std::string(buffer, result.ptr);
}

// Replaces a label text shorter than its count by the default sequence, then sets
// the list flag. Counts beyond MaxDefaultLabelCount would need a default sequence
// of many megabytes to gigabytes; such a sequence is always a list whose item k is
// the number k, which is exactly the number fallback of the cell labels. Those
// counts therefore get an empty text with the list flag set: the labels are the
// same and nothing large is built.
void CompleteLabels(std::string& labels, bool& isList, std::int32_t count) {
    if (count > 0 && labels.size() < static_cast<std::size_t>(count)) {
        if (count > MaxDefaultLabelCount) {
            labels.clear();
            isList = true;
            return;
        }
        labels = DefaultLabels(count);
    }
    isList = labels.find(',') != std::string::npos;
}

} // namespace

void LoadSheetDefinition(TSheetDefinition& def, std::string_view section,
                         std::string_view definitionFile, char decimalSeparator) {
    if (section.empty()) return;
    const TIniFile ini(definitionFile);
    LoadSheetDefinition(def, section, ini, decimalSeparator);
}

namespace {

// A resolved value while the keys are read: what a later key's default may take.
using TValue = std::variant<double, std::int32_t, std::string>;

std::string ValueText(const TValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    char buffer[64];
    const auto result =
        std::holds_alternative<double>(value)
            ? std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(value))
            : std::to_chars(buffer, buffer + sizeof buffer, std::get<std::int32_t>(value));
    return std::string(buffer, result.ptr);
}

// For each key of the list whose default is another key's value, that key's place; and
// whether a key's value serves so, and must be kept after it is stored.
struct TDerivedDefaults {
    std::array<std::size_t, DefinitionKeyCount> source{};
    std::array<bool, DefinitionKeyCount> serves{};
};

const TDerivedDefaults& DerivedDefaults() {
    static const TDerivedDefaults derived = [] {
        TDerivedDefaults table;
        const auto keys = DefinitionKeys();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const bool fromKey = keys[i].defaultKind == TKeyDefault::FromKey ||
                                 keys[i].defaultKind == TKeyDefault::BigTextHeight;
            table.source[i] = fromKey ? DefinitionKeyIndex(keys[i].defaultValue) : keys.size();
            if (table.source[i] >= i && fromKey)
                throw std::logic_error("the default of a key must come before it");
            if (fromKey) table.serves[table.source[i]] = true;
        }
        return table;
    }();
    return derived;
}

// Every key looked up in the chosen section, then in its fallback section, then given
// its default, in the order of the list of keys.
class TResolution {
public:
    // Both sections are found once: a file of many sections is searched twice, not
    // for every key. The fallback section's name is the chosen section's Default key,
    // found in the one pass over its lines.
    TResolution(const TIniFile& ini, std::string_view section, char decimalSeparator)
        : section_(section), decimalSeparator_(decimalSeparator), chosen_(ini.Section(section)),
          inChosen_(chosen_), fallback_(FallbackName(inChosen_)),
          fallbackSection_(ini.Section(fallback_)), inFallback_(fallbackSection_) {}

    // Resolves every key, or those of `wanted` alone (which must hold the keys their
    // defaults derive from).
    void Run(TSheetDefinition& r, std::vector<TKeyResolution>* explain,
             const TKeySelection* wanted = nullptr) {
        const auto keys = DefinitionKeys();
        values_.clear();
        values_.reserve(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const TDefinitionKey& key = keys[i];
            if (wanted && !(*wanted)[i]) {
                values_.emplace_back();
                continue;
            }
            TKeyResolution how{key.name, TValueSource::BuiltInDefault, {}, 0, {}};
            values_.push_back(key.type == TKeyType::None ? TValue(fallback_)
                                                         : Resolve(i, key, how));
            if (key.type == TKeyType::None && explain)
                if (const std::optional<TIniEntry>& entry = inChosen_.Of(i))
                    how = TKeyResolution{key.name,
                                         TValueSource::ChosenSection,
                                         std::string(section_),
                                         entry->line,
                                         {}};
            if (explain) {
                how.value = ValueText(values_[i]);
                explain->push_back(how);
            }
            // Moved into the record unless a later key's default is this value.
            if (DerivedDefaults().serves[i])
                Store(r, key, TValue(values_[i]));
            else
                Store(r, key, std::move(values_[i]));
        }
        CompleteLabels(r.Xl, r.XlIsList, r.Xn);
        CompleteLabels(r.Yl, r.YlIsList, r.Yn);
        if (explain) {
            for (TKeyResolution& how : *explain) {
                const std::string* labels = how.key == "Xl"   ? &r.Xl
                                            : how.key == "Yl" ? &r.Yl
                                                              : nullptr;
                if (labels && *labels != how.value) {
                    how.source = TValueSource::DefaultLabels;
                    how.value = *labels;
                }
            }
        }
    }

private:
    static std::string FallbackName(const TKeyEntries& chosen) {
        static const std::size_t index = DefinitionKeyIndex("Default");
        const std::optional<TIniEntry>& entry = chosen.Of(index);
        return entry ? std::string(entry->value) : std::string("Default");
    }

    TValue Default(std::size_t index, const TDefinitionKey& key, TKeyResolution& how) const {
        // The value of the key it derives from, resolved before it.
        const auto ValueOf = [&](std::string_view) -> const TValue& {
            return values_[DerivedDefaults().source[index]];
        };
        how.source = TValueSource::DerivedFromKey;
        switch (key.defaultKind) {
        case TKeyDefault::Fixed:
            how.source = TValueSource::BuiltInDefault;
            if (key.type == TKeyType::Integer) {
                std::int32_t value = 0;
                std::from_chars(key.defaultValue.data(),
                                key.defaultValue.data() + key.defaultValue.size(), value);
                return value;
            }
            if (key.type == TKeyType::Float) return StrToFloatDot(std::string(key.defaultValue), 0);
            return std::string(key.defaultValue);
        case TKeyDefault::FromKey:
            return ValueOf(key.defaultValue);
        case TKeyDefault::SectionLetter:
            return std::string(section_.substr(0, 1));
        case TKeyDefault::BigTextHeight:
            return DefaultBigTextHeight(std::get<std::int32_t>(ValueOf(key.defaultValue)));
        }
        return std::string();
    }

    // The key's value as the reader's nested lookups give it: chosen section, then
    // fallback section, then the default. Each section is searched once for the key, and
    // the default is worked out only when neither section gives the value.
    TValue Resolve(std::size_t index, const TDefinitionKey& key, TKeyResolution& how) const {
        const std::optional<TIniEntry>& inChosen = inChosen_.Of(index);
        const std::optional<TIniEntry>& inFallback = inFallback_.Of(index);
        // Whether the value is read from the chosen section, else from the fallback section.
        const auto from = [&](bool chosen, bool fallback) {
            if (!chosen && !fallback) return false;
            how.source = chosen ? TValueSource::ChosenSection : TValueSource::FallbackSection;
            how.section = chosen ? std::string(section_) : fallback_;
            how.line = chosen ? inChosen->line : inFallback->line;
            return true;
        };
        switch (key.type) {
        case TKeyType::Integer: {
            const auto read = [](const std::optional<TIniEntry>& entry) {
                return entry ? IniInteger(entry->value) : std::nullopt;
            };
            const std::optional<std::int32_t> chosen = read(inChosen), fallback = read(inFallback);
            if (!from(chosen.has_value(), fallback.has_value()))
                return After(key, std::get<std::int32_t>(Default(index, key, how)));
            return After(key, chosen ? *chosen : *fallback);
        }
        case TKeyType::Float: {
            const auto read = [this](const std::optional<TIniEntry>& entry) {
                return entry ? IniFloat(entry->value, decimalSeparator_) : std::nullopt;
            };
            const std::optional<double> chosen = read(inChosen), fallback = read(inFallback);
            if (!from(chosen.has_value(), fallback.has_value())) return Default(index, key, how);
            return chosen ? *chosen : *fallback;
        }
        case TKeyType::None:
        case TKeyType::Text:
        case TKeyType::NumberText: {
            std::string text;
            if (from(inChosen.has_value(), inFallback.has_value()))
                text = inChosen ? inChosen->value : inFallback->value;
            else if (key.type == TKeyType::NumberText)
                text = key.defaultValue;
            else
                text = std::get<std::string>(Default(index, key, how));
            // Read as text: a value that cannot be read as a number gives 1, whatever the
            // fallback section holds.
            if (key.type == TKeyType::NumberText) return StrToFloatDot(text, 1);
            return After(key, std::move(text));
        }
        }
        return std::string();
    }

    static TValue After(const TDefinitionKey& key, std::int32_t value) {
        return key.after == TKeyAfter::ZeroMeansOne ? OneIfZero(value) : value;
    }
    static TValue After(const TDefinitionKey& key, std::string text) {
        if (key.after == TKeyAfter::UpperCaseAscii) UpperCaseAsciiLetters(text);
        if (key.after == TKeyAfter::DotMeansEmpty) DotMeansEmpty(text);
        return text;
    }

    static void Store(TSheetDefinition& r, const TDefinitionKey& key, TValue&& value) {
        std::visit(
            [&](auto member) {
                using TMember = decltype(member);
                if constexpr (std::is_same_v<TMember, double TSheetDefinition::*>)
                    r.*member = std::get<double>(value);
                else if constexpr (std::is_same_v<TMember, std::int32_t TSheetDefinition::*>)
                    r.*member = std::get<std::int32_t>(value);
                else if constexpr (std::is_same_v<TMember, std::string TSheetDefinition::*>)
                    r.*member = std::move(std::get<std::string>(value));
            },
            key.field);
    }

    std::string_view section_;
    char decimalSeparator_;
    TIniSection chosen_;
    TKeyEntries inChosen_;
    std::string fallback_;
    TIniSection fallbackSection_;
    TKeyEntries inFallback_;
    std::vector<TValue> values_;
};

} // namespace

void LoadSheetDefinition(TSheetDefinition& def, std::string_view section, const TIniFile& ini,
                         char decimalSeparator) {
    if (section.empty()) return;
    // Built aside and moved in at the end, so a failure leaves `def` as it was.
    TSheetDefinition r;
    TResolution(ini, section, decimalSeparator).Run(r, nullptr);
    def = std::move(r);
}

TKeySelection SelectKeys(std::span<const std::string_view> names) {
    TKeySelection selection{};
    for (const std::string_view name : names)
        for (std::size_t i = DefinitionKeyIndex(name); i < DefinitionKeyCount;
             i = DerivedDefaults().source[i])
            selection[i] = true;
    return selection;
}

void LoadSheetKeys(TSheetDefinition& def, std::string_view section, const TIniFile& ini,
                   char decimalSeparator, const TKeySelection& keys) {
    if (section.empty()) return;
    TSheetDefinition r;
    TResolution(ini, section, decimalSeparator).Run(r, nullptr, &keys);
    def = std::move(r);
}

std::vector<TKeyResolution> ExplainSheetDefinition(TSheetDefinition& def, std::string_view section,
                                                   const TIniFile& ini, char decimalSeparator) {
    std::vector<TKeyResolution> explain;
    if (section.empty()) return explain;
    TSheetDefinition r;
    TResolution(ini, section, decimalSeparator).Run(r, &explain);
    def = std::move(r);
    return explain;
}

std::string DefaultLabels(std::int32_t count) {
    if (count <= 0) return std::string();
    if (count > MaxDefaultLabelCount) throw std::length_error("default label sequence too long");
    std::string labels;
    if (count <= 34) {
        char ch = '1';
        for (std::int32_t i = 0; i < count; ++i) {
            labels += ch;
            ch = NextLabelChar(ch);
        }
        return labels;
    }
    char buffer[16];
    for (std::int32_t n = 1; n <= count; ++n) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
        labels.append(buffer, result.ptr);
        labels += ',';
    }
    return labels;
}

char NextLabelChar(char ch) {
    if (ch >= '0' && ch <= '8') return static_cast<char>(ch + 1);
    if (ch == '9') return 'A';
    if ((ch >= 'A' && ch <= 'Y') || (ch >= 'a' && ch <= 'y')) return static_cast<char>(ch + 1);
    return '?';
}
