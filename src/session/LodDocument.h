#pragma once
// The one LOD being edited: the model, where it came from and whether it changed, and the operations that
// load it, save it and replace a LOD of KoreaObj.lod with it. Every load goes through Temp.lod.
#include "database/LodStore.h"
#include "lodmodel/LodModel.h"
#include "platform/Ui.h"

#include <array>
#include <functional>
#include <string>

namespace ns {

struct Workspace;

struct LodDocument {
    LodModel model;
    LodSource source;        // where the model is saved to
    int currentParent = -1;  // the parent record the views use, -1 none
    std::string parentClass; // name of the first class using that parent, "N/A", or empty
    int lastLoaded = -1;     // the LOD last loaded by number
};

constexpr int kMarkedDofNumbers = 32;    // DOF numbers 0..31 are marked on load
constexpr int kMarkedSwitchNumbers = 26; // switch numbers 0..25

// The DOF and switch numbering the editing window starts with after a load.
struct LodNumbering {
    int dofCount = 0;
    int switchCount = 0;
    std::array<bool, kMarkedDofNumbers> dofMarks{}, dofVisible{};
    std::array<bool, kMarkedSwitchNumbers> switchMarks{}, switchVisible{};
};

// Loads LOD n into the document with its parent, view extent and numbering. currentParent is the parent
// record selected in the browser, or -1.
bool loadLodByNumber(Workspace& ws, int n, int currentParent, Ui& ui);
// Fetches and parses the external file the document belongs to (externalPath, lodSize).
bool loadExternalModel(Workspace& ws, Ui& ui);
// Opens an external LOD file: refused when it is empty, else fetched and parsed.
bool openExternalModel(Workspace& ws, const std::string& path, Ui& ui);
// "&Open Model File...": asks for the file, then openExternalModel().
bool openModelFile(Workspace& ws, Ui& ui);
// Writes a new external file with an empty Root of these table sizes and loads it.
bool newModelFile(Workspace& ws, const std::string& path, int vectors, int normals, int textures, Ui& ui);
// "&New Model": the three numbers of the "Initialize New Model" dialog; asks for the file.
bool newModel(Workspace& ws, Ui& ui, int vectors, int normals, int textures);
// "Sa&ve Model...": writes the model back to its source.
bool saveModel(Workspace& ws, Ui& ui);
// Writes the model to a file of its own, which it then belongs to.
bool saveModelAsFile(Workspace& ws, const std::string& path, Ui& ui);
// "Save Model &As..." (or the importers' form): asks for the file, then saveModelAsFile().
bool saveModelAs(Workspace& ws, Ui& ui, bool fromImporter = false);
// Puts the LOD of an external file in place of the document's LOD of KoreaObj.lod, after asking; the
// document then belongs to that file.
bool replaceModelWith(Workspace& ws, const std::string& path, Ui& ui);
// "&Replace Model...": asks for the file, then replaceModelWith().
bool replaceModel(Workspace& ws, Ui& ui);
// "&Update Temp.lod file".
bool updateWorkingFile(Workspace& ws, Ui& ui);

// Unsaved objective edits, asked about after the model by the save prompt.
struct PendingObjective {
    bool changed = false;
    std::function<bool()> save;    // false when the save failed
    std::function<void()> discard; // clears the objective's changed flag
};
// Asks to save a changed model (and objective). False when the user cancelled or a save failed: the
// action that asked must not go on.
bool savePrompt(Workspace& ws, Ui& ui, PendingObjective* objective = nullptr);

} // namespace ns
