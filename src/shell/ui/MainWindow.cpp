#include "shell/ui/MainWindow.h"

#include "database/HdrCommands.h"
#include "database/LodStore.h"
#include "database/Palettes.h"
#include "database/TextureStore.h"
#include "shell/Commands.h"
#include "shell/ViewRules.h"
#include "shell/Workspace.h"
#include "shell/ui/FrontEndDlg.h"
#include "shell/ui/GoToDialogBox.h"
#include "shell/ui/HelpDialogs.h"
#include "shell/ui/LodDataDialog.h"
#include "shell/ui/NewModelDlg.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>

#include <filesystem>
#include <fstream>

namespace ns {

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

bool readable(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return f.good();
}

} // namespace

MainWindow::MainWindow(Workspace& ws, Ui& ui, QWidget* parent)
    : QMainWindow(parent), ws_(ws), ui_(ui), starter_(startDetachedProcess),
      runDialog_([](QDialog& d) { return d.exec(); }) {
    setObjectName("MainWindow");
    setWindowTitle("LOD 3-D Model Editor");
    viewHost_ = new QWidget(this);
    setCentralWidget(viewHost_);
    buildMenus();
    setGeometry(100, 100, 100, 100);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus() {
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
                    QMenu*& sub = submenus[item.submenu];
                    if (!sub) sub = menu->addMenu(q(item.submenu));
                    into = sub;
                }
                a = into->addAction(q(item.caption));
            }
            a->setCheckable(item.checkable);
            int id = item.id;
            connect(a, &QAction::triggered, this, [this, id] { command(id); });
            actions_[id] = a;
        }
    }
    for (MenuGroup g : {MenuGroup::ModelFile, MenuGroup::Editing, MenuGroup::WriteParent})
        groupEnabled_[g] = false;
    updateActions();
}

void MainWindow::updateActions() {
    for (auto& [id, a] : actions_) {
        const MenuItem* item = findMenuItem(id);
        bool on = item->available && !(state_.noHeader && item->needsHeader);
        if (item->group != MenuGroup::None) on = on && groupEnabled_[item->group];
        a->setEnabled(on);
    }
    actions_[cmd::HiResDisplay]->setChecked(ws_.settings.hiRes);
    actions_[cmd::UseTreeFiles]->setChecked(ws_.settings.useTreeFiles);
}

void MainWindow::setGroup(MenuGroup group, bool enabled) {
    groupEnabled_[group] = enabled;
    updateActions();
}

QAction* MainWindow::action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QWidget* MainWindow::viewWidget(int view) const {
    switch (view) {
    case ViewParentSelection:
        return frontEnd_;
    case ViewLodData:
        return lodData_;
    default:
        return nullptr;
    }
}

bool MainWindow::viewExists(int view) const {
    return viewWidget(view) != nullptr;
}

void MainWindow::create(const std::string& startFolder) {
    applyStartupPreferences(ws_.settings, ws_.store, startFolder);
    updateActions();
}

void MainWindow::start(const std::optional<std::string>& headerPath) {
    bool located = false;
    if (headerPath) {
        useHeaderPath(ws_.settings, ws_.store, *headerPath);
        located = true;
    } else {
        located = locateObjectDatabase(ws_.settings, ws_.store, ui_);
    }
    if (located && !readable(ws_.settings.headerPath)) {
        ui_.message("The object header " + ws_.settings.headerPath + " could not be opened.", "Error",
                    Icon::Error);
        located = false;
    }
    if (!located) {
        state_.noHeader = true;
        updateActions();
        placeWindow();
        show();
        return;
    }
    state_.noHeader = false;
    ws_.hdr.path = ws_.settings.headerPath;
    command(cmd::ReloadHeader);
    state_.currentView = ViewParentSelection;
    frontEnd_ = new FrontEndDlg(*this, viewHost_);
    frontEnd_->open();
    show();
    switchViews();
}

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
    command(cmd::SwitchViews);
}

void MainWindow::switchViews() {
    QWidget* current = viewWidget(state_.currentView);
    for (QWidget* v : {static_cast<QWidget*>(frontEnd_), static_cast<QWidget*>(lodData_)})
        if (v && v != current) v->hide();
    bool entered = state_.previousView != ViewNone && state_.previousView != state_.currentView;
    if (current == frontEnd_ && frontEnd_ && entered) frontEnd_->refresh();
    if (current == lodData_ && lodData_) lodData_->refresh();
    TitleContext title;
    title.objectsFolder = ws_.settings.objectsFolder;
    title.currentLod = ws_.model.currentLod;
    title.externalPath = ws_.model.externalPath;
    setWindowTitle(q(viewTitle(state_.currentView, title)));
    GroupStates groups = viewGroupStates(state_.currentView);
    if (groups.modelFile) command(cmd::ModelFileGroup, *groups.modelFile ? 0 : 2);
    if (groups.editing) command(cmd::EditingGroup, *groups.editing ? 0 : 2);
    if (groups.writeParent) setGroup(MenuGroup::WriteParent, *groups.writeParent);
    if (current) current->show();
    placeWindow();
}

