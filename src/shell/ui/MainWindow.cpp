/*
 * Serves as the editor's top-level window: it holds the command table, the menu actions built from
 * the menu table, and the view windows keyed by view number. Every menu action and most callbacks
 * end in command(), which filters by exit and header state before running the table entry.
 * Switching views records the previous and current view in state_, then switchViews hides every
 * other view, refreshes the new one, retitles the window, resets the menu groups and re-sizes the
 * window around that view. Opening a database always runs recovery first and ends in
 * openDatabase(), which (re)uses one browser view.
 */
#include "shell/ui/MainWindow.h"

#include "database/DatabaseJournal.h"
#include "objectives/ui/OEEditDlg.h"
#include "platform/FileSystem.h"
#include "platform/qt/QtText.h"
#include "session/Workspace.h"
#include "shell/Commands.h"
#include "shell/ObjectivePrompt.h"
#include "shell/ViewRules.h"
#include "shell/ui/DatabaseCommands.h"
#include "shell/ui/FrontEndDlg.h"
#include "shell/ui/GoToDialogBox.h"
#include "shell/ui/HelpDialogs.h"
#include "shell/ui/HelpTestSetup.h"
#include "shell/ui/ImportCommands.h"
#include "shell/ui/LodDataDialog.h"
#include "shell/ui/ModelCommands.h"
#include "shell/ui/ModelToolCommands.h"
#include "shell/ui/NewModelDlg.h"
#include "shell/ui/ObjectiveCommands.h"
#include "shell/ui/ParentDlg.h"
#include "shell/ui/ParentInstallDlg.h"
#include "shell/ui/ParentWindowCommands.h"
#include "shell/ui/SideFileCommands.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <filesystem>

