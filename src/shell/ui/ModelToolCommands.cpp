/*
 * Registers the two Action menu tools, normal calculation and model verification. Each returns
 * false with a warning when no model is loaded, and each runs on the workspace's current model.
 */
#include "shell/ui/ModelToolCommands.h"

#include "lodediting/ui/VerifyModelDlg.h"
#include "lodmodel/Normals.h"
#include "lodmodel/Verify.h"
#include "session/Workspace.h"
#include "shell/Commands.h"

#include <algorithm>

namespace ns {

void registerModelToolCommands(CommandTable& table, ShellHost& host, QWidget* parent) {
    table.add(cmd::CalculateNormals, [&host] {
        if (!host.needsModel()) return false;
        return globalNormalCalcAsked(host.workspace().doc.model, host.ui());
    });
    table.add(cmd::VerifyModel, [&host, parent] {
        if (!host.needsModel()) return false;
        Workspace& ws = host.workspace();
        // The verify dialog is given the number of colours the header holds.
        const int colorCount = int(ws.hdr.heldColors().size());
        VerifyModelDlg dialog(ws.doc.model, colorCount, verifyReportPath(ws.settings.startFolder), host.ui(),
                              parent);
        host.execDialog(dialog);
        // Refreshes the LOD data view if it is the one shown; the command returns true whatever
        // the dialog's result.
        host.refreshLodData();
        return true;
    });
}

} // namespace ns
