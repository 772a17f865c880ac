/*
 * Entry point of nodesmith-cli and the shared helpers declared in Command.h. Commands add
 * themselves to registry() through Register objects. main looks up argv[1], removes stale scratch
 * folders, and then walks the remaining words. Global answers go into ConsoleUi, options into
 * Args, and anything else into Args.positional. The command's run function gets both objects and
 * its return value becomes the exit code.
 */
#include "cli/Command.h"
#include "cli/Database.h"
#include "platform/ScratchFolder.h"

#include "platform/TextFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace ns::cli {

std::map<std::string, Command>& registry() {
    // A function-local static is built on first use, so Register objects in other files can fill
    // it during static initialisation whatever order those files are initialised in.
    static std::map<std::string, Command> commands;
    return commands;
}

std::optional<long long> Args::integer(const std::string& name, bool& bad) const {
    auto it = options.find(name);
    if (it == options.end()) return std::nullopt;
    long long v;
    if (!parseInt(it->second, v)) {
        bad = true;
        return std::nullopt;
    }
    return v;
}

bool parseInt(const std::string& text, long long& out) {
    // Without this check, strtoll would stop at once on an empty string with end pointing at its
    // terminator, so "" would be accepted as 0.
    if (text.empty()) return false;
    // errno is cleared so that an ERANGE from an overflowing value such as "99999999999999999999"
    // can be told apart from a success.
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    // strtoll skips leading whitespace and accepts a sign, so " 7" and "+7" pass; trailing text
    // such as "7 " or "7x" fails.
    return errno == 0 && end && *end == '\0';
}

int usageError(const Command& c, const std::string& why) {
    if (!why.empty()) std::fprintf(stderr, "nodesmith-cli %s: %s\n", c.name.c_str(), why.c_str());
    std::fprintf(stderr, "usage: nodesmith-cli %s %s\n", c.name.c_str(), c.usage.c_str());
    return kExitUsage;
}

std::string jsonEscape(const std::string& s) {
    std::string out;
    // Iterating as unsigned char keeps bytes from 0x80 up out of the control-character test, so
    // UTF-8 sequences pass through unchanged.
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += formatText("\\u%04x", c);
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

} // namespace ns::cli

namespace {

void printHelp() {
    std::printf(
        "usage: nodesmith-cli <command> [arguments]\n\n"
        "Common options: --yes / --no answer the questions an operation asks; --remove-subtree "
        "yes|no|abort\nanswers \"Remove the Subtree or DOF?\" of a block paste, --no-combine clears its "
        "\"Combine\nCo-position Vectors\" box.\n\ncommands:\n");
    // registry() is a std::map, so commands are listed sorted by name.
    for (const auto& [name, c] : ns::cli::registry())
        std::printf("  %s %s\n      %s\n", name.c_str(), c.usage.c_str(), c.summary.c_str());
}

} // namespace

int main(int argc, char** argv) {
    using namespace ns::cli;
    if (argc < 2) {
        printHelp();
        return kExitUsage;
    }
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printHelp();
        return kExitOk;
    }
    auto it = registry().find(name);
    if (it == registry().end()) {
        std::fprintf(stderr, "nodesmith-cli: unknown command '%s' (see --help)\n", name.c_str());
        return kExitUsage;
    }
    const Command& command = it->second;
    // Working folders left by runs that were stopped go at the next start.
    ns::removeStaleScratchFolders(kScratchPrefix);
    Args args;
    ns::ConsoleUi ui;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help") {
            std::printf("usage: nodesmith-cli %s %s\n  %s\n", command.name.c_str(), command.usage.c_str(),
                        command.summary.c_str());
            return kExitOk;
        }
        // These may appear anywhere after the command and more than once; the last one given wins.
        if (a == "--yes" || a == "--no") {
            ui.answer = (a == "--yes");
            continue;
        }
        if (a == "--remove-subtree") {
            // The next word is taken as the value whatever it looks like; at the end of the line
            // the value is empty and is rejected below.
            std::string v = i + 1 < argc ? argv[++i] : "";
            if (v == "yes")
                ui.removeSubtree = ns::CheckAnswer::Yes;
            else if (v == "no")
                ui.removeSubtree = ns::CheckAnswer::No;
            else if (v == "abort")
                ui.removeSubtree = ns::CheckAnswer::Abort;
            else
                return usageError(command, "--remove-subtree takes yes, no or abort");
            continue;
        }
        if (a == "--no-combine") {
            ui.noCombine = true;
            continue;
        }
        // A bare "--" and single-dash words such as "-x" fail this test and become positional
        // arguments.
        if (a.size() > 2 && a.rfind("--", 0) == 0) {
            bool takesValue = false;
            for (const auto& v : command.valueOptions)
                takesValue |= (v == a);
            if (takesValue) {
                // A value option takes the next word even when it starts with "--"; repeating the
                // option overwrites options with the last value.
                if (i + 1 >= argc) return usageError(command, a + " needs a value");
                args.options[a] = argv[++i];
                args.repeated[a].push_back(args.options[a]);
            } else {
                bool known = false;
                for (const auto& f : command.flags)
                    known |= (f == a);
                if (!known) return usageError(command, "unknown option " + a);
                // A flag is stored with an empty value, so commands test it with Args::has.
                args.options[a] = "";
            }
            continue;
        }
        args.positional.push_back(a);
    }
    return command.run(args, ui);
}
