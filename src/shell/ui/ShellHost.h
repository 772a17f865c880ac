#pragma once
// What the views see of the main window: the workspace, the shell state and the command dispatch.
#include "platform/Ui.h"
#include "shell/ShellState.h"
#include "shell/ViewerLaunch.h"

#include <functional>

class QDialog;

namespace ns {

struct Workspace;

class ShellHost {
  public:
    virtual ~ShellHost() = default;
    virtual Workspace& workspace() = 0;
    virtual ShellState& state() = 0;
    virtual Ui& ui() = 0;
    // Sends a command by its number, as the menus do; param carries the group commands' flag.
    virtual void command(int id, int param = 0) = 0;
    virtual ViewerLauncher viewerLauncher() = 0;
    // Loads LOD n of KoreaObj.lod (after the save prompt), finding the parent that uses it anew, and
    // shows it in the LOD data view.
    virtual bool loadLod(int n) = 0;
    // Runs a modal dialog; tests replace this to answer the dialog.
    virtual int execDialog(QDialog& dialog) = 0;
    // Whether the window of a view has been created.
    virtual bool viewExists(int view) const = 0;
    // After a command that may have changed the header: the LOD data view shows it anew.
    virtual void refreshLodData() = 0;
    // After a load, open, new or replace: shows the LOD data view, or leaves it when the model is gone.
    virtual void modelChanged(bool loaded) = 0;
    // True when a model is loaded; otherwise says so.
    virtual bool needsModel() = 0;
    // "Go Where?".
    virtual void goTo() = 0;
    // True once the exit command has closed the editor.
    virtual bool exited() const = 0;
};

} // namespace ns
