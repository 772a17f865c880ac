/*
 * Registers the commands that select, open, save, replace and refresh the working copy of the
 * loaded LOD model. Each one that changes which model is loaded reports back through
 * host.modelChanged, and so reaches the LOD data view or the browser. The save commands first
 * require a loaded model through host.needsModel.
 */
#include "shell/ui/ModelCommands.h"

#include "session/Workspace.h"
#include "shell/Commands.h"
#include "shell/LodDataFields.h"
#include "shell/ObjectivePrompt.h"

namespace ns {

void registerModelCommands(CommandTable& table, ShellHost& host) {
    Workspace& ws = host.workspace();
    Ui& ui = host.ui();

    table.add(cmd::SelectModel, [&] {
        int n = askLodNumber(ws, ui);
        // A negative number counts as nothing chosen; the Go To dialog is offered instead, and the
        // command still reports success.
        if (n < 0) {
            host.goTo();
            return true;
        }
        return host.loadLod(n);
    });
    table.add(cmd::OpenModelFile, [&] {
        if (!savePromptWithObjective(ws, ui)) return false;
        bool ok = openModelFile(ws, ui);
        // A newly opened file has no browser parent yet.
        if (ok) host.state().browserParent = -1;
        host.modelChanged(ok);
        return ok;
    });
    table.add(cmd::SaveModel, [&] {
        if (!host.needsModel()) return false;
        saveModel(ws, ui);
        host.refreshLodData();
        return true;
    });
    table.add(cmd::SaveModelAs, [&] {
        if (!host.needsModel()) return false;
        saveModelAs(ws, ui);
        host.refreshLodData();
        host.command(cmd::SwitchViews); // the title names the model's new file
        return true;
    });
    table.add(cmd::UpdateTempLod, [&] { return host.needsModel() && updateWorkingFile(ws, ui); });
    table.add(cmd::ReplaceModel, [&] {
        if (!host.needsModel()) return false;
        bool ok = replaceModel(ws, ui);
        // The LOD data view is shown only when a model remains that is not kept in KoreaObj;
        // otherwise modelChanged(false) moves to the browser only if the model is empty.
        host.modelChanged(!ws.doc.model.empty() && !ws.doc.source.inKoreaObj());
        return ok;
    });
}

} // namespace ns
