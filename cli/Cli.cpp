#include "cli/Cli.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "base/Conversions.h"
#include "base/Cp1252.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/Terminal.h"
#include "cli/DefinitionReport.h"
#include "cli/TerminalText.h"
#include "cli/UsageError.h"
#include "definitions/DefinitionText.h"
#include "definitions/ExampleDefinitions.h"
#include "definitions/IniFile.h"
#include "definitions/SheetDefinition.h"
#include "preview/Picture.h"
#include "preview/PreviewOptions.h"
#include "preview/PreviewSvg.h"
#include "scripts/AreaSelection.h"
#include "scripts/DefinitionCheck.h"
#include "scripts/OutputFrame.h"
#include "scripts/OutputKinds.h"
#include "scripts/Request.h"
#include "scripts/SheetIndex.h"

namespace {

enum ExitStatus : int { kDone = 0, kFailed = 1, kUsage = 2, kNothingProduced = 3 };

std::string FromTerminal(std::string_view text) {
    return FromTerminalText(text);
}

// Parses "2008-03-14T09:05:07" strictly; nothing for any other text or an impossible date.
std::optional<TDateTime> ParseAt(std::string_view text) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    auto field = [&text](std::size_t pos, std::size_t len, int& value) {
        for (std::size_t i = pos; i < pos + len; ++i)
            if (text[i] < '0' || text[i] > '9') return false;
        auto [ptr, ec] = std::from_chars(text.data() + pos, text.data() + pos + len, value);
        return ec == std::errc() && ptr == text.data() + pos + len;
    };
    TDateTime at;
    if (!field(0, 4, at.year) || !field(5, 2, at.month) || !field(8, 2, at.day) ||
        !field(11, 2, at.hour) || !field(14, 2, at.minute) || !field(17, 2, at.second))
        return std::nullopt;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (at.month < 1 || at.month > 12 || at.day < 1 || at.day > kDays[at.month - 1] ||
        at.hour > 23 || at.minute > 59 || at.second > 59)
        return std::nullopt;
    const bool leap = (at.year % 4 == 0 && at.year % 100 != 0) || at.year % 400 == 0;
    if (at.month == 2 && at.day == 29 && !leap) return std::nullopt;
    return at;
}

// The definitions a command reads: the named file, the program's own file, or, when the
// program has none yet, the example definitions a new user starts with.
struct TDefinitionSource {
    std::string path;         // native path of the file to read
    bool useExamples = false; // the program's file is missing: read the examples instead
    // The reader of the file's text (or of the examples): the check, the resolution and
    // the line numbers printed all come from it.
    std::shared_ptr<const TIniFile> definitions;
    // The file beside which an Area key's file lies, for the check; none for the examples.
    std::string AreaBase() const { return useExamples ? std::string() : path; }
    // How findings name the file on the terminal.
    std::string Name() const {
        return useExamples ? "(example definitions)" : VisibleTerminalText(path);
    }
};

std::optional<TDefinitionSource> ChooseDefinitions(const std::string& given,
                                                   const TCliEnvironment& env, std::ostream& err) {
    const bool explicitFile = !given.empty();
    TDefinitionSource source{explicitFile ? given : env.definitionFile, false, {}};
    // Reading fails loudly here, where the window would read an empty file, so that a
    // mistyped path is not taken for a file without sections; a folder, a device, a FIFO
    // or a file above the size limit is refused the same way.
    std::string bytes, reason;
    const TDefinitionRead read = ReadDefinitionBytes(source.path, bytes, reason);
    if (read == TDefinitionRead::Missing && !explicitFile) {
        err << "No definition file at " << VisibleTerminalText(source.path)
            << "; using the example definitions.\n";
        source.useExamples = true;
        bytes = ExampleDefinitions();
    } else if (read != TDefinitionRead::Ok) {
        err << WithFullStop(CannotOpenFileMessage(source.Name(), ShownText(reason))) << '\n';
        return std::nullopt;
    }
    // Decoded within the bytes read: a large file is held once.
    source.definitions = std::make_shared<const TIniFile>(TIniFile::FromBytes(std::move(bytes)));
    return source;
}

// The output folder, a native path as given (the argument's bytes are the system's own
// form of the name): never through Windows-1252, which would send a folder it cannot
// name to another one.
std::string OutputFolder(const std::string& outOption) {
    if (!outOption.empty()) return outOption;
    std::error_code ec;
    return NativePathOf(std::filesystem::current_path(ec));
}

