// The LOD editing window's side of the main window: opening it, the Edit menu and "Find Node..." that
// pass to it, and what it asks of the main window.
#include "lodediting/ui/LodEditHost.h"
#include "lodediting/ui/NodesmithDialog.h"
#include "lodediting/ui/TextureViewerDlg.h"
#include "partsfactory/ui/PartsFactoryDlg.h"
#include "session/LodDocument.h"
#include "session/Workspace.h"
#include "shell/Commands.h"
#include "shell/ObjectivePrompt.h"
#include "shell/ui/MainWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace ns {

// Adapts MainWindow to the LodEditHost interface that the LOD editor calls back through. Each
// override forwards to the window's workspace, ui or dialog runner; as a nested class it can reach
// the window's private members.
class MainWindow::LodEditHostImpl : public LodEditHost {
  public:
    explicit LodEditHostImpl(MainWindow& w) : w_(w) {}
    bool saveLod() override { return saveModel(w_.ws_, w_.ui_); }
    void saveLodAs() override { saveModelAs(w_.ws_, w_.ui_); }
    void goTo() override {
        // If the save prompt is refused, GoTo is cancelled.
        if (!savePromptWithObjective(w_.ws_, w_.ui_)) return;
        w_.command(cmd::GoTo);
    }
    void launchViewer() override {
        ViewerLauncher launcher = w_.viewerLauncher();
        const LodSource& source = w_.ws_.doc.source;
        // A model loaded by LOD number is shown by that number. One without a LOD number
        // (negative) is shown from its external file path.
        if (source.currentLod >= 0)
            launcher.showLod(source.currentLod);
        else
            launcher.showFile(source.externalPath);
    }
    int execDialog(QDialog& dialog) override { return w_.execDialog(dialog); }
    void closeEditor() override { w_.closeLodEditor(); }
    int partsFactory(ViewState& view, Rgb background) override {
        PartsFactoryContext cx{w_.ws_.clipboard, w_.ws_.store, w_.ws_.settings.startFolder, w_.ui_};
        // Dialogs opened by the parts factory run through the window's execDialog, the same as the
        // editor's own dialogs.
        return partsFactoryCommand(cx, view, background, w_.lodEditor(),
                                   [this](QDialog& dialog) { return w_.execDialog(dialog); });
    }

    bool viewModelTextures() override {
        return openTextureViewerForModel(w_.lodEditor(), w_.ws_, w_.ui_,
                                         [this](QDialog& dialog) { return w_.execDialog(dialog); });
    }

  private:
    MainWindow& w_;
};

NodesmithDialog* MainWindow::lodEditor() const {
    // Returns null when no editor view is registered; the command lambdas below depend on this.
    return qobject_cast<NodesmithDialog*>(viewWidget(ViewLodEdit));
}

void MainWindow::openLodEditor() {
    // Needs a loaded model. Any existing editor is closed first, so only one is ever registered
    // under ViewLodEdit.
    if (!needsModel()) return;
    closeLodEditor();
    // The host adapter is created once and reused by every later editor.
    if (!lodEditHost_) lodEditHost_ = std::make_shared<LodEditHostImpl>(*this);
    EditorContext context{ws_.doc.model,
                          ws_.hdr,
                          ws_.clipboard,
                          ws_.workingCopy,
                          ws_.combineVectors,
                          ws_.numbering,
                          ws_.filterAngle,
                          ws_.renumberList,
                          ws_.changeColorFrom,
                          ws_.changeColorTo,
                          ui_,
                          -1,
                          2,
                          {},
                          {}};
    // Only a model loaded by LOD number keeps its parent record; a model loaded from a file gets
    // -1.
    context.parentRecord = ws_.doc.source.currentLod >= 0 ? ws_.doc.currentParent : -1;
    context.minSearchArea = ws_.settings.minSearchArea;
    context.startFolder = ws_.settings.startFolder;
    context.saveLod = [this] { return saveModel(ws_, ui_); };
    context.store = &ws_.store;
    context.dialogMemory = &ws_.dialogMemory;
    context.db = &ws_;
    context.texMap = &ws_.texMap;
    // Falls back to the primary screen, and then to 768 pixels, when the window has no screen yet.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const int screenHeight = s ? s->availableGeometry().height() : 768;
    auto* editor = new NodesmithDialog(context, *lodEditHost_, ws_.settings.hiRes, screenHeight, viewHost_);
    addView(ViewLodEdit, editor);
    editor->open();
    switchTo(ViewLodEdit);
}

void MainWindow::closeLodEditor() {
    NodesmithDialog* editor = lodEditor();
    if (!editor) return;
    // The window may be the one that sent the command, so it goes once that has returned.
    editor->hide();
    editor->deleteLater();
    // Removed from views_ at once so that lodEditor() returns null, even though the widget is
    // deleted only later by the event loop.
    views_.erase(ViewLodEdit);
}

void MainWindow::registerLodEditCommands() {
    commands_.add(cmd::OpenLodEditor, [this] {
        openLodEditor();
        // Success means an editor now exists, because openLodEditor returns silently when there is
        // no model.
        return lodEditor() != nullptr;
    });
    const std::pair<int, EditCommand> edits[] = {
        {cmd::CutNode, EditCommand::Cut},         {cmd::CopyNode, EditCommand::Copy},
        {cmd::PasteNode, EditCommand::Paste},     {cmd::DeleteNode, EditCommand::Delete},
        {cmd::ReplaceNode, EditCommand::Replace}, {cmd::BreakBranch, EditCommand::BreakBranch}};
    // Passed as the availability check of each edit command, so the commands pair with whether an
    // editor is open before lodEditor() is dereferenced.
    auto open = [this] { return lodEditor() != nullptr; };
    for (auto [id, c] : edits) {
        EditCommand edit = c;
        commands_.add(
            id,
            [this, edit] {
                // The editor reports nothing back, so the command always counts as done.
                lodEditor()->editCommand(edit);
                return true;
            },
            open);
    }
    commands_.add(
        cmd::FindNode,
        [this] {
            lodEditor()->openFinder();
            return true;
        },
        open);
}

} // namespace ns
