#pragma once
// The editor's one top-level window: it hosts one view at a time, sizes itself around it, and turns
// menu commands (by number) into calls of the core.
#include "shell/CommandTable.h"
#include "shell/MenuTable.h"
#include "shell/ShellState.h"
#include "shell/ui/ShellHost.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QAction;

namespace ns {

struct Workspace;
class FrontEndDlg;
class LodDataDialog;
class NodesmithDialog;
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
    // The start-up sequence: locate the object header (or take the objects folder or header given), open
    // the database and the browser; without a header the window shows only its menu.
    void start(const std::optional<std::string>& location = std::nullopt);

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
    void refreshLodData() override;
    void modelChanged(bool loaded) override;
    bool needsModel() override;
    void goTo() override;

    // For tests: how processes start and how modal dialogs run.
    void setProcessStarter(ProcessStarter starter) { starter_ = std::move(starter); }
    void setDialogRunner(std::function<int(QDialog&)> runner) { runDialog_ = std::move(runner); }

    QAction* action(int id) const;
    FrontEndDlg* frontEnd() const;
    LodDataDialog* lodDataView() const;
    NodesmithDialog* lodEditor() const;
    // The parent record view, or the install-mode view that takes its place; null when not created.
    ParentDlg* parentView() const;
    ParentInstallDlg* parentInstallView() const;
    HelpTestSetup* setupWizard() const;
    QWidget* viewWidget(int view) const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void registerWindowCommands();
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
    void exitEditor();
    void newModelCommand();
    // Makes the widget the window of a view; the window owns it from then on.
    void addView(int view, QWidget* widget);
    // The LOD editing window (LodEditCommands.cpp).
    void registerLodEditCommands();
    void openLodEditor();
    void closeLodEditor();
    class LodEditHostImpl;
    std::shared_ptr<LodEditHostImpl> lodEditHost_;
    // Deletes the window of a view once the command that may come from it has returned.
    void dropView(int view);

    Workspace& ws_;
    Ui& ui_;
    ShellState state_;
    CommandTable commands_;
    std::map<int, QAction*> actions_;
    std::map<MenuGroup, bool> groupEnabled_;
    QWidget* viewHost_ = nullptr;
    // The windows of the views created so far, by view number.
    std::map<int, QPointer<QWidget>> views_;
    QPointer<ViewerHelpDlg> viewerHelp_;
    QPointer<HelpTestSetup> wizard_;
    ProcessStarter starter_;
    std::function<int(QDialog&)> runDialog_;
    bool exited_ = false;
};

} // namespace ns