namespace ns {

// The default starter launches detached processes and the default runner uses QDialog::exec; tests
// swap both through the setters.
MainWindow::MainWindow(Workspace& ws, Ui& ui, QWidget* parent)
    : QMainWindow(parent), ws_(ws), ui_(ui), starter_(startDetachedProcess),
      runDialog_([](QDialog& d) { return d.exec(); }) {
    setObjectName("MainWindow");
    setWindowTitle("LOD 3-D Model Editor");
    viewHost_ = new QWidget(this);
    setCentralWidget(viewHost_);
    // Every command is registered before buildMenus(), because updateActions() asks commands_
    // whether each menu id is enabled.
    registerWindowCommands();
    registerDatabaseCommands(commands_, *this);
    registerModelCommands(commands_, *this);
    registerImportCommands(commands_, *this, this);
    registerObjectiveCommands(commands_, *this, this);
    // The view and addView callbacks let the registered code find and add views without touching
    // views_ directly.
    registerObjectiveView(commands_, *this,
                          ObjectiveViewParts{this, viewHost_, [this](int view) { return viewWidget(view); },
                                             [this](int view, QWidget* widget) { addView(view, widget); },
                                             [this](const std::string& title) { setWindowTitle(q(title)); }});
    registerModelToolCommands(commands_, *this, this);
    registerSideFileCommands(commands_, *this);
    registerLodEditCommands();
    registerParentWindowCommands(
        commands_, *this,
        ParentWindowParts{this, viewHost_, [this](int view) { return viewWidget(view); },
                          [this](int view, QWidget* widget) { addView(view, widget); },
                          [this](int view) { dropView(view); }, wizard_});
    buildMenus();
    // A placeholder geometry; placeWindow() sets the real size and position once a view is shown.
    setGeometry(100, 100, 100, 100);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus() {
    // Command popups put their items straight on the menu bar; other popups get a menu, created on
    // their first item, so a popup with no items adds nothing.
    for (const MenuPopup& popup : ns::menuBar(ws_.settings.developerMenu)) {
        QMenu* menu = nullptr;
        std::map<std::string, QMenu*> submenus;
        for (const MenuItem& item : popup.items) {
            QAction* a = nullptr;
            if (popup.isCommand()) {
                a = menuBar()->addAction(q(item.caption));
            } else {
                if (!menu) menu = menuBar()->addMenu(q(popup.caption));
                if (item.separatorBefore) menu->addSeparator();
                QMenu* into = menu;
                if (!item.submenu.empty()) {
                    // Items naming the same submenu share the QMenu created for the first of them;
                    // the map is per popup.
                    QMenu*& sub = submenus[item.submenu];
                    if (!sub) sub = menu->addMenu(q(item.submenu));
                    into = sub;
                }
                a = into->addAction(q(item.caption));
            }
            a->setCheckable(item.checkable);
            int id = item.id;
            connect(a, &QAction::triggered, this, [this, id] { command(id); });
            // A second item with the same id replaces the earlier action here, though both stay
            // connected.
            actions_[id] = a;
        }
    }
    // The three groups start disabled until a view switch or setGroup turns them on.
    for (MenuGroup g : {MenuGroup::ModelFile, MenuGroup::Editing, MenuGroup::WriteParent})
        groupEnabled_[g] = false;
    updateActions();
}

void MainWindow::updateActions() {
    for (auto& [id, a] : actions_) {
        const MenuItem* item = findMenuItem(id);
        // An action is on only if its item is available, its command is enabled, and it does not
        // need a header while none is loaded; a grouped item also needs its group on.
        bool on = item->available && commands_.enabled(id) && !(state_.noHeader && item->needsHeader);
        if (item->group != MenuGroup::None) on = on && groupEnabled_[item->group];
        a->setEnabled(on);
    }
    actions_[cmd::HiResDisplay]->setChecked(ws_.settings.hiRes);
    actions_[cmd::UseTreeFiles]->setChecked(ws_.settings.useTreeFiles);
}

void MainWindow::setGroup(MenuGroup group, bool enabled) {
    // Every action is recomputed, not only those of this group.
    groupEnabled_[group] = enabled;
    updateActions();
}

QAction* MainWindow::action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QWidget* MainWindow::viewWidget(int view) const {
    auto it = views_.find(view);
    // QPointer yields null both for a view never added and for one whose widget has been deleted.
    return it == views_.end() ? nullptr : it->second.data();
}

FrontEndDlg* MainWindow::frontEnd() const {
    return qobject_cast<FrontEndDlg*>(viewWidget(ViewParentSelection));
}

LodDataDialog* MainWindow::lodDataView() const {
    return qobject_cast<LodDataDialog*>(viewWidget(ViewLodData));
}

// This and parentInstallView() read the same ViewParentData slot; qobject_cast returns null unless
// the widget there is of the asked type.
ParentDlg* MainWindow::parentView() const {
    return qobject_cast<ParentDlg*>(viewWidget(ViewParentData));
}

ParentInstallDlg* MainWindow::parentInstallView() const {
    return qobject_cast<ParentInstallDlg*>(viewWidget(ViewParentData));
}

HelpTestSetup* MainWindow::setupWizard() const {
    return wizard_;
}

void MainWindow::addView(int view, QWidget* widget) {
    // Any widget already stored under this number is replaced without being hidden or deleted.
    views_[view] = widget;
}

void MainWindow::dropView(int view) {
    auto it = views_.find(view);
    if (it == views_.end()) return;
    if (QWidget* widget = it->second) {
        widget->hide();
        // deleteLater defers deletion to the event loop, so a view that sent the current command
        // is not destroyed while its handler still runs.
        widget->deleteLater();
    }
    views_.erase(it);
}

bool MainWindow::viewExists(int view) const {
    return viewWidget(view) != nullptr;
}

void MainWindow::create(const std::string& startFolder) {
    applyStartupPreferences(ws_.settings, ws_.store, startFolder);
    // Actions are recomputed so the checked marks follow the preferences just applied.
    updateActions();
}

void MainWindow::start(const std::optional<std::string>& location) {
    std::optional<std::string> where = location;
    // Without a given location, the header path found by locateObjectDatabase is used; if none is
    // found, where stays empty.
    if (!where && locateObjectDatabase(ws_.settings, ws_.store, ui_)) where = ws_.settings.headerPath;
    // A change that another run did not finish is undone before anything of the database is read.
    if (where) {
        std::error_code ec;
        // A folder is recovered as given; anything else is treated as a header path and its folder
        // is used. With the error code set, a path that cannot be examined counts as not a
        // directory.
        recoverDatabase(std::filesystem::is_directory(*where, ec) ? std::filesystem::path(*where)
                                                                  : databaseFolder(*where),
                        ui_);
    }
    // ns:: selects the free function; the unqualified name here would find this class's member
    // openDatabase.
    if (!where || !ns::openDatabase(*where, ws_, ui_)) {
        // With no header the window shows only its menu, and placeWindow falls back to
        // noHeaderWindow.
        state_.noHeader = true;
        updateActions();
        placeWindow();
        show();
        return;
    }
    openDatabase();
}

void MainWindow::openDatabase() {
    state_.noHeader = false;
    state_.previousView = ViewNone; // the browser was just filled; entering it needs no refresh
    state_.currentView = ViewParentSelection;
    FrontEndDlg* browser = frontEnd();
    if (!browser) {
        // The browser is created once and kept in views_, so later database openings reuse it.
        browser = new FrontEndDlg(*this, viewHost_);
        addView(ViewParentSelection, browser);
    }
    browser->open();
    show();
    // With previousView at ViewNone, switchViews skips the browser refresh that open() has just
    // done.
    switchViews();
}

void MainWindow::openObjectHeader() {
    // Cancelling the save prompt leaves the current database untouched.
    if (!savePromptWithObjective(ws_, ui_)) return;
    auto chosen = chooseObjectHeader(ws_.store, ui_);
    if (!chosen) return;
    // The chosen file is checked before anything of the current database is torn down.
    if (!fileReadable(*chosen)) {
        ui_.message("The object header " + *chosen + " could not be opened.", "Error", Icon::Error);
        return;
    }
    // The model, its LOD data view and the browser's class belong to the database being left.
    closeLodEditor();
    if (LodDataDialog* view = lodDataView()) {
        view->hide();
        view->deleteLater();
        // Like dropView, the LOD data view is hidden, deleted later and removed from views_.
        views_.erase(ViewLodData);
    }
    dropView(ViewParentData);
    if (wizard_) wizard_->close();
    releaseModel(ws_.doc.model);
    ws_.doc = LodDocument{};
    ws_.numbering = LodNumbering{};
    // -1 marks no class and no browser parent chosen in the new database.
    state_.currentCt = -1;
    state_.browserParent = -1;
    // A change that another run did not finish is undone before anything of the database is read.
    recoverDatabase(databaseFolder(*chosen), ui_);
    if (!ns::openDatabase(*chosen, ws_, ui_)) {
        state_.noHeader = true;
        // The browser stays in views_ hidden, so a later openDatabase reuses it.
        if (FrontEndDlg* browser = frontEnd()) browser->hide();
        updateActions();
        return;
    }
    openDatabase();
}

// Each call builds a fresh launcher from the current settings, store, process starter and
// application folder.
ViewerLauncher MainWindow::viewerLauncher() {
    ViewerLauncher launcher{ws_.settings, ws_.store, ui_, starter_,
                            QCoreApplication::applicationDirPath().toStdString()};
    return launcher;
}

int MainWindow::execDialog(QDialog& dialog) {
    return runDialog_(dialog);
}

void MainWindow::switchTo(int view) {
    state_.previousView = state_.currentView;
    state_.currentView = view;
    // Goes through command() so the exit and header checks apply to the switch.
    command(cmd::SwitchViews);
}

void MainWindow::switchViews() {
    // The LOD editing window lives until the user leaves it.
    if (state_.currentView != ViewLodEdit) closeLodEditor();
    QWidget* current = viewWidget(state_.currentView);
    for (auto& [view, widget] : views_)
        if (widget && widget != current) widget->hide();
    // The browser refreshes only when entered from another real view: after openDatabase (previous
    // ViewNone) it does not, while a switch from ViewLodData to ViewParentSelection does.
    bool entered = state_.previousView != ViewNone && state_.previousView != state_.currentView;
    if (state_.currentView == ViewParentSelection && frontEnd() && entered) frontEnd()->refresh();
    if (state_.currentView == ViewLodData && lodDataView()) lodDataView()->refresh();
    // Only one of these two calls can run, since both views share the ViewParentData slot and the
    // cast matches its actual type.
    if (state_.currentView == ViewParentData && parentView()) parentView()->refresh();
    if (state_.currentView == ViewParentData && parentInstallView()) parentInstallView()->refresh();
    TitleContext title;
    title.objectsFolder = ws_.settings.objectsFolder;
    title.currentLod = ws_.doc.source.currentLod;
    title.externalPath = ws_.doc.source.externalPath;
    setWindowTitle(q(viewTitle(state_.currentView, title)));
    // The objective editor names its objective in the title itself.
    if (state_.currentView == ViewObjectiveEditor)
        if (auto* editor = qobject_cast<OEEditDlg*>(viewWidget(ViewObjectiveEditor))) editor->refresh();
    GroupStates groups = viewGroupStates(state_.currentView);
    // Each group is set only when the view rule gives a value; the parameter is 0 when the group
    // should be on and 2 when off. A group with no value keeps its state.
    if (groups.modelFile) command(cmd::ModelFileGroup, *groups.modelFile ? 0 : 2);
    if (groups.editing) command(cmd::EditingGroup, *groups.editing ? 0 : 2);
    if (groups.writeParent) setGroup(MenuGroup::WriteParent, *groups.writeParent);
    if (current) current->show();
    placeWindow();
}

void MainWindow::placeWindow() {
    // Without a screen, a 1024×768 area is assumed.
    QRect screenArea = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    int menuWidth = menuBar()->sizeHint().width();
    // Also reached when the current view has no window yet.
    if (state_.noHeader || !viewWidget(state_.currentView)) {
        Rect r = noHeaderWindow(menuWidth);
        setFixedSize(r.width, r.height);
        move(r.left, r.top);
        return;
    }
    QWidget* view = viewWidget(state_.currentView);
    QSize size = view->sizeHint().expandedTo(view->minimumSizeHint());
    // The view is at least as wide as the menu bar, so no menu caption is cut off.
    size.setWidth(std::max(size.width(), menuWidth));
    view->setGeometry(0, 0, size.width(), size.height());
    viewHost_->setFixedSize(size);
    // The fixed window height adds the menu bar's height to the view's height.
    setFixedSize(size.width(), size.height() + menuBar()->sizeHint().height());
    Rect r = windowAroundView(size.width(), size.height(), screenArea.width(), screenArea.height(),
                              style()->pixelMetric(QStyle::PM_TitleBarHeight),
                              style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    // Negative offsets from windowAroundView are clamped, so the window never starts left of or
    // above the screen's usable area.
    move(screenArea.left() + std::max(0, r.left), screenArea.top() + std::max(0, r.top));
}

void MainWindow::refreshLodData() {
    // Only a view that is showing is refreshed; a hidden one refreshes when switched to.
    if (lodDataView() && state_.currentView == ViewLodData) lodDataView()->refresh();
}

void MainWindow::showLodData() {
    // The LOD data view is created on first use.
    if (!lodDataView()) addView(ViewLodData, new LodDataDialog(*this, viewHost_));
    lodDataView()->refresh();
    if (state_.currentView == ViewLodData) {
        // Running SwitchViews while already on this view only retitles and re-places the window.
        command(cmd::SwitchViews); // the title names the model's new source
        return;
    }
    switchTo(ViewLodData);
}

void MainWindow::modelChanged(bool loaded) {
    if (loaded) {
        // Going through command() keeps the exit and header checks in force.
        command(cmd::ShowLodData);
        return;
    }
    // A failed load has released the model; a view of it would show nothing.
    if (ws_.doc.model.empty() && state_.currentView == ViewLodData) switchTo(ViewParentSelection);
}

bool MainWindow::loadLod(int n) {
    if (!savePromptWithObjective(ws_, ui_)) return false;
    state_.browserParent = -1; // the load finds the parent that uses the LOD anew
    // browserParent is passed by reference, so the load can set it.
    bool ok = loadLodByNumber(ws_, n, state_.browserParent, ui_);
    modelChanged(ok);
    return ok;
}

void MainWindow::goTo() {
    GoToDialogBox dialog(*this, this);
    // The dialog returns the chosen view number, 0 when none is chosen; exited_ is checked because
    // a command run while the dialog was open may have closed the editor.
    int view = runDialog_(dialog);
    if (view == ViewLodEdit && !exited_)
        command(cmd::OpenLodEditor);
    else if (view != 0 && !exited_)
        switchTo(view);
}

bool MainWindow::needsModel() {
    if (!ws_.doc.model.empty()) return true;
    ui_.message("No LOD is loaded.", "Nodesmith", Icon::Warning);
    return false;
}

void MainWindow::newModelCommand() {
    NewModelDlg dialog(this);
    // The dialog comes before the save prompt, so cancelling it never asks to save.
    if (runDialog_(dialog) != QDialog::Accepted || !dialog.numbers()) return;
    if (!savePromptWithObjective(ws_, ui_)) return;
    // The three numbers are vectors, normals and textures, in the dialog's field order.
    auto [vectors, normals, textures] = *dialog.numbers();
    bool ok = newModel(ws_, ui_, vectors, normals, textures);
    if (ok) state_.browserParent = -1;
    modelChanged(ok);
}

void MainWindow::exitEditor() {
    // Cancelling the save prompt keeps the editor open.
    if (!savePromptWithObjective(ws_, ui_)) return;
    if (viewerHelp_) viewerHelp_->close();
    // Views may be the ones that sent the command, so they go once it has returned.
    if (wizard_) wizard_->close();
    for (auto& [view, widget] : views_)
        if (widget) {
            widget->hide();
            widget->deleteLater();
        }
    views_.clear();
    std::error_code ec;
    // The error code makes a missing or unremovable temporary file no obstacle to exiting.
    if (!ws_.settings.tempLodPath.empty()) std::filesystem::remove(ws_.settings.tempLodPath, ec);
    releaseModel(ws_.doc.model);
    // Set before close(), so command() ignores anything sent while the window closes.
    exited_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The close box asks nothing and leaves Temp.lod where it is.
    for (auto& [view, widget] : views_)
        if (widget) widget->hide();
    event->accept();
}

void MainWindow::command(int id, int param) {
    // After exitEditor every command is ignored.
    if (exited_) return;
    const MenuItem* item = findMenuItem(id);
    if (!commandBuilt(id)) return;
    // findMenuItem may return null for ids without a menu item; those are never blocked by the
    // header check.
    if (state_.noHeader && item && item->needsHeader) {
        ui_.message(
            "No object header is loaded.\nChoose KoreaObj.hdr with File > Open Object Header... to use this "
            "command.",
            "Nodesmith", Icon::Warning);
        return;
    }
    commands_.run(id, param);
}

} // namespace ns
