#include "cli/UsageError.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <optional>
#include <vector>

#include "base/Terminal.h"
#include "definitions/IniLexer.h"
#include "definitions/NearestName.h"

namespace {

// The known name the user most likely meant: the same name in other letters' case first,
// otherwise the nearest a slip explains. Leading dashes are not part of the comparison:
// they would only widen what counts as a slip.
std::optional<std::string> MeantName(std::string_view asked,
                                     const std::vector<std::string>& known) {
    const auto bare = [](std::string_view name) {
        return name.substr(std::min(name.find_first_not_of('-'), name.size()));
    };
    std::vector<std::string_view> candidates;
    for (const std::string& name : known) {
        if (SameName(bare(name), bare(asked))) return name;
        candidates.push_back(bare(name));
    }
    const auto nearest = NearestNames(bare(asked), candidates, 1);
    if (nearest.empty()) return std::nullopt;
    for (const std::string& name : known)
        if (bare(name) == nearest.front()) return name;
    return std::nullopt;
}

std::string Quoted(std::string_view text) {
    return "'" + VisibleTerminalText(std::string(text)) + "'";
}

std::string Unknown(std::string_view where, std::string_view what, std::string_view asked,
                    const std::optional<std::string>& meant) {
    std::string message =
        std::string(where) + ": unknown " + std::string(what) + " " + Quoted(asked);
    if (meant) message += "; did you mean " + Quoted(*meant) + "?";
    return message + "\n";
}

std::vector<std::string> LongNames(const CLI::App& command) {
    std::vector<std::string> names;
    for (const CLI::Option* option : command.get_options())
        for (const std::string& name : option->get_lnames())
            names.push_back("--" + name);
    return names;
}

const CLI::Option* OptionNamed(const CLI::App& command, std::string_view token) {
    for (const CLI::Option* option : command.get_options()) {
        for (const std::string& name : option->get_lnames())
            if (token == "--" + name) return option;
        for (const std::string& name : option->get_snames())
            if (token == "-" + name) return option;
    }
    return nullptr;
}

// The first argument of `args` that names no option of `command`, with the option meant.
std::optional<std::string> UnknownOption(std::string_view where, const CLI::App& command,
                                         std::span<const std::string> args) {
    const std::vector<std::string> known = LongNames(command);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& token = args[i];
        if (token == "--") break;
        if (token.size() > 1 && token[0] == '-') {
            const std::string name = token.substr(0, token.find('='));
            if (const CLI::Option* option = OptionNamed(command, name)) {
                // Its value, when it takes one and it is not given after "=".
                if (option->get_items_expected_min() > 0 && name.size() == token.size()) ++i;
                continue;
            }
            // "-section" reads as the long option with one dash too few.
            const std::string asked = name[1] == '-' ? name : "-" + name;
            return Unknown(where, "option", name, MeantName(asked, known));
        }
        if (token.size() > 1 && token[0] == '/') {
            // The Windows way of writing an option: only when it looks like one of ours,
            // since a value of its own may begin with a slash too.
            const std::string name = token.substr(0, token.find(':'));
            if (auto meant = MeantName("--" + name.substr(1), known))
                return Unknown(where, "option", name, meant);
        }
    }
    return std::nullopt;
}

} // namespace

std::string UsageErrorMessage(const CLI::App& app, std::span<const std::string> args,
                              const CLI::Error& error) {
    const std::string program = app.get_name();
    const CLI::App* command = nullptr;
    std::size_t commandAt = args.size();
    for (std::size_t i = 0; i < args.size() && command == nullptr; ++i) {
        if (args[i].empty()) continue;
        if (args[i][0] == '-') {
            // The program's own options (--help, --version) come before any command.
            if (auto unknown = UnknownOption(program, app, args.subspan(i, 1)))
                return *unknown + "Run '" + program + " --help' for the commands.\n";
            continue;
        }
        for (const CLI::App* sub : app.get_subcommands({}))
            if (sub->get_name() == args[i]) command = sub, commandAt = i;
        if (command == nullptr) {
            std::vector<std::string> names;
            for (const CLI::App* sub : app.get_subcommands({}))
                names.push_back(sub->get_name());
            return Unknown(program, "command", args[i], MeantName(args[i], names)) + "Run '" +
                   program + " --help' for the commands.\n";
        }
    }

    const std::string where = command ? program + " " + command->get_name() : program;
    const std::string help = command ? "Run '" + where + " --help' for its options.\n"
                                     : "Run '" + program + " --help' for the commands.\n";
    const std::span<const std::string> options =
        command ? args.subspan(commandAt + 1) : args.first(commandAt);
    if (auto unknown = UnknownOption(where, command ? *command : app, options))
        return *unknown + help;
    if (command == nullptr && dynamic_cast<const CLI::RequiredError*>(&error) != nullptr)
        return where + ": a command is required\n" + help;
    return where + ": " + VisibleTerminalText(error.what()) + "\n" + help;
}
