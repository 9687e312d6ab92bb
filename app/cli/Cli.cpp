/*
 * Turns command-line arguments into one action and its exit status. RunCli() parses them, then
 * either prints what the definitions hold or hands over to Generate(), which fills a request, runs
 * one generator and writes its output. Both routes first pass through ChooseDefinitions(), which
 * settles the file to read or falls back to the examples. Section names and folders are converted
 * to the core's encoding on the way in and results back on the way out, while paths of definition
 * files stay native. Results go to `out` and complaints to `err`, and a result counts as done only
 * after Printed() has confirmed the stream.
 */
#include "app/cli/Cli.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/oAppInfo.h"
#include "app/uLib/Cp1252.h"
#include "app/uLib/Platform.h"
#include "app/uLib/ProgramIdentity.h"
#include "definitions/ExampleDefinitions.h"
#include "definitions/IniFile.h"
#include "definitions/SheetDefinition.h"
#include "scripts/Generators.h"
#include "scripts/OutputFrame.h"

namespace {

// The numbers are the process's exit status, so calling scripts may depend on them: 2 covers both
// parser errors and a malformed --at, 3 a generator that returned no output.
enum ExitStatus : int { kDone = 0, kFailed = 1, kUsage = 2, kNothingProduced = 3 };

// Texts inside the core are Windows-1252; the terminal and the command line of this
// platform speak UTF-8, while a Windows console program gets and prints ANSI bytes.
std::string ToTerminal(std::string_view cp1252) {
#ifdef _WIN32
    return std::string(cp1252);
#else
    return Cp1252ToUtf8(cp1252);
#endif
}

// The way in, for option values that the core compares or writes. A definition file's path must
// not pass through here, since it is opened under its native name.
std::string FromTerminal(std::string_view text) {
#ifdef _WIN32
    return std::string(text);
#else
    return Utf8ToCp1252(text);
#endif
}

// Without a format or precision, to_chars gives the shortest text that reads back as the same
// value, with a point in every locale: 0.5 gives "0.5" and 2.0 gives "2". That fits well within 64
// bytes; the "?" only covers a reported error.
std::string DoubleText(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// Prints one name=value line per field in a fixed order. The list is written by hand, so a new
// field of TSheetDefinition stays invisible in `resolve` until it gets a line here. Only texts
// need converting; numbers and flags are plain ASCII.
void PrintDefinition(std::ostream& out, const TSheetDefinition& d) {
    auto text = [&out](const char* name, const std::string& value) {
        out << name << '=' << ToTerminal(value) << '\n';
    };
    auto integer = [&out](const char* name, std::int32_t value) {
        out << name << '=' << std::to_string(value) << '\n';
    };
    auto real = [&out](const char* name, double value) {
        out << name << '=' << DoubleText(value) << '\n';
    };
    auto flag = [&out](const char* name, bool value) {
        out << name << '=' << (value ? "true" : "false") << '\n';
    };
    real("Xo", d.Xo);
    real("Yo", d.Yo);
    integer("Xd", d.Xd);
    integer("Yd", d.Yd);
    integer("Xs", d.Xs);
    integer("Ys", d.Ys);
    integer("Xn", d.Xn);
    integer("Yn", d.Yn);
    text("Xl", d.Xl);
    text("Yl", d.Yl);
    flag("XlIsList", d.XlIsList);
    flag("YlIsList", d.YlIsList);
    text("Labels", d.Labels);
    text("LayL", d.LayL);
    text("LayC", d.LayC);
    text("TextC", d.TextC);
    text("RotC", d.RotC);
    text("PrefixC", d.PrefixC);
    text("LayB", d.LayB);
    text("TextB", d.TextB);
    text("LayK", d.LayK);
    text("TextK", d.TextK);
    text("RotK", d.RotK);
    text("PrefixK", d.PrefixK);
    integer("DivK", d.DivK);
    integer("DecK", d.DecK);
    integer("DivS", d.DivS);
    integer("DecS", d.DecS);
    text("LayH", d.LayH);
    text("TextH", d.TextH);
    text("RotH", d.RotH);
    text("PrefixH", d.PrefixH);
    text("LayR", d.LayR);
    text("TextR", d.TextR);
    text("RotR", d.RotR);
    text("LayS", d.LayS);
    text("RotS", d.RotS);
    text("SkalaS", d.SkalaS);
    text("LayT", d.LayT);
    text("SkalaT", d.SkalaT);
    text("PrefixSX", d.PrefixSX);
    text("PrefixSY", d.PrefixSY);
    text("UCS", d.UCS);
    text("UCS_PS", d.UCS_PS);
    real("UCS_PS_Skala", d.UCS_PS_Skala);
    text("BlockKeyplanNr", d.BlockKeyplanNr);
    text("BlockStamp", d.BlockStamp);
    text("BlockStampX", d.BlockStampX);
    text("BlockStampY", d.BlockStampY);
    text("KK", d.KK);
    text("KKLB", d.KKLB);
    text("KKLT", d.KKLT);
    text("KKRB", d.KKRB);
    text("KKRT", d.KKRT);
    text("DwgPrefix", d.DwgPrefix);
    text("DwgSuffix", d.DwgSuffix);
    text("DwgFormat", d.DwgFormat);
    text("NrPrefix", d.NrPrefix);
    text("NrSuffix", d.NrSuffix);
    text("NrFormat", d.NrFormat);
    text("NrUrval", d.NrUrval);
}

// Parses "2008-03-14T09:05:07" strictly; nothing for any other text or an impossible date.
std::optional<TDateTime> ParseAt(std::string_view text) {
    // The length is tested first, which keeps the indexes after it and the fixed positions read
    // below within the text. In the sample, '-' stands at 4 and 7, 'T' at 10 and ':' at 13 and 16.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    auto field = [&text](std::size_t pos, std::size_t len, int& value) {
        // from_chars alone would take a minus sign, so "-3" could pass as a month; testing for
        // digits first rules that out. Leading zeros are fine: "03" gives 3.
        for (std::size_t i = pos; i < pos + len; ++i)
            if (text[i] < '0' || text[i] > '9') return false;
        auto [ptr, ec] = std::from_chars(text.data() + pos, text.data() + pos + len, value);
        return ec == std::errc() && ptr == text.data() + pos + len;
    };
    TDateTime at;
    if (!field(0, 4, at.year) || !field(5, 2, at.month) || !field(8, 2, at.day) ||
        !field(11, 2, at.hour) || !field(14, 2, at.minute) || !field(17, 2, at.second))
        return std::nullopt;
    // February has 29 here, and the leap-year test below takes that day away again in common
    // years.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before the day, because it indexes kDays: month 13 would otherwise
    // read past the table.
    if (at.month < 1 || at.month > 12 || at.day < 1 || at.day > kDays[at.month - 1] ||
        at.hour > 23 || at.minute > 59 || at.second > 59)
        return std::nullopt;
    // 2008 and 2000 are leap years; 1900 is not, being divisible by 100 but not by 400.
    const bool leap = (at.year % 4 == 0 && at.year % 100 != 0) || at.year % 400 == 0;
    if (at.month == 2 && at.day == 29 && !leap) return std::nullopt;
    return at;
}

// The definitions a command reads: the named file, the program's own file, or, when the
// program has none yet, the example definitions a new user starts with.
struct TDefinitionSource {
    std::string path;         // native path of the file to read
    bool useExamples = false; // the program's file is missing: read the examples instead
};

// Returns nothing only after writing the reason to `err`, so callers just return kFailed.
std::optional<TDefinitionSource> ChooseDefinitions(const std::string& given,
                                                   const TCliEnvironment& env, std::ostream& err) {
    const bool explicitFile = !given.empty();
    TDefinitionSource source{explicitFile ? given : env.definitionFile, false};
    // Only a missing default file leads to the examples. A named file that is missing goes on to
    // the read below and is reported there, and so does a folder found at the default path.
    if (!explicitFile && !FileExists(source.path) && !DirectoryExists(source.path)) {
        err << "No definition file at " << source.path
            << "; using the example definitions.\n";
        source.useExamples = true;
        return source;
    }
    // Reading fails loudly here, where the window would read an empty file, so that a
    // mistyped path is not taken for a file without sections.
    std::string contents, reason;
    // The contents are dropped: this read is only a test, and the callers open the path again
    // themselves.
    if (!ReadWholeFile(source.path, contents, reason)) {
        err << ToTerminal(WithFullStop(CannotOpenFileMessage(source.path, reason))) << '\n';
        return std::nullopt;
    }
    return source;
}

// A temporary definition file holding the examples, for the generators, which read a file.
class TExampleFile {
public:
    // Does not report failure itself: path() stays empty when there is no temporary folder or none
    // of the 100 names could be written, so the user of this class must check it.
    TExampleFile() {
        std::error_code ec;
        auto dir = std::filesystem::temp_directory_path(ec);
        if (ec) return;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            // The object's address tells apart objects alive at the same time in one process; the
            // attempt number gives a fresh name when a file is already there.
            auto candidate = dir / ("morvelin-examples-" + std::to_string(attempt) + "-" +
                                    std::to_string(reinterpret_cast<std::uintptr_t>(this)) +
                                    ".ini");
            if (std::filesystem::exists(candidate, ec)) continue;
            std::string reason;
            if (WriteFileAtomic(candidate.string(), ExampleDefinitions(), reason))
                path_ = candidate.string();
        }
    }
    // Removes only a file this object wrote. The error_code form reports a failed removal without
    // throwing, which a destructor must not do.
    ~TExampleFile() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove(path_, ec);
    }
    // A copy would remove the same file a second time, possibly while the other object's path is
    // still in use.
    TExampleFile(const TExampleFile&) = delete;
    TExampleFile& operator=(const TExampleFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Gives the folder in the core's encoding, without adding a trailing separator. If the current
// folder cannot be determined, the result is empty.
std::string FolderText(const std::string& outOption) {
    std::string folder;
    if (outOption.empty()) {
        std::error_code ec;
        folder = FromTerminal(std::filesystem::current_path(ec).string());
    } else {
        folder = FromTerminal(outOption);
    }
    return folder;
}

// Whether everything printed has reached standard output (not so on a full disk or a
// closed pipe); says so on standard error when not.
bool Printed(std::ostream& out, std::ostream& err) {
    // Buffered text may fail only when it is pushed out, so the state is tested after the flush.
    // An earlier failed write stays recorded in the stream, so one call after the last output
    // covers all of it.
    out.flush();
    if (out) return true;
    err << "Cannot write to standard output.\n";
    return false;
}

// Refuses, as bad usage, outside text that would reach the script's header lines with a
// control character in it.
CLI::Validator NoControlCharacter(const char* what) {
    // CLI11 accepts the value when the function returns an empty text and otherwise shows the text
    // as the error. `what` is kept as a bare pointer, so it must outlive parsing, as the string
    // literals passed below do.
    return CLI::Validator(
        [what](const std::string& text) { return ControlCharacterMessage(what, text); }, "");
}

// The option values as typed, shared by all the generator commands; Generate() checks and converts
// them.
struct TGenerateOptions {
    std::string section;
    std::string definitions;
    std::string out;
    std::string at;
    bool toStdout = false;
};

// Save and Plot use the same generator and differ only in the request's plotAfterSave.
enum class TKind { Grid, Cross, Save, Plot, NrUrval };

// Works in the order time, definitions, request, generator, output, so a malformed --at is refused
// before any file is looked at.
int Generate(TKind kind, const TGenerateOptions& options, std::ostream& out, std::ostream& err,
             const TCliEnvironment& env) {
    TRequest request;
    if (options.at.empty()) {
        // An environment without a clock gives a default TDateTime instead of a call to an empty
        // function.
        request.now = env.now ? env.now() : TDateTime{};
    } else if (auto at = ParseAt(options.at)) {
        request.now = *at;
    } else {
        err << "--at: expected a local time such as 2008-03-14T09:05:07, not \"" << options.at
            << "\"\n";
        return kUsage;
    }
    auto source = ChooseDefinitions(options.definitions, env, err);
    if (!source) return kFailed;
    // Declared at this level so that the temporary file lasts until the function returns. Inside
    // the `if` below it would be deleted before the generator opens it by path.
    std::optional<TExampleFile> examples;
    if (source->useExamples) {
        examples.emplace();
        if (examples->path().empty()) {
            err << "Cannot write the example definitions to a temporary file.\n";
            return kFailed;
        }
        source->path = examples->path();
    }

    request.section = FromTerminal(options.section);
    request.folder = FolderText(options.out);
    // Passed on unconverted, unlike the section and folder above, because it names a file to open.
    request.definitionFile = source->path;
    request.userName = env.userName;
    request.fileDescription = env.fileDescription;
    request.fileVersion = env.fileVersion;
    request.dateTimeFormat = env.dateTimeFormat;
    request.decimalSeparator = env.decimalSeparator;
    request.plotAfterSave = kind == TKind::Plot;

    try {
        TSheetDefinition def;
        std::optional<TScriptOutput> output;
        switch (kind) {
        case TKind::Grid: output = MakeGridScript(request, def); break;
        case TKind::Cross: output = MakeCrossScript(request, def); break;
        case TKind::Save:
        case TKind::Plot: output = MakeSaveScript(request, def); break;
        case TKind::NrUrval: output = MakeNrUrvalText(request, def); break;
        }
        // No output is kept apart from an error, so a caller can tell status 3 from status 1.
        if (!output) {
            err << "Nothing produced: the cross spacing Xs or Ys of section ["
                << ToTerminal(request.section) << "] is 0.\n";
            return kNothingProduced;
        }
        if (options.toStdout) {
            // The generator's bytes go out as they are, without ToTerminal() or an added newline,
            // so redirected output keeps the script's own encoding.
            out.write(output->text.data(), static_cast<std::streamsize>(output->text.size()));
            return Printed(out, err) ? kDone : kFailed;
        }
        const std::string written = WriteOutput(*output, [](const std::string&) {});
        out << ToTerminal(written) << '\n';
        return Printed(out, err) ? kDone : kFailed;
    } catch (const TScriptError& e) {
        err << ToTerminal(WithFullStop(e.what())) << '\n';
        return kFailed;
    }
}

} // namespace