void MainWindow::placeWindow() {
    QRect screenArea = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    if (state_.noHeader || !viewWidget(state_.currentView)) {
        Rect r = noHeaderWindow();
        setFixedSize(r.width, r.height);
        move(r.left, r.top);
        return;
    }
    QWidget* view = viewWidget(state_.currentView);
    QSize size = view->sizeHint().expandedTo(view->minimumSizeHint());
    view->setGeometry(0, 0, size.width(), size.height());
    viewHost_->setFixedSize(size);
    setFixedSize(size.width(), size.height() + menuBar()->sizeHint().height());
    Rect r = windowAroundView(size.width(), size.height(), screenArea.width(), screenArea.height(),
                              style()->pixelMetric(QStyle::PM_TitleBarHeight),
                              style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    move(screenArea.left() + std::max(0, r.left), screenArea.top() + std::max(0, r.top));
}

void MainWindow::refreshLodData() {
    if (lodData_ && state_.currentView == ViewLodData) lodData_->refresh();
}

void MainWindow::showLodData() {
    if (!lodData_) lodData_ = new LodDataDialog(*this, viewHost_);
    lodData_->refresh();
    if (state_.currentView == ViewLodData) {
        command(cmd::SwitchViews); // the title names the model's new source
        return;
    }
    switchTo(ViewLodData);
}

void MainWindow::afterModelChange(bool loaded) {
    if (loaded) {
        command(cmd::ShowLodData);
        return;
    }
    // A failed load has released the model; a view of it would show nothing.
    if (ws_.model.empty() && state_.currentView == ViewLodData) switchTo(ViewParentSelection);
}

bool MainWindow::loadLod(int n) {
    if (!savePrompt(ws_, ui_)) return false;
    bool ok = loadLodByNumber(ws_, n, state_.currentParent, ui_);
    afterModelChange(ok);
    return ok;
}

void MainWindow::goTo() {
    GoToDialogBox dialog(*this, this);
    int view = runDialog_(dialog);
    if (view != 0 && !exited_) switchTo(view);
}

bool MainWindow::needsModel() {
    if (!ws_.model.empty()) return true;
    ui_.message("No LOD is loaded.", "Nodesmith", Icon::Warning);
    return false;
}

void MainWindow::newModelCommand() {
    NewModelDlg dialog(this);
    if (runDialog_(dialog) != QDialog::Accepted || !dialog.numbers()) return;
    if (!savePrompt(ws_, ui_)) return;
    auto [vectors, normals, textures] = *dialog.numbers();
    bool ok = newModel(ws_, ui_, vectors, normals, textures);
    if (ok) state_.currentParent = -1;
    afterModelChange(ok);
}

void MainWindow::exitEditor() {
    if (!savePrompt(ws_, ui_)) return;
    if (viewerHelp_) viewerHelp_->close();
    // Views may be the ones that sent the command, so they go once it has returned.
    for (QWidget* v : {static_cast<QWidget*>(lodData_), static_cast<QWidget*>(frontEnd_)})
        if (v) {
            v->hide();
            v->deleteLater();
        }
    lodData_ = nullptr;
    frontEnd_ = nullptr;
    std::error_code ec;
    if (!ws_.settings.tempLodPath.empty()) std::filesystem::remove(ws_.settings.tempLodPath, ec);
    releaseModel(ws_.model);
    exited_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The close box asks nothing and leaves Temp.lod where it is.
    if (lodData_) lodData_->hide();
    event->accept();
}

void MainWindow::command(int id, int param) {
    if (exited_) return;
    const MenuItem* item = findMenuItem(id);
    if (!commandBuilt(id)) return;
    if (state_.noHeader && item && item->needsHeader) {
        ui_.message(
            "No object header is loaded.\nStart Nodesmith again and choose KoreaObj.hdr to use this command.",
            "Nodesmith", Icon::Warning);
        return;
    }
    runCommand(id, param);
}

bool MainWindow::runCommand(int id, int param) {
    switch (id) {
    // Internal commands
    case cmd::ReloadHeader:
        reloadHeader(ws_.hdr, ui_);
        refreshLodData();
        return true;
    case cmd::SwitchViews:
        switchViews();
        return true;
    case cmd::GoTo:
        goTo();
        return true;
    case cmd::ShowLodData:
        showLodData();
        return true;
    case cmd::LocateHeader:
        return locateObjectDatabase(ws_.settings, ws_.store, ui_);
    case cmd::SaveHeader:
        return ws_.hdr.save(ui_);
    case cmd::ModelFileGroup:
        setGroup(MenuGroup::ModelFile, param == 0);
        return true;
    case cmd::EditingGroup:
    case cmd::EditingGroupToo:
        setGroup(MenuGroup::Editing, param == 0);
        return true;

    // File
    case cmd::NewModel:
        newModelCommand();
        return true;
    case cmd::SelectModel: {
        int current = ws_.model.currentLod >= 0 ? ws_.model.currentLod : 0;
        int n = ui_.getLodNumber(current, static_cast<int>(ws_.hdr.lodCount));
        if (n < 0) {
            goTo();
            return true;
        }
        state_.currentParent = -1;
        return loadLod(n);
    }
    case cmd::OpenModelFile: {
        if (!savePrompt(ws_, ui_)) return false;
        bool ok = openModelFile(ws_, ui_);
        if (ok) state_.currentParent = -1;
        afterModelChange(ok);
        return ok;
    }
    case cmd::SaveModel:
        if (!needsModel()) return false;
        saveModel(ws_, ui_);
        refreshLodData();
        return true;
    case cmd::SaveModelAs:
        if (!needsModel()) return false;
        saveModelAs(ws_, ui_);
        refreshLodData();
        command(cmd::SwitchViews);
        return true;
    case cmd::UpdateTempLod:
        return needsModel() && updateWorkingFile(ws_, ui_);
    case cmd::Exit:
        exitEditor();
        return true;

    // Action
    case cmd::ReplaceModel: {
        if (!needsModel()) return false;
        bool ok = replaceModel(ws_, ui_);
        afterModelChange(!ws_.model.empty() && ws_.model.currentLod < 0);
        return ok;
    }
    case cmd::AppendModel:
        appendLod(ws_, ui_, AppendMode::Interactive);
        refreshLodData();
        return true;
    case cmd::DeleteAppendedModel:
        deleteAppendedLod(ws_, ui_);
        refreshLodData();
        return true;
    case cmd::SetMaxNodes:
        return setMaxNodes(ws_.hdr, lodFilePath(ws_), ui_);
    case cmd::AppendParent:
        appendParentRecord(ws_.hdr, ui_);
        refreshLodData();
        return true;
    case cmd::DeleteAppendedParent:
        deleteAppendedParentRecord(ws_.hdr, ui_);
        refreshLodData();
        return true;
    case cmd::AppendTexture:
        AppendTextures(ws_, ui_, kAppendMenu);
        refreshLodData();
        return true;
    case cmd::DeleteTexture:
        if (ui_.ask("This function will delete the last appended texture or a selected texture.\n"
                    "Do you wish to continue?",
                    "Delete Texture", Icon::Question, Buttons::YesNo) != Answer::Yes)
            return false;
        DeleteTexture(ws_, ui_);
        refreshLodData();
        return true;
    case cmd::ExportTexture:
        exportTextureCommand(ws_, ui_);
        return true;
    case cmd::AddPalette:
        return AddReplacePalette(ws_, ui_);
    case cmd::DeletePalette:
        return DeletePalette(ws_, ui_);
    case cmd::PaletteExportPsp:
        return ExportPspPalettes(ws_, ui_) >= 0;
    case cmd::PaletteExportPhotoShop:
        return ExportActPalettes(ws_, ui_) >= 0;

    // Utilities
    case cmd::CheckLodFile:
        return checkKoreaObjLod(ws_, ui_, LodCheckMode::Check);
    case cmd::CompactLodFile:
        checkKoreaObjLod(ws_, ui_, LodCheckMode::Compact);
        refreshLodData();
        return true;
    case cmd::CheckTexFile:
        return CompactTextureFile(ws_, ui_, kCompactCheckOnly);
    case cmd::CompactTexFile:
        return CompactTextureFile(ws_, ui_, kCompactWithMessages);
    case cmd::CheckPalettes:
        CheckPalettes(ws_, ui_);
        return true;
    case cmd::CompactPalettes:
        return CompactPalettes(ws_, ui_);
    case cmd::BadTextures:
        CheckBadTextures(ws_, ui_);
        return true;
    case cmd::UnusedTextures:
        FindUnusedTextures(ws_, ui_, true);
        return true;
    case cmd::FindLodsUsingTexture:
        findTextureUsersCommand(ws_, ui_);
        return true;
    case cmd::ShowLastIndices:
        showLastIndices(ws_.hdr, ui_);
        return true;
    case cmd::ViewerByLod: {
        ViewerLauncher launcher = viewerLauncher();
        return viewerByLodNumber(launcher, ws_.model.currentLod, static_cast<int>(ws_.hdr.lodCount));
    }
    case cmd::ViewerByFile: {
        ViewerLauncher launcher = viewerLauncher();
        return viewerByFile(launcher);
    }

    // Preferences and help
    case cmd::HiResDisplay:
        toggleHiRes(ws_.settings, ws_.store);
        updateActions();
        return true;
    case cmd::MinSearchArea:
        return changeMinSearchArea(ws_.settings, ws_.store, ui_);
    case cmd::UseTreeFiles:
        toggleUseTreeFiles(ws_.settings);
        updateActions();
        return true;
    case cmd::ViewerCommands:
        if (viewerHelp_) viewerHelp_->close();
        viewerHelp_ = new ViewerHelpDlg(this);
        viewerHelp_->show();
        return true;
    case cmd::About: {
        AboutBoxDlg about(this);
        runDialog_(about);
        return true;
    }
    default:
        return false;
    }
}

} // namespace ns
