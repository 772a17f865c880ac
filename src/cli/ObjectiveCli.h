#pragma once
// What the objective commands share: printing an objective, and the editing ops given on the command line.
#include "cli/Command.h"
#include "database/ObjectDatabase.h"
#include "session/ObjectiveState.h"

#include <string>
#include <vector>

namespace ns::cli {

// Every field; floats "%.9g"; bytes the editor does not interpret as hex.
void printObjective(const ObjectiveState& s, const std::string& from, bool json);

// Runs the ops in order (words and their numbers, from the positional arguments starting at first). A
// refused op has said why (on stderr or through ui); false then.
bool runObjectiveOps(const std::vector<std::string>& words, std::size_t first, ObjectDatabase& db,
                     ObjectiveState& s, ConsoleUi& ui);

} // namespace ns::cli
