/*
 * MainWindow's command dispatcher. runCommand maps a menu command number to workspace operations
 * and returns false when the command was refused or did no work. Commands that belong to the LOD
 * editor go to lodEditCommand first; only ids it does not claim reach the switch. Most commands
 * that change the model follow one order: a needsModel or save-prompt check, then the operation,
 * then refreshLodData or afterModelChange so the LOD data view matches.
 */
#include "shell/ui/MainWindow.h"

#include "database/HdrCommands.h"
#include "database/LodStore.h"
#include "database/Palettes.h"
#include "database/TextureStore.h"
#include "import/ImportModel.h"
#include "import/ui/Convert3DSOptionsDlg.h"
#include "lodediting/ui/VerifyModelDlg.h"
#include "lodmodel/Normals.h"
#include "shell/Commands.h"
#include "shell/LodDataFields.h"
#include "shell/Workspace.h"
#include "shell/ui/HelpDialogs.h"

namespace ns {

// Both import commands: the save prompt first, then the import with its dialogs and "Save Converted
// File AS"; an imported model has no parent.
bool MainWindow::importCommand(ImportKind kind) {
    // A refused save prompt stops the import before any import dialog opens.
    if (!savePrompt(ws_, ui_)) return false;
    DialogOptionsSource options(this, runDialog_);
    bool ok = ImportModel(ws_, ui_, kind, options);
    // Only success clears the current parent, but afterModelChange receives the outcome either
    // way.
    if (ok) state_.currentParent = -1;
    afterModelChange(ok);
    return ok;
}

// The menu commands by number; false when the command did not do its work.
bool MainWindow::runCommand(int id, int param) {
    // An engaged result means the editor handled the command, and its bool is returned unchanged.
    if (auto done = lodEditCommand(id)) return *done;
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
        // The group flag is true only when param is 0.
        setGroup(MenuGroup::ModelFile, param == 0);
        return true;
    case cmd::EditingGroup:
    // Both ids act on the editing group.
    case cmd::EditingGroupToo:
        setGroup(MenuGroup::Editing, param == 0);
        return true;

    // File
    case cmd::NewModel:
        newModelCommand();
        return true;
    case cmd::SelectModel: {
        int n = askLodNumber(ws_, ui_);
        // A negative number means no LOD was chosen. The GoTo dialog opens instead, and the
        // command still counts as handled.
        if (n < 0) {
            goTo();
            return true;
        }
        return loadLod(n);
    }
    case cmd::OpenModelFile: {
        if (!savePrompt(ws_, ui_)) return false;
        bool ok = openModelFile(ws_, ui_);
        if (ok) state_.currentParent = -1;
        afterModelChange(ok);
        return ok;
    }
    case cmd::Import3ds:
        return importCommand(ImportKind::Tds);
    case cmd::ImportP3d:
        return importCommand(ImportKind::P3d);
    case cmd::SaveModel:
        if (!needsModel()) return false;
        saveModel(ws_, ui_);
        refreshLodData();
        return true;
    case cmd::SaveModelAs:
        if (!needsModel()) return false;
        saveModelAs(ws_, ui_);
        refreshLodData();
        // Save As also requests a view switch through the command path, and its result is not
        // checked.
        command(cmd::SwitchViews);
        return true;
    case cmd::UpdateTempLod:
        return needsModel() && updateWorkingFile(ws_, ui_);
    case cmd::OpenObjectHeader:
        openObjectHeader();
        return true;
    case cmd::Exit:
        exitEditor();
        return true;

    // Action
    case cmd::CalculateNormals:
        if (!needsModel()) return false;
        return globalNormalCalcAsked(ws_.model, ui_);
    case cmd::VerifyModel: {
        if (!needsModel()) return false;
        // Takes the smaller of the header's stated colour count and the colours actually held, so
        // 300 stated with 256 stored gives 256.
        const int colorCount = int(std::min<std::size_t>(ws_.hdr.colorCount, ws_.hdr.colors.size()));
        VerifyModelDlg dialog(ws_.model, colorCount, verifyReportPath(ws_.settings.startFolder), ui_, this);
        runDialog_(dialog);
        refreshLodData();
        return true;
    }
    case cmd::ReplaceModel: {
        if (!needsModel()) return false;
        bool ok = replaceModel(ws_, ui_);
        // The model change is judged after the replace: the model must be non-empty and have no
        // LOD number. The replace result is returned separately.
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
        return setMaxNodes(ws_.hdr, koreaObjLodPath(ws_), ui_);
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
        // Declining returns false before any texture is touched.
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
        // A non-negative export result counts as success.
        return ExportPspPalettes(ws_, ui_) >= 0;
    case cmd::PaletteExportPhotoShop:
        return ExportActPalettes(ws_, ui_) >= 0;

    // Utilities
    case cmd::CheckLodFile:
        return checkKoreaObjLod(ws_, ui_, LodCheckMode::Check);
    case cmd::CompactLodFile:
        // The compact pass's own result is ignored; the data view is refreshed and true is
        // returned.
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
        // The header's LOD count is narrowed to int for the launcher.
        return viewerByLodNumber(launcher, ws_.model.currentLod, static_cast<int>(ws_.hdr.lodCount));
    }
    case cmd::ViewerByFile: {
        ViewerLauncher launcher = viewerLauncher();
        return viewerByFile(launcher);
    }

    // Preferences and help
    case cmd::HiResDisplay:
        toggleHiRes(ws_.settings, ws_.store);
        // Menu actions are updated after toggling the setting.
        updateActions();
        return true;
    case cmd::MinSearchArea:
        return changeMinSearchArea(ws_.settings, ws_.store, ui_);
    case cmd::UseTreeFiles:
        toggleUseTreeFiles(ws_.settings);
        updateActions();
        return true;
    case cmd::ViewerCommands:
        // Each request opens a new help window, after closing any previous one.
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
        // An id that no case handles reports false.
        return false;
    }
}

} // namespace ns
