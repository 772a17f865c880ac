#pragma once
// Each command of nodesmith-cli lives in a file of its own and registers itself here.
#include "platform/console/ConsoleUi.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ns::cli {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options; // "--name value" or "--name" -> ""
    // Every value of an option that may be given more than once, in command-line order.
    std::map<std::string, std::vector<std::string>> repeated;
    bool has(const std::string& name) const { return options.count(name) != 0; }
    // The option parsed as an integer; nullopt when missing; sets bad when present but not a number.
    std::optional<long long> integer(const std::string& name, bool& bad) const;
};

struct Command {
    std::string name;
    std::string usage;   // arguments after the name
    std::string summary; // one line for --help
    // Options that take a value, and flags that take none; anything else is a usage error.
    std::vector<std::string> valueOptions;
    std::vector<std::string> flags;
    std::function<int(const Args&, ConsoleUi&)> run;
};

std::map<std::string, Command>& registry();

struct Register {
    explicit Register(Command c) { registry()[c.name] = std::move(c); }
};

// Prints "usage: nodesmith-cli <name> <usage>" to stderr and returns kExitUsage.
int usageError(const Command& c, const std::string& why = {});
// Parses a whole decimal integer; false on anything else.
bool parseInt(const std::string& text, long long& out);
// Escapes a string for a JSON string literal (without the quotes).
std::string jsonEscape(const std::string& s);

} // namespace ns::cli
