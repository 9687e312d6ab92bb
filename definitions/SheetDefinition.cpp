#include "definitions/SheetDefinition.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "app/uLib/Conversions.h"
#include "definitions/DefinitionKeys.h"
#include "definitions/IniFile.h"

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

// Every key looked up in the chosen section, then in its fallback section, then given
// its default, in the order of the list of keys.
class TResolution {
public:
    TResolution(const TIniFile& ini, std::string_view section, char decimalSeparator)
        : ini_(ini), section_(section), decimalSeparator_(decimalSeparator),
          fallback_(ini.ReadString(section, "Default", "Default")) {}

    void Run(TSheetDefinition& r, std::vector<TKeyResolution>* explain) {
        const auto keys = DefinitionKeys();
        values_.assign(keys.size(), TValue{});
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const TDefinitionKey& key = keys[i];
            TKeyResolution how{key.name, TValueSource::BuiltInDefault, {}, {}};
            values_[i] = key.type == TKeyType::None ? TValue(fallback_) : Resolve(key, how);
            if (key.type == TKeyType::None && Present(section_, key.name))
                how = TKeyResolution{
                    key.name, TValueSource::ChosenSection, std::string(section_), {}};
            Store(r, key, values_[i]);
            how.value = ValueText(values_[i]);
            if (explain) explain->push_back(std::move(how));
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
    bool Present(std::string_view section, std::string_view key) const {
        // A value equal to one marker still differs from the other.
        return ini_.ReadString(section, key, "\x01") != "\x01" ||
               ini_.ReadString(section, key, "\x02") != "\x02";
    }
    bool ReadsAsInteger(std::string_view section, std::string_view key) const {
        return ini_.ReadInteger(section, key, 0) == ini_.ReadInteger(section, key, 1);
    }
    bool ReadsAsFloat(std::string_view section, std::string_view key) const {
        return ini_.ReadFloat(section, key, 0, decimalSeparator_) ==
               ini_.ReadFloat(section, key, 1, decimalSeparator_);
    }

    const TValue& ValueOf(std::string_view name) const {
        const auto keys = DefinitionKeys();
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i].name == name) return values_[i];
        throw std::logic_error("no key " + std::string(name));
    }

    TValue Default(const TDefinitionKey& key, TKeyResolution& how) const {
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
    // fallback section, then the default.
    TValue Resolve(const TDefinitionKey& key, TKeyResolution& how) const {
        const TValue def = Default(key, how);
        const auto from = [&](TValueSource source, const std::string& section) {
            how.source = source;
            how.section = section;
        };
        switch (key.type) {
        case TKeyType::Integer: {
            const std::int32_t value = ini_.ReadInteger(
                section_, key.name,
                ini_.ReadInteger(fallback_, key.name, std::get<std::int32_t>(def)));
            if (ReadsAsInteger(section_, key.name))
                from(TValueSource::ChosenSection, std::string(section_));
            else if (ReadsAsInteger(fallback_, key.name))
                from(TValueSource::FallbackSection, fallback_);
            return After(key, value);
        }
        case TKeyType::Float: {
            const double value = ini_.ReadFloat(
                section_, key.name,
                ini_.ReadFloat(fallback_, key.name, std::get<double>(def), decimalSeparator_),
                decimalSeparator_);
            if (ReadsAsFloat(section_, key.name))
                from(TValueSource::ChosenSection, std::string(section_));
            else if (ReadsAsFloat(fallback_, key.name))
                from(TValueSource::FallbackSection, fallback_);
            return value;
        }
        case TKeyType::None:
        case TKeyType::Text:
        case TKeyType::NumberText: {
            const std::string defaultText = key.type == TKeyType::NumberText
                                                ? std::string(key.defaultValue)
                                                : std::get<std::string>(def);
            const std::string text = ini_.ReadString(
                section_, key.name, ini_.ReadString(fallback_, key.name, defaultText));
            if (Present(section_, key.name))
                from(TValueSource::ChosenSection, std::string(section_));
            else if (Present(fallback_, key.name))
                from(TValueSource::FallbackSection, fallback_);
            // Read as text: a value that cannot be read as a number gives 1, whatever the
            // fallback section holds.
            if (key.type == TKeyType::NumberText) return StrToFloatDot(text, 1);
            return After(key, text);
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

    static void Store(TSheetDefinition& r, const TDefinitionKey& key, const TValue& value) {
        std::visit(
            [&](auto member) {
                using TMember = decltype(member);
                if constexpr (std::is_same_v<TMember, double TSheetDefinition::*>)
                    r.*member = std::get<double>(value);
                else if constexpr (std::is_same_v<TMember, std::int32_t TSheetDefinition::*>)
                    r.*member = std::get<std::int32_t>(value);
                else if constexpr (std::is_same_v<TMember, std::string TSheetDefinition::*>)
                    r.*member = std::get<std::string>(value);
            },
            key.field);
    }

    const TIniFile& ini_;
    std::string_view section_;
    char decimalSeparator_;
    std::string fallback_;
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
