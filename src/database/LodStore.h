#pragma once
// Moving LOD images between KoreaObj.lod, the working file Temp.lod and external LOD files. A LOD is
// never edited inside KoreaObj.lod: it is copied to Temp.lod, parsed, and written back through it.
#include "platform/Ui.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ns {

struct Workspace;

constexpr int kMarkedDofNumbers = 32;    // DOF numbers 0..31 are marked on load
constexpr int kMarkedSwitchNumbers = 26; // switch numbers 0..25

// The DOF and switch numbering the editing window starts with after a load.
struct LodNumbering {
    int dofCount = 0;
    int switchCount = 0;
    std::array<bool, kMarkedDofNumbers> dofMarks{}, dofVisible{};
    std::array<bool, kMarkedSwitchNumbers> switchMarks{}, switchVisible{};
};

// What the LOD store remembers beside the model itself.
struct LodStoreState {
    int lastLoaded = -1;     // the LOD last loaded by number
    std::string parentClass; // name of the first class using the model's parent, or "N/A"
    LodNumbering numbering;
};

// ---- Raw images (no parsing) ----

// KoreaObj.lod of the objects folder.
std::filesystem::path koreaObjLodPath(const Workspace& ws);
// The bytes of LOD n from KoreaObj.lod. Shows a message and returns false when the number is outside the
// directory, the file cannot be read, or the entry points beyond the end of the file.
bool readLodImage(const Workspace& ws, int n, Ui& ui, std::vector<uint8_t>& image);
// Copies the model's source image (LOD currentLod, or externalPath) into Temp.lod and sets lodSize.
bool fetchToWorkingFile(Workspace& ws, Ui& ui);
// Writes LOD n into a file of its own.
bool extractLod(const Workspace& ws, int n, const std::filesystem::path& out, Ui& ui);

// The node count of an image when its first node after the tag table is a Root, else -1.
int64_t rootCheck(const std::vector<uint8_t>& image);

enum class AppendMode { Interactive, Wizard, Install, CheckOnly };
struct AppendResult {
    bool ok = false;
    int lodNumber = -1; // the new LOD's number
    int64_t nodeCount = 0;
    std::string path; // the file appended
};
// Adds a raw LOD image at the end of KoreaObj.lod with a new directory entry. Install mode takes the
// file name inside Paths\F4P Files; only interactive mode saves the header itself.
AppendResult appendLod(Workspace& ws, Ui& ui, AppendMode mode, const std::string& installName = {});
// Drops the last directory entry after asking; its bytes stay in KoreaObj.lod.
bool deleteAppendedLod(Workspace& ws, Ui& ui);

enum class LodCheckMode { Check, Compact };
struct LodCheckReport {
    int ghostParents = 0;
    int ghostLods = 0;
    int64_t ghostBytes = 0;
    int64_t usedBytes = 0;
    int64_t fileSize = 0;
    int orderChanges = 0;
    int firstBeyondEnd = -1;       // a used entry pointing past the end of the file, -1 when none
    int64_t directoryEnd = 0;      // where the furthest image of the directory ends
    std::vector<int> ghostNumbers; // the ghost LODs, in directory order
    int64_t unaccounted() const { return fileSize - usedBytes - ghostBytes; }
    bool needsCompacting() const { return ghostLods != 0 || usedBytes != fileSize; }
    // The file ends before an image of its directory does: damage, not just bytes to reclaim.
    bool fileShort() const { return directoryEnd > fileSize; }
};
// Reports ghost LODs and unused bytes; Compact then asks and packs the used LODs. False when the check
// could not run, or the compaction was refused, declined or failed (no file is then changed). A
// report that finds the file shorter than its directory is filled in and the check returns true.
bool checkKoreaObjLod(Workspace& ws, Ui& ui, LodCheckMode mode, LodCheckReport* report = nullptr);

// ---- Through the model (parse and write) ----

// Loads LOD n into the model with its parent, view extent and numbering. currentParent is the parent
// record selected in the browser, or -1.
bool loadLodByNumber(Workspace& ws, int n, int currentParent, Ui& ui);
// "&Open Model File...": choose an external LOD file, then fetch and parse it.
bool openModelFile(Workspace& ws, Ui& ui);
// Fetches and parses the external file the model belongs to (externalPath, lodSize).
bool loadExternalModel(Workspace& ws, Ui& ui);
// "&New Model": the three numbers of the "Initialize New Model" dialog.
bool newModel(Workspace& ws, Ui& ui, int vectors, int normals, int textures);
// "Sa&ve Model...": writes the model back to its source.
bool saveModel(Workspace& ws, Ui& ui);
// "Save Model &As..." (or the importers' form); the model then belongs to the new file.
bool saveModelAs(Workspace& ws, Ui& ui, bool fromImporter = false);
// "&Replace Model...": puts an external file's LOD in place of the loaded LOD of KoreaObj.lod. With
// file given, no dialog is shown (the command line names the file).
bool replaceModel(Workspace& ws, Ui& ui, const std::string& file = {});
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
