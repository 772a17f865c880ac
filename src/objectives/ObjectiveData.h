#pragma once
// Loading one objective with everything it refers to, saving it back into the four shared objective
// files, the export file (".leo"), and rotation.
#include "database/ObjectDatabase.h"
#include "platform/Ui.h"
#include "session/LodDocument.h"
#include "session/ObjectiveState.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ns {

constexpr uint32_t kExportSignature = 1941;
constexpr int kMaxFeatureNodes = 6000;

extern const char* const kObjectiveLoadTitle;  // "Objective File Load Error"
extern const char* const kObjectiveSaveTitle;  // "Objective File Save Error"
extern const char* const kObjectiveLoadFailed; // "Objective file load was not successful."
extern const char* const kObjectiveSaveFailed; // "File save was not successful."
extern const char* const kNotAnExportFile;     // "This file is not an NS-OE export file."

// The OCD and FED files of a variant; PHD, PD, CT and FCD have none.
std::filesystem::path ocdPath(const AppSettings& settings, bool treeFiles);
std::filesystem::path fedPath(const AppSettings& settings, bool treeFiles);
std::string ocdFileName(bool treeFiles);

// Reads the model of a feature from KoreaObj.lod (LOD lodNumber): node count 1..6000, every node kind
// known. False after a message.
bool loadFeatureModel(const ObjectDatabase& db, FeatureEntry& feature, int lodNumber, Ui& ui);
// Reads class ctIndex's class table record and its fcd record into the feature. False after a message.
bool readFeatureClass(const ObjectDatabase& db, int ctIndex, FeatureEntry& feature, Ui& ui);
// The LOD of the class's Normal parent's first LOD reference, or -1.
int normalLodOf(const ObjectDatabase& db, const FeatureEntry& feature);

// 0 loaded; 1 failed or no features (nothing kept; a message said why). With the Falcon4tree files while
// settings.useTreeFiles is on (switched off when Falcon4tree.ocd cannot be read).
int LoadObjective(ObjectDatabase& db, ObjectiveState& state, int ocdNumber, Ui& ui);

enum SaveOutcome : int { SavedObjective = 0, SavedWithoutFeatures = 1, SaveRefused = 2 };
// Writes the objective as objective ocdNumber into the files of its variant, moving the records of every
// other objective exactly as far as its blocks moved. With writeClassRecords (a replaced objective) the
// features' class table and fcd records are written too. Every check runs before any file is written;
// the files change together or not at all. SaveRefused after a message.
int SaveObjective(ObjectDatabase& db, ObjectiveState& state, int ocdNumber, Ui& ui,
                  bool writeClassRecords = false);

// The export file's bytes.
std::vector<uint8_t> exportBytes(const ObjectiveState& state);
// Writes it beside the file and renames it over; false after "File save was not successful.".
bool writeExportFile(const ObjectiveState& state, const std::filesystem::path& path, Ui& ui);
// Reads an export file and the features' models; replaces state only after the whole read. Sets the
// tree-files preference from the file. False after a message.
bool readExportFile(ObjectDatabase& db, const std::filesystem::path& path, ObjectiveState& state, Ui& ui);
// Parses only the bytes (no models); false when they are not a whole export file (sets why).
bool parseExportBytes(const std::vector<uint8_t>& bytes, ObjectiveState& out, bool& treeFlag,
                      std::vector<int>& lods, bool& badSignature);

// "Export Objective..." / "Save As": asks for the file ("Save Objective To A File").
bool ExportObjective(ObjectDatabase& db, ObjectiveState& state, Ui& ui);
// "Load Objective...": asks for the file ("Load Exported Objective").
bool ImportObjective(ObjectDatabase& db, ObjectiveState& state, Ui& ui);
// "Replace Objective": chooseOcd gives the OCD number of the objective class chosen, or nothing
// (Cancel). Only for an imported objective.
bool ReplaceObjective(ObjectDatabase& db, ObjectiveState& state, Ui& ui,
                      const std::function<std::optional<int>()>& chooseOcd);
// "Save" of the editor: the way the objective was loaded. False after a message.
bool saveObjectiveAsLoaded(ObjectDatabase& db, ObjectiveState& state, Ui& ui);

// The objective's part of the save prompt: Yes saves it the way it was loaded, No clears its flag.
PendingObjective pendingObjective(ObjectDatabase& db, ObjectiveState& state, Ui& ui);

// Rotates about the origin by a whole number of degrees (any sign or size).
void rotateObjective(ObjectiveState& state, int degrees);
// "Rotate Objective...": asks the angle; false when cancelled.
bool RotateObjective(ObjectiveState& state, Ui& ui);

void ReleaseObjective(ObjectiveState& state);

} // namespace ns
