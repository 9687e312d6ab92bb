#include "preview/ScriptReader.h"

#include <array>
#include <atomic>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/Conversions.h"
#include "preview/ScriptAnswers.h"

namespace {

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool Is(std::string_view answer, std::string_view word) {
    if (answer.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (UpperAscii(answer[i]) != UpperAscii(word[i])) return false;
    return true;
}

bool IsOneOf(std::string_view answer, std::string_view a, std::string_view b) {
    return Is(answer, a) || Is(answer, b);
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = UpperAscii(c);
    return upper;
}

std::optional<double> Number(std::string_view text) {
    return ParseDecimalNumber(text, TNumberSyntax{});
}

// "x,y" or "x,y,z"; the z is read and dropped, the picture is a plan.
std::optional<TPoint> Point(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    std::string_view rest = text.substr(comma + 1);
    const std::size_t second = rest.find(',');
    if (second != std::string_view::npos) {
        if (!Number(rest.substr(second + 1))) return std::nullopt;
        rest = rest.substr(0, second);
    }
    const auto x = Number(text.substr(0, comma));
    const auto y = Number(rest);
    if (!x || !y) return std::nullopt;
    return TPoint{*x, *y};
}

struct TJustificationCode {
    std::string_view code;
    TJustification justification;
};
constexpr std::array<TJustificationCode, 13> kJustifications = {{
    {"TL", TJustification::TL},
    {"TC", TJustification::TC},
    {"TR", TJustification::TR},
    {"ML", TJustification::ML},
    {"MC", TJustification::MC},
    {"MR", TJustification::MR},
    {"BL", TJustification::BL},
    {"BC", TJustification::BC},
    {"BR", TJustification::BR},
    {"L", TJustification::L},
    {"C", TJustification::C},
    {"R", TJustification::R},
    {"M", TJustification::M},
}};

// Reasons, as the legend lists them.
constexpr std::string_view kUnknownCommand = "command not known to the preview";
constexpr std::string_view kEmptyCommand =
    "empty line at the command prompt (repeats the last command)";
constexpr std::string_view kEndsInside = "the script ends inside the command";
constexpr std::string_view kNotAPoint = "an answer is not a point x,y";
constexpr std::string_view kNotANumber = "an answer is not a number";
constexpr std::string_view kUnknownOption = "option not known to the preview";
constexpr std::string_view kUnknownJustification = "justification not known to the preview";
constexpr std::string_view kNoHeight = "no text height (the drawing's default is not known)";
constexpr std::string_view kHeightNotPositive = "text height not above 0";
constexpr std::string_view kNoRotation = "no text rotation (the drawing's default is not known)";
constexpr std::string_view kNoName = "no name given";
constexpr std::string_view kPanByDisplacement =
    "pan by a displacement (only a pan to the view centre is shown)";

// Why the reader gives up on a command (an exception-free value); kDone when it did not.
using TFailure = std::optional<std::string_view>;
constexpr TFailure kDone = std::nullopt;

bool StartsWith(std::string_view line, std::string_view word) {
    return line.size() > word.size() && line[word.size()] == ' ' &&
           Is(line.substr(0, word.size()), word);
}

// Room for the lines, texts and inserts of a script, counted from the lines that begin
// with their command, so that a large script is read without moving what was read.
void Reserve(TScriptModel& model, std::string_view script) {
    std::size_t lines = 0, texts = 0, inserts = 0;
    for (std::size_t start = 0; start < script.size();) {
        const std::string_view rest = script.substr(start, 8);
        if (StartsWith(rest, "text"))
            ++texts;
        else if (StartsWith(rest, "line"))
            ++lines;
        else if (Is(rest.substr(0, 7), "-insert"))
            ++inserts;
        const void* newline = std::memchr(script.data() + start, '\n', script.size() - start);
        start =
            newline
                ? static_cast<std::size_t>(static_cast<const char*>(newline) - script.data()) + 1
                : script.size();
    }
    model.lines.reserve(lines);
    model.texts.reserve(texts);
    model.inserts.reserve(inserts);
}

class TReader {
public:
    TReader(std::string_view script, const std::vector<TBlockAttributes>& blocks)
        : answers_(script), blocks_(blocks) {
        model_.layers.emplace_back(); // the layer current at the start
        Reserve(model_, script);
    }

    TScriptModel Read(const std::atomic<bool>* cancelled) {
        for (std::uint32_t count = 0; const auto word = answers_.Next(); ++count) {
            if (cancelled && count % 4096 == 0 && cancelled->load(std::memory_order_relaxed)) break;
            command_ = *word;
            commandLine_ = answers_.LastLine();
            commandLineText_ = answers_.LastLineText();
            if (const TFailure failure = Command(*word)) {
                Record(*failure);
                answers_.SkipLine();
            }
        }
        return std::move(model_);
    }

private:
    TFailure Command(std::string_view word) {
        if (word.empty()) return kEmptyCommand;
        if (Is(word, "line")) return Line();
        if (Is(word, "text")) return Text();
        if (Is(word, "-layer")) return Layer();
        if (Is(word, "-insert")) return Insert();
        if (Is(word, "-osnap") || Is(word, "FILEDIA")) return AnyAnswer();
        if (Is(word, "TILEMODE")) return TileMode();
        if (Is(word, "UNDO")) return Undo();
        if (Is(word, "MSPACE")) return space_ = TSpace::Model, kDone;
        if (Is(word, "PSPACE")) return space_ = TSpace::Paper, kDone;
        if (Is(word, "UCS")) return Ucs();
        if (Is(word, "-PAN")) return Pan();
        if (Is(word, "SAVEAS")) return SaveAs();
        if (Is(word, "-PLOT")) return Plot();
        return kUnknownCommand;
    }

    // The next answer into `answer`; false at the end of the script.
    bool Next(std::string_view& answer) {
        const auto next = answers_.Next();
        if (!next) return false;
        answer = *next;
        return true;
    }

    TFailure ReadPoint(TPoint& point) {
        std::string_view answer;
        if (!Next(answer)) return kEndsInside;
        const auto read = Point(answer);
        if (!read) return kNotAPoint;
        point = *read;
        return kDone;
    }

    // A number; an empty answer takes `fallback` when there is one.
    TFailure ReadNumber(double& value, std::optional<double> fallback) {
        std::string_view answer;
        if (!Next(answer)) return kEndsInside;
        if (answer.empty() && fallback) {
            value = *fallback;
            return kDone;
        }
        const auto read = Number(answer);
        if (!read) return kNotANumber;
        value = *read;
        return kDone;
    }

    TFailure Line() {
        TPoint from;
        if (const TFailure failure = ReadPoint(from)) return failure;
        for (std::string_view answer; Next(answer) && !answer.empty();) {
            const auto to = Point(answer);
            if (!to) return kNotAPoint;
            model_.lines.push_back({from, *to, layer_, space_});
            ++model_.layers[layer_].lines;
            from = *to;
        }
        return kDone;
    }

    TFailure Text() {
        std::string_view answer;
        if (!Next(answer)) return kEndsInside;
        TJustification justification = TJustification::L;
        if (IsOneOf(answer, "J", "Justify")) {
            if (!Next(answer)) return kEndsInside;
            const TJustificationCode* found = nullptr;
            for (const TJustificationCode& j : kJustifications)
                if (Is(answer, j.code)) found = &j;
            if (!found) return kUnknownJustification;
            justification = found->justification;
            if (!Next(answer)) return kEndsInside;
        }
        const auto at = Point(answer);
        if (!at) return kNotAPoint;
        double height = 0, rotation = 0;
        if (!Next(answer)) return kEndsInside;
        if (answer.empty()) return kNoHeight;
        if (const auto h = Number(answer))
            height = *h;
        else
            return kNotANumber;
        if (!(height > 0)) return kHeightNotPositive;
        if (!Next(answer)) return kEndsInside;
        if (answer.empty()) return kNoRotation;
        if (const auto r = Number(answer))
            rotation = *r;
        else
            return kNotANumber;
        const auto content = answers_.RestOfLine();
        if (!content) return kEndsInside;
        if (content->empty()) return kDone;
        model_.texts.push_back({*at, height, rotation, *content, layer_, space_, justification});
        ++model_.layers[layer_].texts;
        return kDone;
    }

    TFailure Layer() {
        for (std::string_view option; Next(option) && !option.empty();) {
            if (!IsOneOf(option, "M", "Make") && !IsOneOf(option, "S", "Set"))
                return kUnknownOption;
            std::string_view name;
            if (!Next(name)) return kEndsInside;
            if (!name.empty()) layer_ = LayerIndex(name); // empty: the current one stays
        }
        return kDone;
    }

    std::uint32_t LayerIndex(std::string_view name) {
        if (layer_ != 0 && Is(model_.layers[layer_].name, name)) return layer_;
        const auto [it, added] =
            layerIndex_.try_emplace(Upper(name), static_cast<std::uint32_t>(model_.layers.size()));
        if (added) model_.layers.push_back({name});
        return it->second;
    }

    TFailure Insert() {
        std::string_view block;
        if (!Next(block)) return kEndsInside;
        if (block.empty()) return kNoName;
        TPoint at;
        if (const TFailure failure = ReadPoint(at)) return failure;
        double xScale = 1, yScale = 1, rotation = 0;
        if (const TFailure failure = ReadNumber(xScale, 1.0)) return failure;
        if (const TFailure failure = ReadNumber(yScale, xScale)) return failure;
        if (const TFailure failure = ReadNumber(rotation, 0.0)) return failure;
        const std::uint32_t count = AttributeCount(block);
        const auto first = static_cast<std::uint32_t>(model_.attributes.size());
        for (std::uint32_t k = 0; k < count; ++k) {
            const auto value = answers_.RestOfLine();
            if (!value) {
                model_.attributes.resize(first);
                return kEndsInside;
            }
            model_.attributes.push_back(*value);
        }
        model_.inserts.push_back(
            {at, xScale, yScale, rotation, block, first, count, layer_, space_});
        ++model_.layers[layer_].inserts;
        return kDone;
    }

    std::uint32_t AttributeCount(std::string_view block) {
        if (block == lastBlock_) return lastCount_;
        std::uint32_t count = 0;
        for (const TBlockAttributes& b : blocks_)
            if (Is(block, b.block)) {
                count = b.count;
                break;
            }
        lastBlock_ = block;
        lastCount_ = count;
        return count;
    }

    TFailure AnyAnswer() {
        std::string_view answer;
        return Next(answer) ? kDone : kEndsInside;
    }

    TFailure TileMode() {
        std::string_view answer;
        if (!Next(answer)) return kEndsInside;
        if (answer == "0")
            space_ = TSpace::Paper;
        else if (answer == "1")
            space_ = TSpace::Model;
        else
            return kUnknownOption;
        return kDone;
    }

    TFailure Undo() {
        std::string_view answer;
        if (!Next(answer)) return kEndsInside;
        return IsOneOf(answer, "M", "Mark") || IsOneOf(answer, "B", "Back") ? kDone
                                                                            : kUnknownOption;
    }

    TFailure Ucs() {
        std::string_view option;
        if (!Next(option)) return kEndsInside;
        if (IsOneOf(option, "W", "World")) return kDone;
        if (!IsOneOf(option, "R", "Restore")) return kUnknownOption;
        std::string_view name;
        if (!Next(name)) return kEndsInside;
        if (name.empty()) return kNoName;
        auto& used = space_ == TSpace::Model ? model_.modelUcs : model_.paperUcs;
        bool known = false;
        for (std::string_view u : used)
            known = known || Is(u, name);
        if (!known) used.push_back(name);
        return kDone;
    }

    TFailure Pan() {
        TPoint centre;
        if (const TFailure failure = ReadPoint(centre)) return failure;
        std::string_view second;
        if (!Next(second)) return kEndsInside;
        if (!Is(second, "(getvar \"viewctr\")")) return kPanByDisplacement;
        model_.walk.push_back({centre, space_, commandLine_, {}, false});
        return kDone;
    }

    // The step a save or plot belongs to: the last pan's, or one without a centre.
    TWalkStep& CurrentStep() {
        if (model_.walk.empty()) {
            model_.walk.push_back({{}, space_, commandLine_, {}, false});
            model_.walk.back().hasCentre = false;
        }
        return model_.walk.back();
    }

    TFailure SaveAs() {
        std::string_view format, name;
        if (!Next(format) || !Next(name)) return kEndsInside;
        if (name.empty()) return kNoName;
        CurrentStep().drawings.push_back(name);
        return kDone;
    }

    TFailure Plot() {
        std::string_view answer;
        if (!Next(answer)) return kEndsInside;
        if (!IsOneOf(answer, "N", "No")) return kUnknownOption; // the detailed dialogue
        // Layout, device, page setup, plot to file, save the page setup, proceed.
        for (int k = 0; k < 6; ++k)
            if (!Next(answer)) return kEndsInside;
        if (!IsOneOf(answer, "N", "No")) CurrentStep().plotted = true;
        return kDone;
    }

    void Record(std::string_view reason) {
        ++model_.notUnderstoodCount;
        std::string key = Upper(command_.substr(0, 64));
        key += '\n';
        key += reason;
        const auto found = groups_.find(key);
        if (found != groups_.end()) {
            ++model_.notUnderstood[found->second].count;
            return;
        }
        if (groups_.size() >= MaxNotUnderstoodGroups) {
            ++model_.ungroupedCount;
            return;
        }
        groups_.emplace(std::move(key), model_.notUnderstood.size());
        model_.notUnderstood.push_back({command_, reason, commandLine_, commandLineText_, 1});
    }

    TScriptAnswers answers_;
    const std::vector<TBlockAttributes>& blocks_;
    TScriptModel model_;
    std::uint32_t layer_ = 0;
    TSpace space_ = TSpace::Model;
    std::unordered_map<std::string, std::uint32_t> layerIndex_;
    std::unordered_map<std::string, std::size_t> groups_;
    std::string_view command_, commandLineText_;
    std::size_t commandLine_ = 0;
    std::string_view lastBlock_;
    std::uint32_t lastCount_ = 0;
};

} // namespace

TScriptModel ReadScript(std::string_view script, const std::vector<TBlockAttributes>& blocks,
                        const std::atomic<bool>* cancelled) {
    return TReader(script, blocks).Read(cancelled);
}
