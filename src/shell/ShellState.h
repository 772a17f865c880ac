#pragma once
// What the shell itself keeps for the whole run, beside the workspace.
#include "shell/Commands.h"

namespace ns {

struct ShellState {
    int currentView = ViewNone;
    int previousView = ViewNone;
    bool noHeader = false;
    int currentCt = -1;     // the class selected in the browser; -1 until one was
    int browserParent = -1; // the parent record chosen in the browser (not yet the model's), -1 none
    int currentSlot = 0;    // the damage slot (0..6) it came from
    bool installMode = false;
};

} // namespace ns
