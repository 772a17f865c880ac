/*
 * Keeps each command's run and enabled callbacks in a map keyed by command number. run checks
 * enabled first, so an unregistered or disabled command never runs.
 */
#include "shell/CommandTable.h"

#include <utility>

namespace ns {

void CommandTable::add(int id, std::function<bool(int)> run, std::function<bool()> enabled) {
    entries_[id] = CommandEntry{std::move(run), std::move(enabled)};
}

void CommandTable::add(int id, std::function<bool()> run, std::function<bool()> enabled) {
    // Wraps the parameterless callback in one that ignores param.
    add(id, std::function<bool(int)>([run = std::move(run)](int) { return run(); }), std::move(enabled));
}

bool CommandTable::has(int id) const {
    return entries_.count(id) != 0;
}

bool CommandTable::enabled(int id) const {
    auto it = entries_.find(id);
    return it != entries_.end() && (!it->second.enabled || it->second.enabled());
}

bool CommandTable::run(int id, int param) const {
    if (!enabled(id)) return false;
    // enabled has already confirmed the entry exists, so at does not throw here.
    return entries_.at(id).run(param);
}

} // namespace ns
