/*
 * Turns a resolved sheet definition, the origin of its values and the findings of a check into
 * lines of text on a stream. Both definition printouts take a field's text from the same helper,
 * which picks the format by the field's type, so a value reads the same with or without its
 * origin. Strings from definitions pass through ShownText on the way out, while the file name is
 * written as the caller gives it and must already be fit to show. Nothing here flushes the stream
 * or looks at its state.
 */
#include "cli/DefinitionReport.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <string>

#include "cli/TerminalText.h"
#include "definitions/DefinitionKeys.h"

// The shortest digits that read back as the same double, without an exponent in the usual range:
// 100000 gives "100000", where to_chars left to choose would give "1e+05".
std::string PlainNumber(double value) {
    char buffer[400];
    const double magnitude = std::fabs(value);
    // NaN and infinity fail this test and take the general form.
    const bool plain = value == 0 || (magnitude >= 1e-5 && magnitude < 1e16);
    const auto result =
        plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
              : std::to_chars(buffer, buffer + sizeof buffer, value);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("?");
}

namespace {

// The field's value as the printout writes it; empty for a key without a field.
std::string FieldText(const TSheetDefinition& def, const TDefinitionKey& key) {
    // The key table holds pointers to members, so the alternative held selects both the field and
    // its format.
    return std::visit(
        [&](auto member) -> std::string {
            using TMember = decltype(member);
            if constexpr (std::is_same_v<TMember, double TSheetDefinition::*>)
                return PlainNumber(def.*member);
            else if constexpr (std::is_same_v<TMember, std::int32_t TSheetDefinition::*>)
                return std::to_string(def.*member);
            else if constexpr (std::is_same_v<TMember, std::string TSheetDefinition::*>)
                return ShownText(def.*member);
            else
                return {};
        },
        key.field);
}

template <class Line> void ForEachField(const TSheetDefinition& def, Line line) {
    for (const TDefinitionKey& key : DefinitionKeys()) {
        if (key.fieldName.empty()) continue;
        line(key, std::string(key.fieldName) + "=" + FieldText(def, key));
        // The two flags have no key of their own; PrintExplanation puts them at the same place.
        if (key.name == "Yl") {
            line(key, std::string("XlIsList=") + (def.XlIsList ? "true" : "false"));
            line(key, std::string("YlIsList=") + (def.YlIsList ? "true" : "false"));
        }
    }
}

} // namespace

void PrintDefinition(std::ostream& out, const TSheetDefinition& def) {
    ForEachField(def,
                 [&out](const TDefinitionKey&, const std::string& line) { out << line << '\n'; });
}

// For a key with a field the value comes from `def`, not from the resolution, so both must stem
// from the same reading.
void PrintExplanation(std::ostream& out, const TSheetDefinition& def,
                      const std::vector<TKeyResolution>& explanation, std::string_view fileName) {
    for (const TKeyResolution& how : explanation) {
        const TDefinitionKey* key = FindDefinitionKey(how.key);
        std::string line = key && !key->fieldName.empty()
                               ? std::string(key->fieldName) + "=" + FieldText(def, *key)
                               : std::string(how.key) + "=" + ShownText(how.value);
        line += "    <- ";
        // A value found in the file ends up as, say, `Xn=4    <- [North], sheets.ini:12`.
        switch (how.source) {
        case TValueSource::ChosenSection:
        case TValueSource::FallbackSection:
            line += ShownText("[" + how.section + "]");
            line += how.source == TValueSource::FallbackSection ? " (fallback section)" : "";
            line += ", " + std::string(fileName) + ":" + std::to_string(how.line);
            break;
        case TValueSource::BuiltInDefault:
            line += "built-in default";
            break;
        case TValueSource::DerivedFromKey:
            line += key ? "derived: " + DefaultDescription(*key) : "derived";
            break;
        case TValueSource::DefaultLabels:
            line += "default label sequence (the text was shorter than its count)";
            break;
        }
        out << line << '\n';
        if (how.key == "Yl")
            out << "XlIsList=" << (def.XlIsList ? "true" : "false") << '\n'
                << "YlIsList=" << (def.YlIsList ? "true" : "false") << '\n';
    }
}

void PrintFindings(std::ostream& out, const std::vector<TFinding>& findings, const TIniFile& ini,
                   std::string_view fileName) {
    const std::string* group = nullptr;
    for (const TFinding& finding : findings) {
        // Only neighbours are grouped: findings for A, A, B, A give three headings. One without a
        // section prints no heading and leaves the current group open.
        if (!finding.section.empty() && (!group || *group != finding.section)) {
            out << fileName << ": in section " << ShownText("[" + finding.section + "]") << ":\n";
            group = &finding.section;
        }
        // A finding about a section as a whole stands at the section's own line.
        std::size_t line = finding.line;
        if (line == 0 && !finding.section.empty()) line = ini.Section(finding.section).Line();
        out << fileName;
        // Zero means no line is known, so the number is left out.
        if (line != 0) out << ':' << line;
        out << ": warning: " << ShownText(finding.text) << '\n';
    }
}
