#pragma once
// The rules of the parent views without their windows: the parent view (ParentDlg), the setup wizard
// (HelpTestSetup) and the install-mode parent view (ParentInstallDlg).
#include "database/AppSettings.h"
#include "database/ClassTable.h"
#include "database/HdrFile.h"
#include "database/ParentFiles.h"
#include "platform/Process.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ns {

struct Workspace;

// ---- ParentDlg ----

struct ParentLodRow {
    bool enabled = false;
    std::string lod, distance;
};
using PositionRow = std::array<std::string, 4>; // "#", X, Y, Z

struct ParentViewTexts {
    std::string parent, radius, maxX, minX, maxY, minY, maxZ, minZ;
    std::string textureSets, dynamics, iUnk1, iUnk2, nLOD, nDOF, nSwitch, nSlot;
    std::string deagg, bubble;
    std::array<ParentLodRow, kMaxLodRefs> rows;
    std::vector<PositionRow> dynamicRows, slotRows;
};

// What the view shows for parent p of class ct. "Deagg." is read for objective classes only (other
// classes have no record in Falcon4.ocd); a value that cannot be read shows empty.
ParentViewTexts parentViewTexts(const HdrFile& hdr, int parent, const ClassTable& classes,
                                const AppSettings& settings, int ct);

// The editable fields as typed.
struct ParentFieldInput {
    std::string radius, maxX, minX, maxY, minY, maxZ, minZ;
    std::string textureSets, dynamics, iUnk1, iUnk2, nLOD, nDOF, nSwitch, nSlot;
    std::array<std::string, kMaxLodRefs> lod, distance;
};
ParentFieldInput parentFieldInput(const ParentViewTexts& texts);

// Stores the typed fields into the parent. A field that is not a number or does not fit its width (or a
// count beyond the parent's room) is refused: nothing is stored and the text names the field.
std::optional<std::string> applyParentInput(ParentRecord& record, ParentData& data,
                                            const ParentFieldInput& input);

// "Update": stores the fields and saves the header. False when refused (said) or not saved.
bool updateParentView(HdrFile& hdr, int parent, const ParentFieldInput& input, Ui& ui);

// "Append": asks whether to copy the current parent, appends, saves the header and (No) points the class's
// slot at the new record. The parent now current, or nothing when nothing was appended.
std::optional<int> appendParentFromView(HdrFile& hdr, ClassTable& classes, const AppSettings& settings,
                                        int parent, int ct, Ui& ui);

// The LOD an "Open" button (row 0..9) opens, or nothing (said) when the row's LOD is not in the directory.
std::optional<int> parentRowLod(const HdrFile& hdr, int parent, int row, Ui& ui);
// "View Textures": the parent's first LOD when it is in the directory; else a beep and nothing.
std::optional<int> parentTextureLod(const HdrFile& hdr, int parent, Ui& ui);

// "Import": asks to save the current parent first, then imports a .dat file into it.
bool importParentFromView(HdrFile& hdr, int parent, SettingsStore& store, const std::string& workFolder,
                          Ui& ui);

// ---- HelpTestSetup ----

class SetupWizard {
  public:
    // The buttons: each asks with GetDataDlg, then runs the step below. True when the step was done.
    bool selectParent(Workspace& ws, Ui& ui); // "Append/Select a Parent..."
    bool selectLod1(Workspace& ws, Ui& ui);   // "Append/Select LOD1..."
    bool addLoRez(Workspace& ws, Ui& ui);     // "Append/Select LoRez LOD(s)..."
    bool updateParent(Workspace& ws, Ui& ui); // "Update Parent Record..."
    bool addTextures(Workspace& ws, Ui& ui);  // "Add/Replace Texture(s)..."

    // The steps with their answers given. A parent of -1 appends one; a LOD number must lie in the
    // directory (append first for a file). A distance below 1 is 10000; no LOD1 distance leaves it as it was.
    bool useParent(HdrFile& hdr, int parent, Ui& ui);
    bool useLod1(Workspace& ws, int lod, std::optional<int> distance, Ui& ui);
    // The LoRez slot the next LOD would take, or nothing (said) when the parent holds ten LODs already.
    std::optional<int> loRezSlot(const HdrFile& hdr, Ui& ui) const;
    bool addLoRezLod(Workspace& ws, int lod, int distance, Ui& ui);

    int parent() const { return parent_; }
    bool lod1Enabled() const { return parent_ >= 0; }
    bool loRezEnabled() const { return lod1Set_; }
    bool updateEnabled() const { return lod1Set_; }
    // The texts shown beside the buttons.
    std::string parentText, lod1Text, loRezText, updateText, texturesText;

