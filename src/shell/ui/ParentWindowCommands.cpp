/*
 * Registers the parent window commands: the parent view, writing and searching for parents and
 * LODs, setup, the database utilities, the installers and the missing-parent checks. The window
 * parts are moved into one shared object that the lambdas that need it hold together, which also
 * keeps the setup wizard pointer alive between calls. The lambdas capture `host` by reference, so
 * the host must outlive the table. Each handler returns whether its action went ahead.
 */
#include "shell/ui/ParentWindowCommands.h"

#include "database/DatabaseUtilities.h"
#include "database/DialogTexts.h"
#include "database/ParentCommands.h"
#include "database/ParentUsers.h"
#include "session/Workspace.h"
#include "shell/Commands.h"
#include "shell/ParentViews.h"
#include "shell/ui/DBUUtilityDlg.h"
#include "shell/ui/FrontEndDlg.h"
#include "shell/ui/HelpTestSetup.h"
#include "shell/ui/ParentDlg.h"
#include "shell/ui/ParentInstallDlg.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace ns {

namespace {

// Only one of the two parent views exists at a time; switching install mode replaces it.
bool openParentView(ShellHost& host, const ParentWindowParts& parts) {
    Workspace& ws = host.workspace();
    ShellState& state = host.state();
    // Install mode applies only when the developer menu is also on, and only the normal view
    // checks the parent number first.
    const bool install = state.installMode && ws.settings.developerMenu;
    if (!install) {
        std::string problem = parentNumberProblem(ws.hdr, state.browserParent);
        if (!problem.empty()) {
            host.ui().message(problem, "Error", Icon::Warning);
            return false;
        }
    }
    QWidget* existing = parts.view(ViewParentData);
    // `qobject_cast` gives null for a null widget, so `fits` is false when no view exists yet. A
    // view of the other kind is dropped before the new one is added.
    const bool fits = install ? qobject_cast<ParentInstallDlg*>(existing) != nullptr
                              : qobject_cast<ParentDlg*>(existing) != nullptr;
    if (existing && !fits) parts.dropView(ViewParentData);
    if (!existing || !fits) {
        QWidget* view = install ? static_cast<QWidget*>(new ParentInstallDlg(host, parts.viewHost))
                                : static_cast<QWidget*>(new ParentDlg(host, parts.viewHost));
        parts.addView(ViewParentData, view);
    }
    state.previousView = state.currentView;
    state.currentView = ViewParentData;
    host.command(cmd::SwitchViews);
    return true;
}

} // namespace

void registerParentWindowCommands(CommandTable& table, ShellHost& host, ParentWindowParts parts) {
    // Shared so that every lambda sees the same parts and the same `wizard` pointer.
    auto shared = std::make_shared<ParentWindowParts>(std::move(parts));
    table.add(cmd::OpenParentView, [&host, shared] { return openParentView(host, *shared); });
    table.add(cmd::WriteF4pParent, [&host] {
        Workspace& ws = host.workspace();
        // Counts as success only when the command returns exactly 1.
        return writeF4pParentCommand(ws.hdr, host.state().browserParent, ws.store, ws.settings.startFolder,
                                     host.ui()) == 1;
    });
    table.add(cmd::FindCtsUsingLod, [&host] {
        Workspace& ws = host.workspace();
        int n = host.ui().getNumber(
            numberRequest(NumberMode::Lod, std::to_string(std::max(0, ws.doc.source.currentLod))));
        if (n == kNumberCancelled) return false;
        return findLodUsers(ws.hdr, ws.settings, ws.settings.startFolder, n, true, host.ui()) >= 0;
    });
    table.add(cmd::FindCtsUsingParent, [&host] {
        Workspace& ws = host.workspace();
        int n = host.ui().getNumber(numberRequest(NumberMode::Parent));
        if (n == kNumberCancelled) return false;
        return findParentUsersReport(ws.settings, ws.settings.startFolder, n, host.ui()) >= 0;
    });
    table.add(cmd::SetupWizard, [&host, shared] {
        QPointer<HelpTestSetup>& wizard = shared->wizard;
        // The `QPointer` goes null once the wizard deletes itself on close, so a fresh wizard is
        // built then. Otherwise the open one is shown and brought to the front.
        if (!wizard) {
            wizard = new HelpTestSetup(host, shared->window);
            wizard->setAttribute(Qt::WA_DeleteOnClose);
        }
        wizard->show();
        wizard->raise();
        return true;
    });
    table.add(cmd::DatabaseUtilities, [&host, shared] {
        DBUUtilityDlg dialog(host.workspace(), host.ui(), shared->window);
        host.execDialog(dialog);
        return true;
    });
    for (int id : {cmd::InstallAllModels, cmd::InstallAllTextures})
        table.add(id, [&host, id] {
            Workspace& ws = host.workspace();
            // Each registered lambda keeps its own `id`, which picks between the models and the
            // textures installer.
            return startInstaller(id == cmd::InstallAllModels ? InstallerKind::Models
                                                              : InstallerKind::Textures,
                                  ws.settings, ws.store, host.ui(), host.viewerLauncher().start);
        });
    for (int id : {cmd::CheckNoParent, cmd::PrintNoParentCheck})
        table.add(id, [&host, shared, id] {
            Workspace& ws = host.workspace();
            // If the selection view is missing or of another type, the default filter is used and
            // nothing is refilled.
            auto* browser = qobject_cast<FrontEndDlg*>(shared->view(ViewParentSelection));
            BrowserFilter filter = browser ? browser->filter() : BrowserFilter{};
            bool done = checkMissingParents(ws.classes, ws.hdr, ws.settings, filter.viewAll, filter.fileType,
                                            id == cmd::PrintNoParentCheck, host.ui());
            if (browser) browser->refill();
            return done;
        });
    table.add(cmd::TrimNctr, [&host] {
        Workspace& ws = host.workspace();
        return trimNctr(ws.classes, ws.settings, host.ui()) >= 0;
    });
}

} // namespace ns
