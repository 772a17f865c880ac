#include "shell/ui/ObjectiveCommands.h"

#include "database/ClassTable.h"
#include "objectives/ObjectiveData.h"
#include "objectives/ui/OEAddFeatureDlg.h"
#include "session/Workspace.h"
#include "shell/Commands.h"
#include "shell/ObjectivePrompt.h"

namespace ns {

namespace {

bool needsObjective(ShellHost& host) {
    if (host.workspace().objective.loaded()) return true;
    host.ui().message("No objective is loaded.", "Nodesmith", Icon::Warning);
    return false;
}

} // namespace

void registerObjectiveCommands(CommandTable& table, ShellHost& host, QWidget* parent) {
    auto exportCommand = [&host] {
        Workspace& ws = host.workspace();
        if (!needsObjective(host) || !ExportObjective(ws, ws.objective, host.ui())) return false;
        host.ui().beep(Beep::Default);
        return true;
    };
    table.add(cmd::ExportObjective, exportCommand);
    table.add(cmd::SaveObjectiveExport, exportCommand);

    table.add(cmd::LoadObjective, [&host] {
        Workspace& ws = host.workspace();
        if (!objectiveSavePrompt(ws, host.ui())) return false;
        if (!ImportObjective(ws, ws.objective, host.ui())) return false;
        ws.objectiveLists = ObjectiveLists{};
        // The imported objective is shown in the objective editor (created, or refreshed).
        host.command(cmd::OpenObjectiveEditor);
        return true;
    });

    table.add(cmd::ReplaceObjective, [&host, parent] {
        Workspace& ws = host.workspace();
        if (!needsObjective(host)) return false;
        if (ws.objective.source.kind != ObjectiveSource::Kind::ExportFile) {
            host.ui().message("Only an objective loaded from an export file can replace an objective.",
                              "Replace Objective", Icon::Warning);
            return false;
        }
        auto choose = [&host, &ws, parent]() -> std::optional<int> {
            OEAddFeatureDlg dialog(ws, true, host.ui(), {}, parent);
            host.execDialog(dialog);
            return dialog.chosen();
        };
        if (!ReplaceObjective(ws, ws.objective, host.ui(), choose)) return false;
        // The replace wrote the features' class records: the browser shows them.
        loadClassTableReporting(ws.classes, ws.settings, host.ui());
        return true;
    });

    table.add(cmd::RotateObjective, [&host] {
        Workspace& ws = host.workspace();
        return needsObjective(host) && RotateObjective(ws.objective, host.ui());
    });
}

} // namespace ns
