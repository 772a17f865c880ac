#include "shell/ObjectivePrompt.h"

#include "objectives/ObjectiveData.h"

namespace ns {

bool savePromptWithObjective(Workspace& ws, Ui& ui) {
    PendingObjective pending = pendingObjective(ws, ws.objective, ui);
    return savePrompt(ws, ui, &pending);
}

bool objectiveSavePrompt(Workspace& ws, Ui& ui) {
    // The model's question is not asked here: its changed flag is masked for the call.
    const bool modelChanged = ws.doc.model.changed;
    ws.doc.model.changed = false;
    bool ok = savePromptWithObjective(ws, ui);
    ws.doc.model.changed = modelChanged;
    return ok;
}

} // namespace ns
