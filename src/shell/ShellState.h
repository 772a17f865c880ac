#pragma once
// What the shell itself keeps for the whole run, beside the workspace.
#include "shell/Commands.h"

#include <string>

namespace ns {

struct ShellState {
    int currentView = ViewNone;
    int previousView = ViewNone;
    bool noHeader = false;
    int currentCt = -1;     // the class selected in the browser; -1 until one was
    int browserParent = -1; // the parent record chosen in the browser (not yet the model's), -1 none
    int currentSlot = 0;    // the damage slot (0..6) it came from
    bool installMode = false;
    // The objective the browser's "Edit" chose for the objective editor: its class, Record and name.
    int objectiveCt = -1;
    int objectiveRecord = -1;
    std::string objectiveName;
};

} // namespace ns
