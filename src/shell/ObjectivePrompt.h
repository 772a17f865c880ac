#pragma once
// The save prompt as the editor asks it everywhere: the model's question, then the objective's.
#include "platform/Ui.h"
#include "session/Workspace.h"

namespace ns {

// False when the user cancelled or a save failed: the action that asked must not go on.
bool savePromptWithObjective(Workspace& ws, Ui& ui);
// Only the objective's question (before another objective replaces it, or the file variant changes).
bool objectiveSavePrompt(Workspace& ws, Ui& ui);

} // namespace ns
