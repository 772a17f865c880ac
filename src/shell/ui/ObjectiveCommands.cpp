/*
 * Registers the objective commands and the objective editor view. ShellObjectiveHost adapts the
 * shell host to the editor's host interface: it opens the feature, header, point, class, tile and
 * area-search dialogs modally through execDialog and relays go-to, save-as and title changes to
 * the shell. registerObjectiveView keeps one such host alive through a shared pointer in its
 * command, creates the editor once as a view, and hands the editor back to the host so item
 * dialogs can redraw it. The other commands import, export, replace and rotate the workspace
 * objective, and show it in the editor when needed.
 */
#include "shell/ui/ObjectiveCommands.h"

#include "database/ClassTable.h"
#include "lodediting/ui/TextureViewerDlg.h"
#include "objectives/ObjectiveData.h"
#include "objectives/ui/OEAddFeatureDlg.h"
#include "objectives/ui/OEAreaSearchDlg.h"
#include "objectives/ui/OEEditDlg.h"
#include "objectives/ui/OEFeatureDlg.h"
#include "objectives/ui/OEPDDlg.h"
#include "objectives/ui/OEPHDDlg.h"
#include "objectives/ui/TileSelectionDlg.h"
#include "session/Workspace.h"
#include "shell/Commands.h"
#include "shell/ObjectivePrompt.h"
#include "shell/ViewerLaunch.h"

#include <QPointer>

#include <memory>

namespace ns {

namespace {

// Warns and returns false when no objective is loaded.
bool needsObjective(ShellHost& host) {
    if (host.workspace().objective.loaded()) return true;
    host.ui().message("No objective is loaded.", "Nodesmith", Icon::Warning);
    return false;
}

// The objective editor's view of the main window and its dialogs.
class ShellObjectiveHost : public ObjectiveEditHost {
  public:
    ShellObjectiveHost(ShellHost& host, ObjectiveViewParts parts) : host_(host), parts_(std::move(parts)) {}
    // Held in a QPointer, so editor_ becomes null if the editor is deleted; every use checks it.
    void setEditor(OEEditDlg* editor) { editor_ = editor; }

    void goTo() override { host_.goTo(); }
    // Goes through the same export command as Export Objective.
    void saveAs() override { host_.command(cmd::SaveObjectiveExport); }
    void setTitle(const std::string& title) override { parts_.setTitle(title); }

    bool hasItemDialogs() const override { return true; }
    bool openItemDialog(ObjectiveLists::List list, int row) override {
        Workspace& ws = host_.workspace();
        // Item dialogs call this to redraw the editor while they are open.
        auto redraw = [this] {
            if (editor_) editor_->refresh();
        };
        switch (list) {
        case ObjectiveLists::List::Features: {
            // A row outside the feature list opens nothing.
            if (row < 0 || row >= int(ws.objective.features.size())) return false;
            FeatureDialogActions actions;
            actions.redraw = redraw;
            actions.viewer = [this](int lod) {
                ViewerLauncher launcher = host_.viewerLauncher();
                launcher.showLod(lod);
            };
            // A parent button closes the dialog and shows that parent record in the parent view.
            actions.showParent = [this](int parent) {
                // The chosen parent becomes the browser's parent before the parent view opens.
                host_.state().browserParent = parent;
                host_.command(cmd::OpenParentView);
            };
            // "View Textures": the texture viewer on the Normal parent the dialog shows, under its class
            // name.
            OEFeatureDlg* shown = nullptr;
            // shown and ws are captured by reference, so this callback is valid only while this
            // call's dialog runs. Before shown is set it does nothing.
            actions.viewTextures = [this, &ws, &shown](int) {
                if (!shown) return;
                const int ct = shown->model().fields.ctIndex;
                // An out-of-range class index gives an empty class name.
                const std::string name =
                    ct < ws.classes.count() ? ws.classes.entries[std::size_t(ct)].name : "";
                openTextureViewerForParent(parts_.window, ws, host_.ui(), shown->model().fields.parents[0],
                                           name, [this](QDialog& d) { return host_.execDialog(d); });
            };
            OEFeatureDlg dialog(ws, ws.objective, row, ws.objectiveMemory, host_.ui(), actions,
                                parts_.window);
            // Set after construction, so a viewTextures call from the dialog's constructor would
            // do nothing.
            shown = &dialog;
            return host_.execDialog(dialog) == QDialog::Accepted;
        }
        case ObjectiveLists::List::Headers: {
            if (row < 0 || row >= int(ws.objective.headers.size())) return false;
            OEPHDDlg dialog(ws.objective, row, redraw, parts_.window);
            return host_.execDialog(dialog) == QDialog::Accepted;
        }
        case ObjectiveLists::List::Points: {
            // Points belong to the header selected in the editor's lists; with no editor the
            // header is -1 and nothing opens.
            int header = editor_ ? editor_->view().lists().header : -1;
            // Only the lower bound of row is checked here.
            if (header < 0 || header >= int(ws.objective.headers.size()) || row < 0) return false;
            OEPDDlg dialog(ws.objective, header, row, ws.objectiveMemory, host_.ui(), redraw, parts_.window);
            return host_.execDialog(dialog) == QDialog::Accepted;
        }
        }
        // Returns true only when an item dialog was accepted.
        return false;
    }

