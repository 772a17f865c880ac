/*
 * Fills the main window's command table with its own commands, binding each id to a lambda that
 * captures the window. Most of them call one member and report success. The locate, viewer,
 * search-area and tree-file commands pass on the result of the helper they call. The group
 * commands read the dispatch parameter to choose the flag they give setGroup.
 */
#include "shell/ui/MainWindow.h"

#include "lodediting/NodeDialogs.h"
#include "lodediting/ui/NodeDialogsUi.h"
#include "session/Workspace.h"
#include "shell/Commands.h"
#include "shell/ObjectivePrompt.h"
#include "shell/ui/HelpDialogs.h"

namespace ns {

// The commands of the window itself: views, menu groups, exit, the viewer, preferences and help.
void MainWindow::registerWindowCommands() {
    CommandTable& table = commands_;
    table.add(cmd::SwitchViews, [this] {
        switchViews();
        return true;
    });
    table.add(cmd::GoTo, [this] {
        goTo();
        return true;
    });
    table.add(cmd::ShowLodData, [this] {
        showLodData();
        return true;
    });
    table.add(cmd::LocateHeader, [this] { return locateObjectDatabase(ws_.settings, ws_.store, ui_); });
    table.add(cmd::ModelFileGroup, [this](int param) {
        // setGroup gets true only when param is 0; any other param gives false.
        setGroup(MenuGroup::ModelFile, param == 0);
        return true;
    });
    // Both editing ids share one handler, so either menu entry drives the same Editing group.
    for (int id : {cmd::EditingGroup, cmd::EditingGroupToo})
        table.add(id, [this](int param) {
            setGroup(MenuGroup::Editing, param == 0);
            return true;
        });

    table.add(cmd::NewModel, [this] {
        newModelCommand();
        return true;
    });
    table.add(cmd::Exit, [this] {
        exitEditor();
        return true;
    });
    table.add(cmd::OpenObjectHeader, [this] {
        openObjectHeader();
        return true;
    });

    table.add(cmd::ViewerByLod, [this] {
        ViewerLauncher launcher = viewerLauncher();
        // The viewer helper gets the current LOD number and the header's LOD count converted to
        // int.
        return viewerByLodNumber(launcher, ws_.doc.source.currentLod, static_cast<int>(ws_.hdr.lodCount));
    });
    table.add(cmd::ViewerByFile, [this] {
        ViewerLauncher launcher = viewerLauncher();
        return viewerByFile(launcher);
    });

    table.add(cmd::HiResDisplay, [this] {
        toggleHiRes(ws_.settings, ws_.store);
        // updateActions runs after the setting changes so the actions match the new value.
        updateActions();
        return true;
    });
    table.add(cmd::MinSearchArea, [this] { return changeMinSearchArea(ws_.settings, ws_.store, ui_); });
    table.add(cmd::UseTreeFiles, [this] {
        // The objective's changes belong to the files it came from: asked about before the switch.
        bool asked = objectiveSavePrompt(ws_, ui_);
        // When the save prompt returns false, the setting is left as it was and the command
        // reports failure.
        if (asked) toggleUseTreeFiles(ws_.settings);
        updateActions();
        return asked;
    });
    table.add(cmd::ViewerCommands, [this] {
        // Any earlier viewer help window is closed before the pointer is replaced, so this command
        // leaves only the newest one open.
        if (viewerHelp_) viewerHelp_->close();
        viewerHelp_ = new ViewerHelpDlg(this);
        viewerHelp_->show();
        return true;
    });
    table.add(cmd::DofSwitchTypes, [this] {
        DOFnSwitchesRefDlg reference(QString::fromStdString(dofSwitchReference(ws_.doc.model)), this);
        runDialog_(reference);
        return true;
    });
    table.add(cmd::About, [this] {
        AboutBoxDlg about(this);
        runDialog_(about);
        return true;
    });
}

} // namespace ns