  private:
    bool useLod1Asking(Workspace& ws, int lod, Ui& ui);
    int parent_ = -1;
    bool lod1Set_ = false;
};

// ---- ParentInstallDlg ----

struct InstallViewTexts {
    std::string ct, parentType, name, parent;
    std::string radius, maxX, minX, maxY, minY, maxZ, minZ;
    std::string textureSets, nTexture, dynamics, nLOD, nDOF, nSwitch, nSlot;
    std::array<std::string, kMaxLodRefs> lod, lodFile, distance;
    std::vector<PositionRow> dynamicRows, slotRows;
};
struct InstallFieldInput {
    std::string name;
    std::string radius, maxX, minX, maxY, minY, maxZ, minZ;
    std::string textureSets, dynamics, nLOD, nDOF, nSwitch, nSlot;
    std::array<std::string, kMaxLodRefs> lod, lodFile, distance;
};
InstallFieldInput installFieldInput(const InstallViewTexts& texts);

// "Normal" ... "Both Destroy" for the slot a parent came from.
std::string parentTypeName(int slot);

// The install-mode view's state and buttons. The caller keeps currentParent, currentCt and currentSlot and
// passes them in; the view changes them as its buttons say.
class ParentInstallView {
  public:
    struct Current {
        int& parent;
        int& ct;
        int& slot;
    };

    // Opening and every refresh: "New Parent Record" when the parent is 0, then the texts. False when the
    // view cannot show a parent (said so).
    bool open(Workspace& ws, Current current, Ui& ui);
    const InstallViewTexts& texts() const { return texts_; }

    // "Updated Data" and the first half of the other buttons: the shown fields into the parent. False when
    // a field was refused (said so; nothing stored).
    bool takeFields(Workspace& ws, Current current, const InstallFieldInput& input, Ui& ui);
    // "Open" of row 0..9: a LOD file chosen and checked; the row then waits for installation.
    bool openRow(Workspace& ws, Current current, const InstallFieldInput& input, int row, Ui& ui);
    // "Write HDR Dat File".
    bool writeIhr(Workspace& ws, Current current, const InstallFieldInput& input, Ui& ui);
    // "Import HDR Dat File".
    bool importIhr(Workspace& ws, Current current, Ui& ui);
    // What follows an import (of a file read by readParentIhrInto): its parent, class and slot become
    // current, its LOD file names wait in their rows and "Install LOD's" is enabled.
    void takeImport(Workspace& ws, Current current, const IhrHead& head, const LodFileNames& names);
    // "Update KO.hdr": refused while rows wait for "Install LOD's".
    bool updateHeader(Workspace& ws, Current current, const InstallFieldInput& input, Ui& ui);
    // "New Parent Record".
    bool newParentRecord(Workspace& ws, Current current, Ui& ui, bool opening = false);
    // The three "Update from LOD1" buttons.
    enum class FromLod1 { Data, Hitbox, Slots };
    bool updateFromLod1(Workspace& ws, Current current, FromLod1 what, Ui& ui);
    // "Install LOD's". True when every waiting row was installed.
    bool installLods(Workspace& ws, Current current, Ui& ui);

    bool installEnabled() const { return installEnabled_; }
    bool lod1Loaded() const { return lod1Loaded_; }
    const LodFileNames& names() const { return names_; }
    // Rows whose LOD waits for "Install LOD's" (a file name is set).
    bool rowsWaiting(int nLOD) const;

  private:
    bool loadLod1(Workspace& ws, Current current, Ui& ui);
    void fill(Workspace& ws, Current current);

    LodFileNames names_;
    std::string lod1Path_;
    bool lod1Loaded_ = false;
    int foundDofs_ = 0, foundSwitches_ = 0;
    int nTexture_ = -1;
    bool installEnabled_ = false;
    InstallViewTexts texts_;
};

// ---- startInstaller ----

enum class InstallerKind { Models, Textures };
// Locates the installer folder (Paths\Utilities), asks for the source folder and starts Kitmounter or
// Skinmounter without waiting. On Linux the programs carry no ".exe" and the dialog lists executables;
// a name with ".exe" is taken when that is what the folder holds. False when cancelled or not started.
bool startInstaller(InstallerKind kind, const AppSettings& settings, SettingsStore& store, Ui& ui,
                    const ProcessStarter& starter);

} // namespace ns
