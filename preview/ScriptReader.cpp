/*
 * Reads a script back into a TScriptModel: each command word is dispatched to a method that takes
 * the answers belonging to it and adds what they draw, under the layer and space current at that
 * point. A command that cannot be followed is recorded with a reason, and reading goes on after
 * its line. A whole script is read in one go, with the model's texts pointing into it. A streamed
 * script arrives in pieces through Feed; a command cut off at the end of a piece is undone and
 * read again with the next, and Finish reads what is left and gives the model away.
 */
#include "preview/ScriptReader.h"

#include <array>
#include <atomic>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/Conversions.h"
#include "preview/PreviewSvg.h"
#include "preview/ScriptAnswers.h"
#include "scripts/OutputFrame.h"

namespace {

// Changes a to z and leaves other bytes alone, whatever the locale, so accented Windows-1252
// letters compare by their exact byte.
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

// Each of these powers is exact as a double. PlainNumber uses an index of 14 at most: of its 15
// digits, one has to stand before the point.
constexpr double kPowersOfTen[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Plain digits ("-12.5"), at most 15 of them, read without the general reader: the digits
// and the power of ten are exact doubles, so their quotient is the correctly rounded
// value, as std::from_chars gives it. False for any other text.
bool PlainNumber(std::string_view text, double& value) {
    // "-12.5" gives the digits 125 with one decimal, so 125 / 10 = 12.5, then negated. Forms such
    // as ".5", "5.", "+5" and "1e3" return false here and are left to the general reader.
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    std::uint64_t digits = 0;
    int count = 0, decimals = -1;
    for (; p != end; ++p) {
        if (*p >= '0' && *p <= '9') {
            // A very long run of digits wraps around in this unsigned number, which does no harm:
            // the test of `count` after the loop turns the text away.
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
            ++count;
            if (decimals >= 0) ++decimals;
        } else if (*p == '.' && decimals < 0 && count > 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (count == 0 || count > 15 || decimals == 0) return false;
    value = decimals < 0 ? static_cast<double>(digits)
                         : static_cast<double>(digits) / kPowersOfTen[decimals];
    if (negative) value = -value;
    return true;
}

// A number of the script into `value`; false when the text is none. (Written so, not as an
// optional, for the millions of coordinates of a large script.)
bool ReadNumberText(std::string_view text, double& value) {
    // `value` is set when this returns true; on false it may still be uninitialised, so callers
    // must look at the result first.
    if (PlainNumber(text, value)) return true;
    const std::optional<double> read = ParseDecimalNumber(text, TNumberSyntax{});
    if (read) value = *read;
    return read.has_value();
}

std::optional<double> Number(std::string_view text) {
    double value;
    if (!ReadNumberText(text, value)) return std::nullopt;
    return value;
}

// "x,y" or "x,y,z"; the z is read and dropped, the picture is a plan.
std::optional<TPoint> Point(std::string_view text) {
    // "10,20,0" splits into "10" and "20,0"; the second comma then cuts off "0", which must be a
    // number too, and leaves "20" as y. A text without a comma is no point.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    std::string_view rest = text.substr(comma + 1);
    const std::size_t second = rest.find(',');
    if (second != std::string_view::npos) {
        if (!Number(rest.substr(second + 1))) return std::nullopt;
        rest = rest.substr(0, second);
    }
    TPoint point;
    if (!ReadNumberText(text.substr(0, comma), point.x) || !ReadNumberText(rest, point.y))
        return std::nullopt;
    return point;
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
// An empty optional means success, so `if (const TFailure failure = ...)` is entered when a step
// went wrong. The reasons are views of constants, which is why the model can keep them without a
// copy.
constexpr TFailure kDone = std::nullopt;

bool StartsWith(std::string_view line, std::string_view word) {
    // The blank after the word is required, so a longer word that begins the same way is not
    // counted.
    return line.size() > word.size() && line[word.size()] == ' ' &&
           Is(line.substr(0, word.size()), word);
}

// Room for the lines, texts and inserts of a script, counted from the lines that begin
// with their command, so that a large script is read without moving what was read.
void Reserve(TScriptModel& model, std::string_view script) {
    std::size_t lines = 0, texts = 0, inserts = 0;
    for (std::size_t start = 0; start < script.size();) {
        // Eight bytes hold the longest word looked for, "-insert" with its seven characters, and
        // one more.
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
    // `copies`: the script is not kept, so the texts of the model are copied into its store.
    TReader(std::string_view script, const std::vector<TBlockAttributes>& blocks, bool complete,
            bool copies)
        : answers_(script, complete), blocks_(blocks), copies_(copies) {
        model_.layers.emplace_back(); // the layer current at the start
        // A stream starts with an empty text, so there is nothing to count.
        if (complete) Reserve(model_, script);
    }

    // Reads commands to the end of the text, or, in a piece that more lines follow, up to
    // the command that goes on past it; returns where that command's line starts.
    std::size_t Read(const std::atomic<bool>* cancelled) {
        for (std::uint32_t count = 0;; ++count) {
            // The flag is looked at before the first command and then once every 4096, which keeps
            // its cost out of the loop. A cancelled read leaves the model with what was read so
            // far.
            if (cancelled && count % 4096 == 0 && cancelled->load(std::memory_order_relaxed)) break;
            // Both are taken before the command word, because a command cut off by the end of the
            // piece is read again from that word.
            const TScriptAnswers before = answers_;
            const TCheckpoint checkpoint = Checkpoint();
            const auto word = answers_.Next();
            if (!word) break;
            command_ = *word;
            commandLine_ = answers_.LastLine();
            commandLineText_ = answers_.LastLineText();
            const TFailure failure = Command(*word);
            // This comes before the look at `failure`: a command that ran out of answers in an
            // unfinished script reports that the script ends inside it, which is not true yet and
            // must not be recorded.
            if (answers_.Starved()) {
                // Taken again from its start with the next piece.
                answers_ = before;
                Restore(checkpoint);
                break;
            }
            // What the command added before it failed stays in the model. Skipping the rest of its
            // line keeps the leftover answers from being taken for commands; when the last answer
            // already ended the line, nothing is skipped.
            if (failure) {
                Record(*failure);
                answers_.SkipLine();
            }
        }
        // This is the start of the line, even when the next command stands further along it. The
        // answers keep their place within the line, so commands already read there are not read
        // twice.
        return answers_.LineStart();
    }

    // The next piece of the script, `dropped` bytes further on than the last one.
    void Continue(std::string_view text, std::size_t dropped, bool complete) {
        answers_.Continue(text, dropped, complete);
    }

    TScriptModel Take() { return std::move(model_); }

private:
    // What a command that goes on past the end of a piece may have changed.
    struct TCheckpoint {
        std::size_t lines, layers;
        std::uint32_t layer;
        TLayerUse use;
        TSpace space;
    };
    TCheckpoint Checkpoint() const {
        return {model_.lines.size(), model_.layers.size(), layer_, model_.layers[layer_], space_};
    }
    void Restore(const TCheckpoint& checkpoint) {
        model_.lines.resize(checkpoint.lines);
        // Names of layers that are being removed must leave the index as well, or the second
        // reading would find a number past the end of `layers` and not add the layer again.
        if (model_.layers.size() != checkpoint.layers) {
            model_.layers.resize(checkpoint.layers);
            std::erase_if(layerIndex_,
                          [&](const auto& entry) { return entry.second >= checkpoint.layers; });
        }
        layer_ = checkpoint.layer;
        // Puts back the counts of the layer that was current before the command; the segments of a
        // cut-off line had already been added to them.
        model_.layers[layer_] = checkpoint.use;
        space_ = checkpoint.space;
    }

    // A text of the script as the model keeps it.
    std::string_view Keep(std::string_view text) {
        return copies_ ? model_.store.Keep(text) : text;
    }

    std::uint32_t TextStyle(const TTextStyle& style) {
        // Scripts tend to give many texts in one style in a row, so the last style is tried before
        // the hash is worked out.
        if (!model_.textStyles.empty() && model_.textStyles[lastStyle_] == style) return lastStyle_;
        TStyleKey key;
        // The key holds the bit patterns of the two doubles, so 0 and -0 make different keys; that
        // costs one more style at most and does not change a text.
        std::memcpy(&key.height, &style.height, sizeof key.height);
        std::memcpy(&key.rotation, &style.rotation, sizeof key.rotation);
        // Layer, space and justification share one number without overlapping: layer 3, paper
        // space (1) and L (9) give 3 * 65536 + 1 * 256 + 9 = 196873.
        key.rest = std::uint64_t{style.layer} << 16 |
                   std::uint64_t{static_cast<std::uint8_t>(style.space)} << 8 |
                   static_cast<std::uint8_t>(style.justification);
        const auto [it, added] =
            styleIndex_.try_emplace(key, static_cast<std::uint32_t>(model_.textStyles.size()));
        if (added) model_.textStyles.push_back(style);
        lastStyle_ = it->second;
        return lastStyle_;
    }

    // Each method called here must take exactly the answers its command asks for. One too few and
    // the next answer is read as a command word; one too many and the following command is lost.
    TFailure Command(std::string_view word) {
        if (word.empty()) return kEmptyCommand;
        if (Is(word, "line")) return Line();
        if (Is(word, "text")) return Text();
        if (Is(word, "-layer")) return Layer();
        if (Is(word, "-insert")) return Insert();
        if (Is(word, "-osnap") || Is(word, "FILEDIA")) return AnyAnswer();
        if (Is(word, "TILEMODE")) return TileMode();
        if (Is(word, "UNDO")) return Undo();
        // The comma operator sets the space and then returns kDone; the command has no answers.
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
        // Also false at the end of a piece that more lines follow. The method then returns early
        // as if the script had ended, and Read undoes the command.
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
        // An empty answer without a fallback goes on to Number and fails as not a number.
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
            // The segments form a chain: each starts where the one before ended.
            from = *to;
        }
        return kDone;
    }

    TFailure Text() {
        std::string_view answer;
        if (!Next(answer)) return kEndsInside;
        TJustification justification = TJustification::L;
        // The justification comes before the point and is optional. In "text J MC 10,20 2.5 0 Room
        // 1" the answer after MC is the point; without J the first answer is the point itself, and
        // the text is left-justified on the baseline.
        if (IsOneOf(answer, "J", "Justify")) {
            if (!Next(answer)) return kEndsInside;
            const TJustificationCode* found = nullptr;
            for (const TJustificationCode& j : kJustifications)
                if (Is(answer, j.code)) {
                    found = &j;
                    break;
                }
            if (!found) return kUnknownJustification;
            justification = found->justification;
            if (!Next(answer)) return kEndsInside;
        }
        const auto at = Point(answer);
        if (!at) return kNotAPoint;
        double height = 0, rotation = 0;
        if (!Next(answer)) return kEndsInside;
        if (answer.empty()) return kNoHeight;
        if (!ReadNumberText(answer, height)) return kNotANumber;
        // Written with a negation so that a NaN, for which every comparison is false, would be
        // turned away too.
        if (!(height > 0)) return kHeightNotPositive;
        if (!Next(answer)) return kEndsInside;
        if (answer.empty()) return kNoRotation;
        if (!ReadNumberText(answer, rotation)) return kNotANumber;
        // The content is a text prompt, so blanks belong to it: "Room 1" is one answer here, where
        // Next would stop after "Room".
        const auto content = answers_.RestOfLine();
        if (!content) return kEndsInside;
        // An empty content draws nothing but is no failure, since all the answers were there.
        if (content->empty()) return kDone;
        const std::string_view kept = Keep(*content);
        model_.texts.push_back({*at, kept.data(), static_cast<std::uint32_t>(kept.size()),
                                TextStyle({height, rotation, layer_, space_, justification})});
        ++model_.layers[layer_].texts;
        return kDone;
    }

    TFailure Layer() {
        for (std::string_view option; Next(option) && !option.empty();) {
            // Make and Set do the same here, because a layer is added to the model when its name
            // first turns up. Options are taken until an empty answer, and the last name given is
            // the current layer.
            if (!IsOneOf(option, "M", "Make") && !IsOneOf(option, "S", "Set"))
                return kUnknownOption;
            std::string_view name;
            if (!Next(name)) return kEndsInside;
            if (!name.empty()) layer_ = LayerIndex(name); // empty: the current one stays
        }
        return kDone;
    }

    std::uint32_t LayerIndex(std::string_view name) {
        // Saves building an upper-case key when a script sets the layer it is already on. Layer 0
        // has no name and is not in the index, so it is left out of this test.
        if (layer_ != 0 && Is(model_.layers[layer_].name, name)) return layer_;
        // Names that differ in ASCII case are one layer, shown as first written. The number is the
        // size of `layers` before the push, which is the place the new layer then gets.
        const auto [it, added] =
            layerIndex_.try_emplace(Upper(name), static_cast<std::uint32_t>(model_.layers.size()));
        if (added) model_.layers.push_back({Keep(name)});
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
        // An empty y scale takes the x scale just read, so this must come after it: an x scale of
        // 2 and an empty answer give 2 by 2.
        if (const TFailure failure = ReadNumber(yScale, xScale)) return failure;
        if (const TFailure failure = ReadNumber(rotation, 0.0)) return failure;
        const std::uint32_t count = AttributeCount(block);
        const auto first = static_cast<std::uint32_t>(model_.attributes.size());
        // Each value takes the rest of a line, blanks included. For a block that is not in
        // `blocks_` the count is 0, and whatever follows the rotation is read as a new command.
        for (std::uint32_t k = 0; k < count; ++k) {
            const auto value = answers_.RestOfLine();
            if (!value) {
                // The checkpoint does not cover the attributes, so they are taken back here;
                // otherwise a second reading of the command would leave the first values behind.
                model_.attributes.resize(first);
                return kEndsInside;
            }
            model_.attributes.push_back(Keep(*value));
        }
        model_.inserts.push_back(
            {at, xScale, yScale, rotation, Keep(block), first, count, layer_, space_});
        ++model_.layers[layer_].inserts;
        return kDone;
    }

    std::uint32_t AttributeCount(std::string_view block) {
        // A run of inserts of one block skips the search. The empty name that `lastBlock_` starts
        // with cannot match, as Insert turns away empty names.
        if (block == lastBlock_) return lastCount_;
        std::uint32_t count = 0;
        for (const TBlockAttributes& b : blocks_)
            if (Is(block, b.block)) {
                count = b.count;
                break;
            }
        // A copy and not a view, because the piece of script that `block` points into may be gone
        // by the next insert.
        lastBlock_.assign(block);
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
        // Mark and Back are accepted without any effect on the model: what was read between them
        // stays.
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
        // The systems are listed for the space current at the restore, each name once whatever its
        // case. World has no name to list.
        auto& used = space_ == TSpace::Model ? model_.modelUcs : model_.paperUcs;
        bool known = false;
        for (std::string_view u : used)
            known = known || Is(u, name);
        if (!known) used.push_back(Keep(name));
        return kDone;
    }

    TFailure Pan() {
        TPoint centre;
        if (const TFailure failure = ReadPoint(centre)) return failure;
        std::string_view second;
        if (!Next(second)) return kEndsInside;
        // The expression contains a blank but arrives as one answer, since an answer that opens
        // with a parenthesis runs to its closing one.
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
        // The file format has to be read to reach the name, and is then dropped.
        if (!Next(format) || !Next(name)) return kEndsInside;
        if (name.empty()) return kNoName;
        CurrentStep().drawings.push_back(Keep(name));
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
        // Words that agree in their first 64 characters, whatever their case, share a group for
        // the same reason. A line feed cannot occur in an answer, so it parts the word from the
        // reason without doubt.
        std::string key = Upper(command_.substr(0, 64));
        key += '\n';
        key += reason;
        const auto found = groups_.find(key);
        if (found != groups_.end()) {
            ++model_.notUnderstood[found->second].count;
            return;
        }
        // Past the limit a new kind of failure is counted but not listed, which bounds the memory
        // a text that is no script can take. Groups already listed go on counting.
        if (groups_.size() >= MaxNotUnderstoodGroups) {
            ++model_.ungroupedCount;
            return;
        }
        groups_.emplace(std::move(key), model_.notUnderstood.size());
        model_.notUnderstood.push_back(
            {Keep(command_), reason, commandLine_, Keep(commandLineText_), 1});
    }

    struct TStyleKey {
        std::uint64_t height, rotation, rest;
        bool operator==(const TStyleKey&) const = default;
    };
    struct TStyleHash {
        std::size_t operator()(const TStyleKey& k) const {
            return std::hash<std::uint64_t>()(
                (k.height * 0x9E3779B97F4A7C15ULL ^ k.rotation) * 0x9E3779B97F4A7C15ULL ^ k.rest);
        }
    };

    TScriptAnswers answers_;
    const std::vector<TBlockAttributes>& blocks_;
    bool copies_;
    TScriptModel model_;
    std::unordered_map<TStyleKey, std::uint32_t, TStyleHash> styleIndex_;
    std::uint32_t lastStyle_ = 0;
    // Index into `model_.layers`, valid from the start because the constructor adds layer 0.
    std::uint32_t layer_ = 0;
    TSpace space_ = TSpace::Model;
    std::unordered_map<std::string, std::uint32_t> layerIndex_;
    std::unordered_map<std::string, std::size_t> groups_;
    // Views into the current piece, set anew for each command; Record copies them through Keep
    // before they reach the model.
    std::string_view command_, commandLineText_;
    std::size_t commandLine_ = 0;
    std::string lastBlock_;
    std::uint32_t lastCount_ = 0;
};

} // namespace

// The model's texts point into `script`, which must outlive it. A cancelled read returns the part
// read until then, so the caller has to look at the flag itself.
TScriptModel ReadScript(std::string_view script, const std::vector<TBlockAttributes>& blocks,
                        const std::atomic<bool>* cancelled) {
    TReader reader(script, blocks, true, false);
    reader.Read(cancelled);
    return reader.Take();
}

std::string_view TTextStore::Keep(std::string_view text) {
    constexpr std::size_t kBlock = 256 * 1024;
    if (text.empty()) return {};
    // Up to 65536 bytes go into the shared blocks of 262144, so starting a new block leaves less
    // than a quarter of the old one unused.
    if (text.size() > kBlock / 4) {
        // A block of its own, behind the last one, which stays the one being filled.
        auto own = std::make_shared<char[]>(text.size());
        std::memcpy(own.get(), text.data(), text.size());
        const std::string_view kept(own.get(), text.size());
        // With no block yet, this one becomes the last while `used_` and `size_` are both 0; the
        // next small text then finds no room and starts a shared block, and nothing is written
        // over.
        blocks_.insert(blocks_.end() - (blocks_.empty() ? 0 : 1), std::move(own));
        return kept;
    }
    if (blocks_.empty() || size_ - used_ < text.size()) {
        blocks_.push_back(std::make_shared<char[]>(kBlock));
        used_ = 0;
        size_ = kBlock;
    }
    char* at = blocks_.back().get() + used_;
    std::memcpy(at, text.data(), text.size());
    used_ += text.size();
    return {at, text.size()};
}

struct TScriptStreamReader::TState {
    explicit TState(std::vector<TBlockAttributes> b)
        : blocks(std::move(b)), reader({}, blocks, false, true) {}
    // Must stay declared before `reader`, which is constructed with a reference to it.
    std::vector<TBlockAttributes> blocks;
    TReader reader;
    std::string pending; // the script from the line where the reader goes on
    std::uint64_t lineEnds = 0;
    bool lastEnded = true; // the last byte given ends a line (or none was given)
};

TScriptStreamReader::TScriptStreamReader(std::vector<TBlockAttributes> blocks)
    : state_(std::make_unique<TState>(std::move(blocks))) {}

// Defined here, where TState is a complete type, as the unique pointer needs for deleting it.
TScriptStreamReader::~TScriptStreamReader() = default;

namespace {

// Reads the whole lines of `pending` (the reader's text starts there) and keeps what the
// reader did not finish; true when nothing is left.
bool ReadPending(TReader& reader, std::string& pending) {
    const std::size_t lastLineEnd = pending.rfind('\n');
    if (lastLineEnd == std::string::npos) return false;
    // A partial last line is held back, since its answers could still grow: "5,1" may turn out to
    // be "5,10".
    reader.Continue(std::string_view(pending).substr(0, lastLineEnd + 1), 0, false);
    const std::size_t consumed = reader.Read(nullptr);
    pending.erase(0, consumed);
    // Erasing moves the bytes, and appending may move the buffer, so the reader is pointed at the
    // text again with its positions moved back by what was consumed.
    reader.Continue(pending, consumed, false);
    return pending.empty();
}

} // namespace

void TScriptStreamReader::Feed(std::string_view bytes) {
    if (bytes.empty()) return;
    TState& state = *state_;
    for (const char *at = bytes.data(), *const end = at + bytes.size();;) {
        const void* newline = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        if (!newline) break;
        ++state.lineEnds;
        at = static_cast<const char*>(newline) + 1;
    }
    state.lastEnded = bytes.back() == '\n';
    // Checked before anything of these bytes is read or stored. A last line without an end is not
    // counted yet, because it may go on in the next bytes; Finish counts it.
    if (state.lineEnds > MaxPictureScriptLines) throw TScriptError(PictureTooLargeMessage(Lines()));
    // The reader's text starts where `pending` starts. What the last bytes left (a part of a
    // line, a command that goes on) is finished with the first line of these, and usually
    // the rest is then read where it is, without a copy.
    if (!state.pending.empty()) {
        const std::size_t firstLineEnd = bytes.find('\n');
        if (firstLineEnd == std::string_view::npos) {
            state.pending += bytes;
            return;
        }
        state.pending += bytes.substr(0, firstLineEnd + 1);
        bytes.remove_prefix(firstLineEnd + 1);
        if (!ReadPending(state.reader, state.pending)) {
            state.pending += bytes;
            ReadPending(state.reader, state.pending);
            return;
        }
    }
    const std::size_t lastLineEnd = bytes.rfind('\n');
    if (lastLineEnd != std::string_view::npos) {
        // Nothing is pending here, so the reader stands at the start of its text and nothing is
        // dropped.
        state.reader.Continue(bytes.substr(0, lastLineEnd + 1), 0, false);
        const std::size_t consumed = state.reader.Read(nullptr);
        bytes.remove_prefix(consumed);
        // The caller's bytes are valid during this call and no longer, so what is unread is copied
        // and the reader pointed at the copy. Texts already in the model were copied by Keep.
        state.pending.assign(bytes);
        state.reader.Continue(state.pending, consumed, false);
    } else {
        state.pending.assign(bytes);
    }
}

TScriptModel TScriptStreamReader::Finish() {
    TState& state = *state_;
    if (Lines() > MaxPictureScriptLines) throw TScriptError(PictureTooLargeMessage(Lines()));
    // Marking the text as complete lets a last line without an end be read, and makes a command
    // that still lacks answers a recorded failure instead of one to wait for.
    state.reader.Continue(state.pending, 0, true);
    state.reader.Read(nullptr);
    // The model is moved out and not copied, so call Finish once, after the last Feed.
    TScriptModel model = state.reader.Take();
    state.pending.clear();
    return model;
}

std::uint64_t TScriptStreamReader::Lines() const {
    return state_->lineEnds + (state_->lastEnded ? 0 : 1);
}
