#include "definitions/SheetDefinition.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "app/uLib/Conversions.h"
#include "definitions/IniFile.h"

namespace {

// One key looked up in the chosen section, then in its fallback section, then
// given its built-in default.
class TResolver {
public:
    TResolver(const TIniFile& ini, std::string_view section, char decimalSeparator)
        : ini_(ini), section_(section), decimalSeparator_(decimalSeparator),
          fallback_(ini.ReadString(section, "Default", "Default")) {}

    std::string Text(std::string_view key, std::string_view def) const {
        return ini_.ReadString(section_, key, ini_.ReadString(fallback_, key, def));
    }
    std::int32_t Integer(std::string_view key, std::int32_t def) const {
        return ini_.ReadInteger(section_, key, ini_.ReadInteger(fallback_, key, def));
    }
    double Float(std::string_view key, double def) const {
        return ini_.ReadFloat(section_, key, ini_.ReadFloat(fallback_, key, def, decimalSeparator_),
                              decimalSeparator_);
    }

private:
    const TIniFile& ini_;
    std::string_view section_;
    char decimalSeparator_;
    std::string fallback_;
};

// A lone "." is how a definition asks for an empty prefix.
std::string DotMeansEmpty(std::string text) {
    return text == "." ? std::string() : text;
}

// Only a to z: other letters of the code page stay as written.
std::string UpperCaseAsciiLetters(std::string text) {
    for (char& ch : text)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return text;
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

void LoadSheetDefinition(TSheetDefinition& def, std::string_view section, const TIniFile& ini,
                         char decimalSeparator) {
    if (section.empty()) return;
    const TResolver key(ini, section, decimalSeparator);

    // Built aside and moved in at the end, so a failure leaves `def` as it was.
    TSheetDefinition r;
    r.Xo = key.Float("Xo", 0);
    r.Yo = key.Float("Yo", 0);
    r.Xd = key.Integer("Xd", 0);
    r.Yd = key.Integer("Yd", 0);
    r.Xs = key.Integer("Xs", 1);
    r.Ys = key.Integer("Ys", 1);
    r.Xn = key.Integer("Xn", 1);
    r.Yn = key.Integer("Yn", 1);
    r.Xl = key.Text("Xl", "");
    r.Yl = key.Text("Yl", "");
    r.Labels = UpperCaseAsciiLetters(key.Text("Labels", "XY"));
    r.LayL = key.Text("LayL", "0");
    r.LayC = key.Text("LayC", "0");
    r.TextC = key.Text("TextC", "2");
    const std::string rot = key.Text("Rot", "0");
    r.RotC = key.Text("RotC", rot);
    const std::string prefix = key.Text("Prefix", section.substr(0, 1));
    r.PrefixC = DotMeansEmpty(key.Text("PrefixC", prefix));
    r.LayB = key.Text("LayB", "0");
    r.TextB = key.Text("TextB", DefaultBigTextHeight(r.Xd));
    r.LayK = key.Text("LayK", "0");
    r.TextK = key.Text("TextK", "1");
    r.RotK = key.Text("RotK", rot);
    r.PrefixK = DotMeansEmpty(key.Text("PrefixK", "KL"));
    r.DecK = key.Integer("DecK", 0);
    r.DivK = OneIfZero(key.Integer("DivK", 1));
    r.LayH = key.Text("LayH", "0");
    r.TextH = key.Text("TextH", "1");
    r.RotH = key.Text("RotH", rot);
    r.PrefixH = DotMeansEmpty(key.Text("PrefixH", r.PrefixC));
    r.LayR = key.Text("LayR", "0");
    r.TextR = key.Text("TextR", "5");
    r.RotR = key.Text("RotR", rot);
    r.RotS = key.Text("RotS", rot);
    r.LayS = key.Text("LayS", "0");
    r.SkalaS = key.Text("SkalaS", "1");
    r.PrefixSX = DotMeansEmpty(key.Text("PrefixSX", "X="));
    r.PrefixSY = DotMeansEmpty(key.Text("PrefixSY", "Y="));
    r.LayT = key.Text("LayT", "0");
    r.SkalaT = key.Text("SkalaT", r.SkalaS);
    r.DecS = key.Integer("DecS", r.DecK);
    r.DivS = OneIfZero(key.Integer("DivS", r.DivK));
    r.UCS = key.Text("UCS", "");
    r.UCS_PS = key.Text("UCS-PS", "");
    // Read as text: a value that cannot be read as a number gives 1, whatever the
    // fallback section holds.
    r.UCS_PS_Skala = StrToFloatDot(key.Text("UCS-PS-Skala", "1"), 1);
    r.BlockKeyplanNr = key.Text("BlockKeyplanNr", "S-KEYPLAN-NR");
    r.BlockStamp = key.Text("BlockStamp", "S-STAMP-NR");
    r.BlockStampX = key.Text("BlockStampX", "413");
    r.BlockStampY = key.Text("BlockStampY", "0");
    r.DwgPrefix = key.Text("DwgPrefix", "");
    r.DwgSuffix = key.Text("DwgSuffix", "");
    r.DwgFormat = key.Text("DwgFormat", "");
    r.NrPrefix = key.Text("NrPrefix", "");
    r.NrSuffix = key.Text("NrSuffix", "");
    r.NrFormat = key.Text("NrFormat", "");
    r.NrUrval = key.Text("NrUrval", "");
    r.KK = key.Text("KK", "KK");
    r.KKLB = key.Text("KKLB", "KKLB");
    r.KKLT = key.Text("KKLT", "KKLT");
    r.KKRB = key.Text("KKRB", "KKRB");
    r.KKRT = key.Text("KKRT", "KKRT");

    CompleteLabels(r.Xl, r.XlIsList, r.Xn);
    CompleteLabels(r.Yl, r.YlIsList, r.Yn);
    def = std::move(r);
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
