/*
 * Registers the import commands (3DS, P3D and other models) and model export in the command table.
 * All of them share the host. Each import first runs the save prompt with the objective and stops
 * if that is refused. It then imports, with its dialogs run through the host, clears the browser
 * parent on success and passes the outcome to modelChanged.
 */
#include "shell/ui/ImportCommands.h"

#include "import/AssimpExport.h"
#include "import/ImportModel.h"
#include "import/ui/Convert3DSOptionsDlg.h"
#include "session/Workspace.h"
#include "shell/Commands.h"
#include "shell/ObjectivePrompt.h"

namespace ns {

void registerImportCommands(CommandTable& table, ShellHost& host, QWidget* parent) {
    // The save prompt first, then the import with its dialogs and "Save Converted File AS"; an imported
    // model has no parent.
    auto importCommand = [&host, parent](ImportKind kind) {
        if (!savePromptWithObjective(host.workspace(), host.ui())) return false;
        DialogOptionsSource options(parent, [&host](QDialog& d) { return host.execDialog(d); });
        bool ok = ImportModel(host.workspace(), host.ui(), kind, options);
        if (ok) host.state().browserParent = -1;
        host.modelChanged(ok);
        return ok;
    };
    table.add(cmd::Import3ds, [importCommand] { return importCommand(ImportKind::Tds); });
    table.add(cmd::ImportP3d, [importCommand] { return importCommand(ImportKind::P3d); });
    table.add(cmd::ImportOtherModel, [importCommand] { return importCommand(ImportKind::Other); });
    // Export runs only when needsModel() passes.
    table.add(cmd::ExportModel,
              [&host] { return host.needsModel() && exportModelCommand(host.workspace(), host.ui()); });
}

} // namespace ns
