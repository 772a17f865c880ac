// The main window's parent record and database utility commands.
#include "database/DatabaseUtilities.h"
#include "database/ParentCommands.h"
#include "shell/Commands.h"
#include "shell/ParentUsers.h"
#include "shell/ParentViews.h"
#include "shell/Workspace.h"
#include "shell/ui/DBUUtilityDlg.h"
#include "shell/ui/FrontEndDlg.h"
#include "shell/ui/HelpTestSetup.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/ParentDlg.h"
#include "shell/ui/ParentInstallDlg.h"

#include <filesystem>

namespace ns {

HelpTestSetup* MainWindow::setupWizard() const {
    return wizard_;
}

void MainWindow::dropParentViews() {
    if (wizard_) wizard_->close();
    for (QWidget* v : {static_cast<QWidget*>(parentView_), static_cast<QWidget*>(parentInstall_)})
        if (v) {
            v->hide();
            v->deleteLater();
        }
    parentView_ = nullptr;
    parentInstall_ = nullptr;
}

void MainWindow::refreshParentView(QWidget* current) {
    if (current && current == parentView_) parentView_->refresh();
    if (current && current == parentInstall_) parentInstall_->refresh();
}

// Only one of the two parent views exists at a time; switching install mode replaces it.
void MainWindow::openParentView() {
    const bool install = state_.installMode && ws_.settings.developerMenu;
    if (!install) {
        std::string problem = parentNumberProblem(ws_.hdr, state_.currentParent);
        if (!problem.empty()) {
            ui_.message(problem, "Error", Icon::Warning);
            return;
        }
    }
    if ((install && parentView_) || (!install && parentInstall_)) dropParentViews();
    if (install && !parentInstall_) parentInstall_ = new ParentInstallDlg(*this, viewHost_);
    if (!install && !parentView_) parentView_ = new ParentDlg(*this, viewHost_);
    switchTo(ViewParentData);
}

bool MainWindow::runParentCommand(int id, bool& done) {
    const std::filesystem::path workFolder = ws_.settings.startFolder;
    switch (id) {
    case cmd::OpenParentView:
        openParentView();
        break;
    case cmd::WriteF4pParent:
        done = writeF4pParentCommand(ws_.hdr, state_.currentParent, ws_.store, ws_.settings.startFolder,
                                     ui_) == 1;
        break;
    case cmd::FindCtsUsingLod: {
        int n = ui_.getNumber({NumberMode::Lod, std::to_string(std::max(0, ws_.model.currentLod))});
        if (n == kNumberCancelled) break;
        done = FindLodUsers(ws_.hdr, ws_.settings, workFolder, n, true, ui_) >= 0;
        break;
    }
    case cmd::FindCtsUsingParent: {
        int n = ui_.getNumber({NumberMode::Parent, {}});
        if (n == kNumberCancelled) break;
        done = findParentUsersReport(ws_.settings, workFolder, n, ui_) >= 0;
        break;
    }
    case cmd::SetupWizard:
        if (!wizard_) {
            wizard_ = new HelpTestSetup(*this, this);
            wizard_->setAttribute(Qt::WA_DeleteOnClose);
        }
        wizard_->show();
        wizard_->raise();
        done = true;
        break;
    case cmd::DatabaseUtilities: {
        DBUUtilityDlg dialog(ws_, ui_, this);
        runDialog_(dialog);
        done = true;
        break;
    }
    case cmd::InstallAllModels:
    case cmd::InstallAllTextures:
        done = StartInstaller(id == cmd::InstallAllModels ? InstallerKind::Models : InstallerKind::Textures,
                              ws_.settings, ws_.store, ui_, starter_);
        break;
    case cmd::CheckNoParent:
    case cmd::PrintNoParentCheck: {
        BrowserFilter filter = frontEnd_ ? frontEnd_->filter() : BrowserFilter{};
        done = CheckMissingParents(ws_.classes, ws_.hdr, ws_.settings, filter.viewAll, filter.fileType,
                                   id == cmd::PrintNoParentCheck, ui_);
        if (frontEnd_) frontEnd_->refill();
        break;
    }
    case cmd::TrimNctr:
        done = TrimNctr(ws_.classes, ws_.settings, ui_) >= 0;
        break;
    default:
        return false;
    }
    return true;
}

} // namespace ns