// Says on standard error when the header could not name the written file exactly.
void WarnOfInexactPathLine(const TScriptOutput& output, const std::string& written,
                           std::ostream& err) {
    if (!output.pathLineExact)
        err << "warning: " << ShownText(InexactPathLineMessage(Cp1252Path(written))) << '\n';
}

// Whether everything printed has reached standard output (not so on a full disk or a
// closed pipe); says so on standard error when not.
bool Printed(std::ostream& out, std::ostream& err) {
    out.flush();
    if (out) return true;
    err << "Cannot write to standard output.\n";
    return false;
}

// Refuses, as bad usage, outside text that would reach the script's header lines (or, by
// `harm`, another place) with a control character in it.
CLI::Validator NoControlCharacter(const char* what, std::string_view harm = ScriptLineHarm) {
    return CLI::Validator(
        [what, harm](const std::string& text) { return ControlCharacterMessage(what, text, harm); },
        "");
}

// Refuses, as bad usage, a section name with a character that Windows-1252 has not: the
// definitions are Windows-1252 text, so such a name would read as "?" and find a section
// named so, or another one.
CLI::Validator SectionNameFits() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            if (FitsWindows1252(text)) return {};
            return "the section name \"" + text +
                   "\" holds characters that Windows-1252 cannot hold; the definitions are "
                   "Windows-1252 text, so no section can be named so";
        },
        "");
}

struct TGenerateOptions {
    std::string section;
    std::string definitions;
    std::string out;
    std::string at;
    bool toStdout = false;
};

// The request of a command that makes a file; nothing, with the message written and
// `status` set, for a bad --at or definitions that cannot be read.
std::optional<TRequest> CommandRequest(bool plots, const TGenerateOptions& options,
                                       std::ostream& err, const TCliEnvironment& env, int& status) {
    std::optional<TDateTime> at;
    if (!options.at.empty()) {
        at = ParseAt(options.at);
        if (!at) {
            err << "--at: expected a local time such as 2008-03-14T09:05:07, not \""
                << VisibleTerminalText(options.at) << "\"\n";
            status = kUsage;
            return std::nullopt;
        }
    }
    auto source = ChooseDefinitions(options.definitions, env, err);
    if (!source) {
        status = kFailed;
        return std::nullopt;
    }
    const TRequestContext& context = env.requestContext;
    const std::string section = FromTerminal(options.section);
    // The section's findings first: the produced bytes and the status stay as they are,
    // also when there is no memory for the findings.
    try {
        PrintFindings(
            err,
            CheckDefinitions(*source->definitions,
                             {section, env.requestContext.decimalSeparator, source->AreaBase()}),
            *source->definitions, source->Name());
    } catch (const std::bad_alloc&) {
        err << source->Name() << ": warning: " << CheckSkippedText << '\n';
    }
    TRequest request =
        BuildRequest(context, section, OutputFolder(options.out), source->definitions, plots, at);
    request.definitionFile = source->AreaBase();
    return request;
}

int NothingProduced(const TRequest& request, std::ostream& err) {
    err << "Nothing produced: the cross spacing Xs or Ys of section [" << ShownText(request.section)
        << "] is 0.\n";
    return kNothingProduced;
}

// The options of every command that makes a file: --section, --definitions, --at, and
// --out (`outHelp`, checked by `outCheck`) or --stdout (`stdoutHelp`); `outOrStdout` makes
// the two exclude each other.
void AddFileOptions(CLI::App* command, TGenerateOptions& options, const std::string& outHelp,
                    const CLI::Validator& outCheck, const std::string& stdoutHelp,
                    bool outOrStdout) {
    command->add_option("--section", options.section, "Section name")
        ->required()
        ->check(NoControlCharacter("The section name"))
        ->check(SectionNameFits());
    command->add_option("--definitions", options.definitions,
                        "Definition file (default: beside the program)");
    CLI::Option* outOption = command->add_option("--out", options.out, outHelp)->check(outCheck);
    command->add_option("--at", options.at,
                        "Local time of the request, such as 2008-03-14T09:05:07");
    CLI::Option* stdoutOption = command->add_flag("--stdout", options.toStdout, stdoutHelp);
    if (outOrStdout) stdoutOption->excludes(outOption);
}

constexpr const char* kFolderHelp = "Output folder (default: the current folder)";
constexpr const char* kStdoutHelp = "Write the produced bytes to standard output instead of a file";