// Without AppInfo the version texts keep their defaults, and the rest is filled in all the same.
TCliEnvironment ProgramCliEnvironment() {
    TCliEnvironment env;
    env.definitionFile = DefinitionFile();
    env.programName = ProgramName().empty() ? "morvelin" : ProgramName();
    if (AppInfo) {
        env.fileDescription = AppInfo->fileDescription();
        env.fileVersion = AppInfo->fileVersion();
        // Converted here because it is printed as it stands; the description and version above
        // stay in the core's encoding, since Generate() copies them into the request.
        env.versionText = ToTerminal(AppInfo->productName() + " " + AppInfo->productVersion() +
                                     "\n" + AppInfo->fileDescription() + " " +
                                     AppInfo->fileVersion());
    }
    env.userName = CurrentUserName();
    env.dateTimeFormat = UserDateTimeFormat();
    env.decimalSeparator = UserDecimalSeparator();
    env.now = LocalNow;
    return env;
}

// The parser stores values into the local variables below by reference, so these must live until
// the chosen command has run.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           const TCliEnvironment& env) {
    CLI::App app{"Morvelin: AutoCAD scripts from sheet definitions.\n"
                 "Without arguments the window opens.",
                 env.programName};
    app.set_version_flag("--version", env.versionText);
    // Exactly one command per run, which is what lets the commands share their option variables.
    app.require_subcommand(1);
    app.failure_message(CLI::FailureMessage::help);

    std::string section, definitions;
    auto* resolve = app.add_subcommand("resolve", "Print the resolved parameters of a section");
    resolve->add_option("--section", section, "Section name")->required();
    resolve->add_option("--definitions", definitions, "Definition file (default: beside the program)");

    auto* sections = app.add_subcommand("sections", "List the section names of the definitions");
    sections->add_option("--definitions", definitions, "Definition file (default: beside the program)");

    TGenerateOptions options;
    struct TGenerator {
        const char* name;
        const char* help;
        TKind kind;
        CLI::App* command = nullptr;
    };
    // Each row becomes a command. A new generator needs a row here, a TKind value and a case in
    // Generate().
    TGenerator generators[] = {
        {"grid", "Write the grid script (_Blad_)", TKind::Grid},
        {"cross", "Write the coordinate-cross script (_Kryss_)", TKind::Cross},
        {"save", "Write the save script (_Save_)", TKind::Save},
        {"plot", "Write the save script that also plots (_Save_)", TKind::Plot},
        {"nrurval", "Write the list of all cell labels (_NrUrval_)", TKind::NrUrval},
    };
    // By reference, because `command` must be stored in the array itself: the last loop of this
    // function reads it to find the command that was given. The pointed-to object belongs to
    // `app`.
    for (auto& g : generators) {
        g.command = app.add_subcommand(g.name, g.help);
        g.command->add_option("--section", options.section, "Section name")
            ->required()
            ->check(NoControlCharacter("The section name"));
        g.command->add_option("--definitions", options.definitions,
                              "Definition file (default: beside the program)");
        g.command->add_option("--out", options.out, "Output folder (default: the current folder)")
            ->check(NoControlCharacter("The output folder"));
        g.command->add_option("--at", options.at,
                              "Local time of the request, such as 2008-03-14T09:05:07");
        g.command->add_flag("--stdout", options.toStdout,
                            "Write the produced bytes to standard output instead of a file");
    }

    // Comes before parsing, where a missing command would count as bad usage: a bare call prints
    // the help and succeeds.
    if (argc <= 1) {
        out << app.help();
        return kDone;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help and --version, with code 0. Its various other codes are all
        // reduced to kUsage, so they cannot be confused with the statuses defined above.
        const int code = app.exit(e, out, err);
        return code == 0 ? kDone : kUsage;
    }

    if (resolve->parsed()) {
        auto source = ChooseDefinitions(definitions, env, err);
        if (!source) return kFailed;
        // TIniFile can take the examples from memory, so no temporary file is needed here, unlike
        // in Generate().
        TIniFile ini = source->useExamples ? TIniFile::FromText(ExampleDefinitions())
                                           : TIniFile(source->path);
        TSheetDefinition def;
        LoadSheetDefinition(def, FromTerminal(section), ini, env.decimalSeparator);
        PrintDefinition(out, def);
        return Printed(out, err) ? kDone : kFailed;
    }
    if (sections->parsed()) {
        auto source = ChooseDefinitions(definitions, env, err);
        if (!source) return kFailed;
        TIniFile ini = source->useExamples ? TIniFile::FromText(ExampleDefinitions())
                                           : TIniFile(source->path);
        for (const std::string& name : ini.ReadSections()) out << ToTerminal(name) << '\n';
        return Printed(out, err) ? kDone : kFailed;
    }
    for (const auto& g : generators)
        if (g.command->parsed()) return Generate(g.kind, options, out, err, env);
    // A fallback: parsing has already refused a command line without a command.
    return kUsage;
}
