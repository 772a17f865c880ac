// The LOD editing window's side of the main window: opening it, the Edit menu and "Find Node..." that
// pass to it, and what it asks of the main window.
#include "database/LodStore.h"
#include "lodediting/ui/LodEditHost.h"
#include "lodediting/ui/NodesmithDialog.h"
#include "shell/Commands.h"
#include "shell/Workspace.h"
#include "shell/ui/MainWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace ns {

class MainWindow::LodEditHostImpl : public LodEditHost {
  public:
    explicit LodEditHostImpl(MainWindow& w) : w_(w) {}
    bool saveLod() override {
        bool ok = saveModel(w_.ws_, w_.ui_);
        return ok;
    }
    void saveLodAs() override { saveModelAs(w_.ws_, w_.ui_); }
    void goTo() override {
        if (!savePrompt(w_.ws_, w_.ui_)) return;
        w_.command(cmd::GoTo);
    }
    void launchViewer() override {
        ViewerLauncher launcher = w_.viewerLauncher();
        if (w_.ws_.model.currentLod >= 0)
            launcher.showLod(w_.ws_.model.currentLod);
        else
            launcher.showFile(w_.ws_.model.externalPath);
    }
    int execDialog(QDialog& dialog) override { return w_.execDialog(dialog); }
    void closeEditor() override { w_.closeLodEditor(); }

  private:
    MainWindow& w_;
};

MainWindow::~MainWindow() {
    delete lodEdit_; // before the host it calls
}

void MainWindow::openLodEditor() {
    if (!needsModel()) return;
    closeLodEditor();
    if (!lodEditHost_) lodEditHost_ = std::make_shared<LodEditHostImpl>(*this);
    EditorContext context{ws_.model,
                          ws_.hdr,
                          ws_.clipboard,
                          ws_.workingCopy,
                          ws_.combineVectors,
                          ws_.lodStore.numbering,
                          ws_.filterAngle,
                          ws_.renumberList,
                          ws_.changeColorFrom,
                          ws_.changeColorTo,
                          ui_,
                          -1,
                          2,
                          {},
                          {}};
    context.parentRecord = ws_.model.currentLod >= 0 ? ws_.model.currentParent : -1;
    context.minSearchArea = ws_.settings.minSearchArea;
    context.startFolder = ws_.settings.startFolder;
    context.saveLod = [this] { return saveModel(ws_, ui_); };
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const int screenHeight = s ? s->availableGeometry().height() : 768;
    lodEdit_ = new NodesmithDialog(context, *lodEditHost_, ws_.settings.hiRes, screenHeight, viewHost_);
    lodEdit_->open();
    switchTo(ViewLodEdit);
}

void MainWindow::closeLodEditor() {
    if (!lodEdit_) return;
    // The window may be the one that sent the command, so it goes once that has returned.
    lodEdit_->hide();
    lodEdit_->deleteLater();
    lodEdit_ = nullptr;
}

std::optional<bool> MainWindow::lodEditCommand(int id) {
    auto pass = [this](EditCommand c) {
        if (!lodEdit_) return false;
        lodEdit_->editCommand(c);
        return true;
    };
    switch (id) {
    case cmd::OpenLodEditor:
        openLodEditor();
        return lodEdit_ != nullptr;
    case cmd::CutNode:
        return pass(EditCommand::Cut);
    case cmd::CopyNode:
        return pass(EditCommand::Copy);
    case cmd::PasteNode:
        return pass(EditCommand::Paste);
    case cmd::DeleteNode:
        return pass(EditCommand::Delete);
    case cmd::ReplaceNode:
        return pass(EditCommand::Replace);
    case cmd::BreakBranch:
        return pass(EditCommand::BreakBranch);
    case cmd::FindNode:
        if (!lodEdit_) return false;
        lodEdit_->openFinder();
        return true;
    default:
        return std::nullopt;
    }
}

} // namespace ns