// Standard output as an output's sink: the bytes unconverted, as they are made.
class TStandardOutputSink final : public TOutputSink {
public:
    explicit TStandardOutputSink(std::ostream& out) : out_(out) {}
    void Write(std::string_view bytes) override {
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out_) throw TScriptError("Cannot write to standard output");
    }

private:
    std::ostream& out_;
};

// Makes one file as `make` makes it, writing it (or printing it) as it is made: the
// common end of every command that makes a file.
using TMake = std::function<std::optional<TScriptOutput>(const TRequest&, TSheetDefinition&)>;
int Produce(bool plots, const TMake& make, const TGenerateOptions& options, std::ostream& out,
            std::ostream& err, const TCliEnvironment& env) {
    int status = kDone;
    std::optional<TRequest> made = CommandRequest(plots, options, err, env, status);
    if (!made) return status;
    TRequest& request = *made;

    try {
        TSheetDefinition def;
        auto makeOnce = [&](const TRequest& placed) {
            def = TSheetDefinition();
            return make(placed, def);
        };
        if (options.toStdout) {
            TStandardOutputSink sink(out);
            request.sink = &sink;
            const std::optional<TScriptOutput> output = makeOnce(request);
            if (!output) return NothingProduced(request, err);
            WarnOfInexactPathLine(*output, output->path, err);
            return Printed(out, err) ? kDone : kFailed;
        }
        std::string written;
        const std::optional<TScriptOutput> output = MakeIntoNewFile(request, makeOnce, written);
        if (!output) return NothingProduced(request, err);
        WarnOfInexactPathLine(*output, written, err);
        out << VisibleTerminalText(written) << '\n';
        return Printed(out, err) ? kDone : kFailed;
    } catch (const TScriptError& e) {
        err << ShownText(WithFullStop(e.what())) << '\n';
        return kFailed;
    }
}

int Generate(const TOutputKind& kind, const TGenerateOptions& options, std::ostream& out,
             std::ostream& err, const TCliEnvironment& env) {
    return Produce(kind.plots, kind.generate, options, out, err, env);
}

// index --format FORMAT: the section's cells as a GIS layer, a CAD drawing or a table.
struct TIndexArguments {
    std::string format;
    TGenerateOptions options;
};

CLI::App* AddIndexCommand(CLI::App& app, TIndexArguments& args) {
    std::vector<std::string> formats;
    for (const TIndexFormatInfo& format : IndexFormats())
        formats.emplace_back(format.name);
    CLI::App* command = app.add_subcommand(
        "index", "Write the sheet index (_Index_): every cell with its label, drawing name and "
                 "corners, as --format geojson|dxf|csv");
    command->add_option("--format", args.format, "geojson, dxf or csv")
        ->required()
        ->check(CLI::IsMember(formats));
    AddFileOptions(command, args.options, kFolderHelp, NoControlCharacter("The output folder"),
                   kStdoutHelp, false);
    return command;
}

int Index(const TIndexArguments& args, std::ostream& out, std::ostream& err,
          const TCliEnvironment& env) {
    const std::optional<TIndexFormat> format = FindIndexFormat(args.format);
    if (!format) return kUsage; // the option's check lets only the three formats through
    return Produce(
        false,
        [&](const TRequest& request, TSheetDefinition& def) {
            std::optional<TScriptOutput> output = MakeSheetIndex(request, def, *format);
            if (const auto warning = SheetIndexWarning(def, request.section, *format))
                err << "warning: " << ShownText(*warning) << '\n';
            return output;
        },
        args.options, out, err, env);
}

// preview KIND: the script made as KIND's own command makes it (into the current
// folder, which only its header names), read back and drawn as an SVG picture.
struct TPreviewArguments {
    std::string kind;
    TGenerateOptions options; // --out: the picture's file, or a folder for its default name
};

CLI::App* AddPreviewCommand(CLI::App& app, TPreviewArguments& args) {
    std::vector<std::string> kinds;
    for (const TOutputKind& kind : OutputKinds())
        if (kind.id != TOutputKindId::CellList) kinds.emplace_back(kind.cliName);
    CLI::App* command = app.add_subcommand(
        "preview", "Draw a script as an SVG picture: preview grid|cross|save|plot --section NAME");
    command->add_option("kind", args.kind, "The script to draw: grid, cross, save or plot")
        ->required()
        ->check(CLI::IsMember(kinds));
    AddFileOptions(
        command, args.options,
        "Picture file (.svg), or a folder for the script's name with .svg "
        "(default: the current folder)",
        NoControlCharacter("The output file", "would break the line that names the file written"),
        "Write the picture to standard output instead of a file", true);
    return command;
}

