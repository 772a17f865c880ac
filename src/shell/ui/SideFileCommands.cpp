/*
 * Registers three commands that export slot files, import slot files and write the node tree
 * listing. Each one first asks the host for a loaded model and then works on the workspace's
 * model, settings store and start folder.
 */
#include "shell/ui/SideFileCommands.h"

#include "lodmodel/SlotFile.h"
#include "lodmodel/TableListing.h"
#include "session/Workspace.h"
#include "shell/Commands.h"

namespace ns {

void registerSideFileCommands(CommandTable& table, ShellHost& host) {
    table.add(cmd::ExportSlots, [&host] {
        if (!host.needsModel()) return false;
        Workspace& ws = host.workspace();
        return slotExportCommand(ws.doc.model, ws.store, ws.settings.startFolder, host.ui());
    });
    table.add(cmd::ImportSlots, [&host] {
        if (!host.needsModel()) return false;
        Workspace& ws = host.workspace();
        if (!slotImportCommand(ws.doc.model, ws.store, ws.settings.startFolder, host.ui())) return false;
        ws.doc.model.changed = true; // also when no slot matched
        // An import may change the header, so the LOD data view is shown anew before the command
        // reports success.
        host.refreshLodData();
        return true;
    });
    table.add(cmd::OutputNodeTree, [&host] {
        if (!host.needsModel()) return false;
        Workspace& ws = host.workspace();
        return outputNodeTree(ws.doc.model, ws.settings.startFolder, host.ui());
    });
}

} // namespace ns
