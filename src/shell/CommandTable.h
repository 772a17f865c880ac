#pragma once
// The main window's commands as data: what each command number runs and when it may run. Each subsystem
// registers its own entries, so a new subsystem adds entries and no case to a switch.
#include <functional>
#include <map>

namespace ns {

struct CommandEntry {
    // param carries the group commands' flag; false when the command did not do its work.
    std::function<bool(int param)> run;
    // Empty: always.
    std::function<bool()> enabled;
};

class CommandTable {
  public:
    // A second entry for a number replaces the first.
    void add(int id, std::function<bool(int param)> run, std::function<bool()> enabled = {});
    // The same, for commands that take no parameter.
    void add(int id, std::function<bool()> run, std::function<bool()> enabled = {});
    bool has(int id) const;
    // Registered, and its enabled() holds.
    bool enabled(int id) const;
    // False when the command is not registered, not enabled, or did not do its work.
    bool run(int id, int param = 0) const;

  private:
    std::map<int, CommandEntry> entries_;
};

} // namespace ns