int Preview(const TPreviewArguments& args, std::ostream& out, std::ostream& err,
            const TCliEnvironment& env) {
    const TOutputKind* kind = nullptr;
    for (const TOutputKind& k : OutputKinds())
        if (k.cliName == args.kind) kind = &k;
    if (!kind) return kUsage; // the option's check lets only the four kinds through
    TGenerateOptions scriptOptions = args.options;
    scriptOptions.out.clear();
    int status = kDone;
    std::optional<TRequest> request = CommandRequest(kind->plots, scriptOptions, err, env, status);
    if (!request) return status;
    // A script too large to draw is refused before it is made.
    request->lineLimit = PictureRequestLimit();
    const std::string& given = args.options.out;
    const char last = given.empty() ? '\0' : given.back();
    const bool intoFolder =
        given.empty() || last == '/' || last == PathSeparator() || DirectoryExists(given);
    try {
        // The script is made and read back first; the picture goes to its file (or
        // standard output) as it is drawn.
        auto makePicture = [&](const TRequest& placed) -> std::optional<TScriptOutput> {
            TSheetDefinition def;
            TPreviewScriptSink script(kind->id, def, placed.section);
            TRequest scriptRequest = placed;
            scriptRequest.sink = &script;
            if (!kind->generate(scriptRequest, def)) return std::nullopt;
            // An area that cannot be read is left out of the picture; the check above said
            // why.
            std::shared_ptr<const TArea> area;
            if (TAreaRead read = LoadSectionArea(def, placed.definitionFile); read.area)
                area = std::make_shared<const TArea>(std::move(*read.area));
            const auto scene = script.Scene(std::move(area));
            TScriptOutput picture;
            picture.path =
                PlacedPath(placed, intoFolder ? ScriptFileName(OutputFolder(given), placed.section,
                                                               kind->kindWord, ".svg", placed.now)
                                              : given);
            WritePreviewSvg(*scene, *placed.sink);
            return picture;
        };
        if (args.options.toStdout) {
            TStandardOutputSink sink(out);
            request->sink = &sink;
            if (!makePicture(*request)) return NothingProduced(*request, err);
            return Printed(out, err) ? kDone : kFailed;
        }
        // The name may have been taken: the picture then went to the next free one.
        std::string written;
        if (!MakeIntoNewFile(*request, makePicture, written)) return NothingProduced(*request, err);
        out << VisibleTerminalText(written) << '\n';
        return Printed(out, err) ? kDone : kFailed;
    } catch (const TScriptError& e) {
        err << ShownText(WithFullStop(e.what())) << '\n';
        return kFailed;
    }
}

// The bytes of a text meant for a definition file (select's cell list, fit's keys):
// Windows-1252 with CR LF, as every file the program makes, to paste or redirect as is.
bool PrintDefinitionText(std::string_view text, std::ostream& out, std::ostream& err) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return Printed(out, err);
}

// The area a command works on: the file --area names (native, as typed), else the one the
// section's Area key names beside the definition file. Says why on standard error when
// there is none.
std::optional<TArea> CommandArea(const std::string& areaOption, const TSheetDefinition* def,
                                 const std::string& definitionFile, std::string_view section,
                                 std::ostream& err) {
    TAreaRead read;
    if (!areaOption.empty()) {
        read = ReadAreaFile(areaOption);
    } else if (def && !def->Area.empty()) {
        read = LoadSectionArea(*def, definitionFile);
    } else {
        err << "Section [" << ShownText(section)
            << "] has no Area key: name the area file with --area FILE or Area=FILE.\n";
        return std::nullopt;
    }
    if (!read.area) {
        err << ShownText(WithFullStop(read.failure)) << '\n';
        return std::nullopt;
    }
    for (const std::string& note : read.area->notes)
        err << "note: " << ShownText(note) << '\n';
    if (read.area->polygons.empty()) {
        err << "The area holds no polygon (Polygon or MultiPolygon; in a DXF a closed "
               "polyline or a hatch).\n";
        return std::nullopt;
    }
    return std::move(read.area);
}

// select --section NAME [--area FILE]: the cells under the area, as NrUrval takes them.
struct TSelectArguments {
    std::string section, definitions, area;
};

