#pragma once
// The editor's one top-level window: it hosts one view at a time, sizes itself around it, and turns
// menu commands (by number) into calls of the core.
#include "import/ImportModel.h"
#include "shell/MenuTable.h"
#include "shell/ShellState.h"
#include "shell/ui/ShellHost.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>
#include <string>

class QAction;

namespace ns {

struct Workspace;
class FrontEndDlg;
class LodDataDialog;
class ViewerHelpDlg;
class ParentDlg;
class ParentInstallDlg;
class HelpTestSetup;

class MainWindow : public QMainWindow, public ShellHost {
    Q_OBJECT
  public:
    // The menu follows ws.settings.developerMenu, so the command line is parsed before this.
    MainWindow(Workspace& ws, Ui& ui, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Window creation: the start folder (which holds Temp.lod) and the preferences.
    void create(const std::string& startFolder);
    // The start-up sequence: locate the object header (or take the one given), load it and open the
    // browser; without a header the window shows only its menu.
    void start(const std::optional<std::string>& headerPath = std::nullopt);

    // ShellHost
    Workspace& workspace() override { return ws_; }
    ShellState& state() override { return state_; }
    Ui& ui() override { return ui_; }
    void command(int id, int param = 0) override;
    ViewerLauncher viewerLauncher() override;
    bool loadLod(int n) override;
    int execDialog(QDialog& dialog) override;
    bool viewExists(int view) const override;
    bool exited() const override { return exited_; }

    // For tests: how processes start and how modal dialogs run.
    void setProcessStarter(ProcessStarter starter) { starter_ = std::move(starter); }
    void setDialogRunner(std::function<int(QDialog&)> runner) { runDialog_ = std::move(runner); }

    QAction* action(int id) const;
    FrontEndDlg* frontEnd() const { return frontEnd_; }
    LodDataDialog* lodDataView() const { return lodData_; }
    ParentDlg* parentView() const { return parentView_; }
    ParentInstallDlg* parentInstallView() const { return parentInstall_; }
    HelpTestSetup* setupWizard() const;
    QWidget* viewWidget(int view) const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    void updateActions();
    void setGroup(MenuGroup group, bool enabled);
    void switchViews();
    // Loads the header of settings.headerPath and shows the browser on it.
    void openDatabase();
    // "Open Object Header...": the start-up dialog again, then the chosen database in place of this one.
    void openObjectHeader();
    void switchTo(int view);
    void placeWindow();
    void showLodData();
    void afterModelChange(bool loaded);
    void goTo();
    void exitEditor();
    void newModelCommand();
    bool importCommand(ImportKind kind);
    bool needsModel();
    void refreshLodData();
    bool runCommand(int id, int param);
    // The parent commands (in ParentCommands.cpp); false when the id is not one of them.
    bool runParentCommand(int id, bool& done);
    void openParentView();
    // Refreshes the parent view when it is the one shown.
    void refreshParentView(QWidget* current);
    void dropParentViews();

    Workspace& ws_;
    Ui& ui_;
    ShellState state_;
    std::map<int, QAction*> actions_;
    std::map<MenuGroup, bool> groupEnabled_;
    QWidget* viewHost_ = nullptr;
    FrontEndDlg* frontEnd_ = nullptr;
    LodDataDialog* lodData_ = nullptr;
    QPointer<ViewerHelpDlg> viewerHelp_;
    ParentDlg* parentView_ = nullptr;
    ParentInstallDlg* parentInstall_ = nullptr;
    QPointer<HelpTestSetup> wizard_;
    ProcessStarter starter_;
    std::function<int(QDialog&)> runDialog_;
    bool exited_ = false;
};

} // namespace ns
