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
    // Every option in the order given, repeats included (options keeps the last of each name).
    std::vector<std::pair<std::string, std::string>> ordered;
    bool has(const std::string& name) const { return options.count(name) != 0; }
    // Every value given for an option that may repeat, in command-line order.
    std::vector<std::string> all(const std::string& name) const {
        std::vector<std::string> values;
        for (const auto& [n, v] : ordered)
            if (n == name) values.push_back(v);
        return values;
    }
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