CLI::App* AddSelectCommand(CLI::App& app, TSelectArguments& args) {
    CLI::App* command = app.add_subcommand(
        "select", "Print the labels of the cells whose inside overlaps the area's, ready for "
                  "NrUrval (the count and what else the list chooses on standard error)");
    command->add_option("--section", args.section, "Section name")
        ->required()
        ->check(SectionNameFits());
    command->add_option("--definitions", args.definitions,
                        "Definition file (default: beside the program)");
    command->add_option("--area", args.area,
                        "Area file, GeoJSON or DXF (default: the section's Area key)");
    return command;
}

int Select(const TSelectArguments& args, std::ostream& out, std::ostream& err,
           const TCliEnvironment& env) {
    auto source = ChooseDefinitions(args.definitions, env, err);
    if (!source) return kFailed;
    const std::string section = FromTerminal(args.section);
    TSheetDefinition def;
    LoadSheetDefinition(def, section, *source->definitions, env.requestContext.decimalSeparator);
    const std::optional<TArea> area = CommandArea(args.area, &def, source->path, section, err);
    if (!area) return kFailed;
    try {
        const TAreaChoice choice = ChooseAreaCells(def, TAreaCells(*area));
        err << choice.count << (choice.count == 1 ? " cell" : " cells") << " of section ["
            << ShownText(section) << "] overlap the area.\n";
        if (!choice.alsoChosen.empty()) {
            err << "As NrUrval the list also chooses " << choice.alsoChosen.size()
                << (choice.alsoChosen.size() == 1 ? " further cell" : " further cells")
                << ", whose label is part of a chosen one:";
            for (const std::string& label : choice.alsoChosen)
                err << ' ' << ShownText(label);
            err << '\n';
        }
        if (choice.count == 0) {
            err << "Nothing produced: an empty NrUrval would choose every cell.\n";
            return kNothingProduced;
        }
        return PrintDefinitionText(choice.list + "\r\n", out, err) ? kDone : kFailed;
    } catch (const TScriptError& e) {
        err << ShownText(WithFullStop(e.what())) << '\n';
        return kFailed;
    }
}

// fit --area FILE --xd N --yd N [--snap S]: the grid that covers the area.
struct TFitArguments {
    std::string area, snap;
    std::int32_t xd = 0, yd = 0;
};

CLI::App* AddFitCommand(CLI::App& app, TFitArguments& args) {
    CLI::App* command = app.add_subcommand(
        "fit", "Print Xo, Yo, Xn and Yn of the smallest grid of cells N x N, its origin on "
               "multiples of the snap, that covers the area");
    command->add_option("--area", args.area, "Area file, GeoJSON or DXF")->required();
    command->add_option("--xd", args.xd, "Cell width Xd")->required();
    command->add_option("--yd", args.yd, "Cell height Yd")->required();
    command->add_option("--snap", args.snap,
                        "The origin's step, such as 1000 (default: the cell size)");
    return command;
}

int Fit(const TFitArguments& args, std::ostream& out, std::ostream& err) {
    std::optional<double> snap;
    if (!args.snap.empty()) {
        // Read as the definitions read numbers, whatever the machine's locale.
        snap = StrToFloatDot(FromTerminal(args.snap), -1);
        if (!(*snap > 0)) {
            err << "--snap: expected a number above 0, such as 1000, not \""
                << VisibleTerminalText(args.snap) << "\"\n";
            return kUsage;
        }
    }
    const std::optional<TArea> area = CommandArea(args.area, nullptr, {}, {}, err);
    if (!area) return kFailed;
    try {
        const TGridFit fit = FitGrid(TAreaCells(*area), args.xd, args.yd, snap);
        const std::string text = "Xo=" + FloatToTrimmedStr(-1, 0, fit.Xo) +
                                 "\r\nYo=" + FloatToTrimmedStr(-1, 0, fit.Yo) +
                                 "\r\nXn=" + std::to_string(fit.Xn) +
                                 "\r\nYn=" + std::to_string(fit.Yn) + "\r\n";
        return PrintDefinitionText(text, out, err) ? kDone : kFailed;
    } catch (const TScriptError& e) {
        err << ShownText(WithFullStop(e.what())) << '\n';
        return kFailed;
    }
}