    bool hasFeatureChooser() const override { return true; }
    std::optional<int> chooseFeatureClass() override {
        OEAddFeatureDlg dialog(host_.workspace(), false, host_.ui(), {}, parts_.window);
        host_.execDialog(dialog);
        // The dialog's choice is returned whatever exec returned.
        return dialog.chosen();
    }

    bool hasTileSetup() const override { return true; }
    bool tileSetup() override {
        Workspace& ws = host_.workspace();
        TileSelectionDlg dialog(ws.store, ws.settings.startFolder, host_.ui(), ws.settings.hiRes,
                                parts_.window);
        return host_.execDialog(dialog) == QDialog::Accepted;
    }

    bool hasAreaSearchList() const override { return true; }
    void showAreaSearch() override {
        // Returns without a dialog when there is no editor or no area hits.
        if (!editor_ || editor_->view().areaHits().empty()) return;
        OEAreaSearchDlg dialog(host_.workspace().objective, editor_->view().areaHits(), parts_.window);
        // Choosing a hit moves the editor's selection and keeps the list open; the dialog is the
        // connection context, so both connections end with it.
        QObject::connect(&dialog, &OEAreaSearchDlg::hitChosen, &dialog, [this](const AreaHit& hit) {
            if (editor_) editor_->view().chooseHit(hit);
        });
        // Opening a hit selects it and also closes the list.
        QObject::connect(&dialog, &OEAreaSearchDlg::hitOpened, &dialog, [this, &dialog](const AreaHit& hit) {
            if (editor_) editor_->view().chooseHit(hit);
            dialog.accept();
        });
        host_.execDialog(dialog);
    }

  private:
    ShellHost& host_;
    ObjectiveViewParts parts_;
    QPointer<OEEditDlg> editor_;
};

} // namespace

void registerObjectiveView(CommandTable& table, ShellHost& host, ObjectiveViewParts parts) {
    // Captured by value in the command, so one host lives as long as the command table entry and
    // serves every later opening.
    auto editHost = std::make_shared<ShellObjectiveHost>(host, parts);
    table.add(cmd::OpenObjectiveEditor, [&host, parts, editHost] {
        Workspace& ws = host.workspace();
        ShellState& state = host.state();
        // An objective from an export file is shown as it is. Any other source is reloaded from
        // state.objectiveRecord, and that needs a record chosen (not negative).
        if (ws.objective.source.kind != ObjectiveSource::Kind::ExportFile) {
            if (state.objectiveRecord < 0) return false;
            // A nonzero load result counts as failure; the views are switched again before
            // returning false.
            if (LoadObjective(ws, ws.objective, state.objectiveRecord, host.ui()) != 0) {
                host.command(cmd::SwitchViews);
                return false;
            }
            // Freshly loaded objectives start with reset lists.
            ws.objectiveLists = ObjectiveLists{};
        }
        // The editor is found through the view callback, so a deleted editor is simply created
        // again.
        auto* editor = qobject_cast<OEEditDlg*>(parts.view(ViewObjectiveEditor));
        const bool created = editor == nullptr;
        if (created) {
            editor = new OEEditDlg(ws, ws.objective, ws.objectiveLists, ws.objectiveMemory, *editHost,
                                   host.ui(), ws.settings.hiRes, parts.viewHost);
            parts.addView(ViewObjectiveEditor, editor);
            editHost->setEditor(editor);
        }
        state.previousView = state.currentView;
        state.currentView = ViewObjectiveEditor;
        // The state is changed before SwitchViews, so the editor is shown and titled before open()
        // or refresh() runs.
        host.command(cmd::SwitchViews);
        if (created)
            editor->open();
        else
            editor->refresh();
        return true;
    });
}

void registerObjectiveCommands(CommandTable& table, ShellHost& host, QWidget* parent) {
    // One lambda serves both Export Objective and the editor's save-as; a beep signals success.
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
        // Declining the save prompt stops the load before anything is imported.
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
        // Replace works only on an objective loaded from an export file; any other source gets a
        // warning.
        if (ws.objective.source.kind != ObjectiveSource::Kind::ExportFile) {
            host.ui().message("Only an objective loaded from an export file can replace an objective.",
                              "Replace Objective", Icon::Warning);
            return false;
        }
        // The class dialog runs only when ReplaceObjective asks for a class, and its choice is
        // returned even if the dialog was cancelled.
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
        if (!needsObjective(host) || !RotateObjective(ws.objective, host.ui())) return false;
        // The objective editor shows the turned objective.
        if (host.state().currentView == ViewObjectiveEditor) host.command(cmd::SwitchViews);
        return true;
    });
}

} // namespace ns