// RunCli without its guard against running out of memory.
int RunCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
               const TCliEnvironment& env) {
    CLI::App app{"Morvelin: AutoCAD scripts from sheet definitions.\n"
                 "Without arguments the window opens.",
                 env.programName};
    app.set_version_flag("--version", env.versionText);
    app.require_subcommand(1);

    std::string section, definitions;
    auto* resolve = app.add_subcommand("resolve", "Print the resolved parameters of a section");
    resolve->add_option("--section", section, "Section name")->required()->check(SectionNameFits());
    resolve->add_option("--definitions", definitions,
                        "Definition file (default: beside the program)");
    bool explain = false;
    resolve->add_flag("--explain", explain, "Say where each value came from");

    std::optional<std::string> checkedSection;
    auto* check = app.add_subcommand(
        "check", "Report what the definitions would silently fall back on (status 1 if anything)");
    check->add_option("--definitions", definitions,
                      "Definition file (default: beside the program)");
    check->add_option("--section", checkedSection, "Section to check (default: every section)")
        ->check(SectionNameFits());

    auto* sections = app.add_subcommand("sections", "List the section names of the definitions");
    sections->add_option("--definitions", definitions,
                         "Definition file (default: beside the program)");

    TGenerateOptions options;
    std::vector<std::pair<CLI::App*, const TOutputKind*>> generators;
    for (const TOutputKind& kind : OutputKinds()) {
        CLI::App* command =
            app.add_subcommand(std::string(kind.cliName), std::string(kind.description));
        AddFileOptions(command, options, kFolderHelp, NoControlCharacter("The output folder"),
                       kStdoutHelp, false);
        generators.emplace_back(command, &kind);
    }

    TPreviewArguments previewArgs;
    CLI::App* preview = AddPreviewCommand(app, previewArgs);
    TIndexArguments indexArgs;
    CLI::App* index = AddIndexCommand(app, indexArgs);
    TSelectArguments selectArgs;
    CLI::App* select = AddSelectCommand(app, selectArgs);
    TFitArguments fitArgs;
    CLI::App* fit = AddFitCommand(app, fitArgs);

    if (argc <= 1) {
        out << app.help();
        return Printed(out, err) ? kDone : kFailed;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() != static_cast<int>(CLI::ExitCodes::Success)) {
            const std::vector<std::string> args(argv + 1, argv + argc);
            err << UsageErrorMessage(app, args, e);
            return kUsage;
        }
        // --help and --version end here, having printed.
        app.exit(e, out, err);
        return Printed(out, err) ? kDone : kFailed;
    }

    if (resolve->parsed()) {
        auto source = ChooseDefinitions(definitions, env, err);
        if (!source) return kFailed;
        TSheetDefinition def;
        const auto explanation = ExplainSheetDefinition(
            def, FromTerminal(section), *source->definitions, env.requestContext.decimalSeparator);
        if (explain)
            PrintExplanation(out, def, explanation, source->Name());
        else
            PrintDefinition(out, def);
        return Printed(out, err) ? kDone : kFailed;
    }
    if (check->parsed()) {
        auto source = ChooseDefinitions(definitions, env, err);
        if (!source) return kFailed;
        std::optional<std::string> name;
        if (checkedSection) name = FromTerminal(*checkedSection);
        const auto findings = CheckDefinitions(
            *source->definitions, {name, env.requestContext.decimalSeparator, source->AreaBase()});
        PrintFindings(out, findings, *source->definitions, source->Name());
        if (!Printed(out, err)) return kFailed;
        return findings.empty() ? kDone : kFailed;
    }
    if (sections->parsed()) {
        auto source = ChooseDefinitions(definitions, env, err);
        if (!source) return kFailed;
        for (const std::string& name : source->definitions->ReadSections())
            out << ShownText(name) << '\n';
        return Printed(out, err) ? kDone : kFailed;
    }
    if (preview->parsed()) return Preview(previewArgs, out, err, env);
    if (index->parsed()) return Index(indexArgs, out, err, env);
    if (select->parsed()) return Select(selectArgs, out, err, env);
    if (fit->parsed()) return Fit(fitArgs, out, err);
    for (const auto& [command, kind] : generators)
        if (command->parsed()) return Generate(*kind, options, out, err, env);
    return kUsage;
}

} // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           const TCliEnvironment& env) {
    try {
        return RunCommand(argc, argv, out, err, env);
    } catch (const std::bad_alloc&) {
        // Whatever was being built is gone by now, so the message itself has room.
        err << "Out of memory.\n";
        return kFailed;
    }
}
