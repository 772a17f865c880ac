#pragma once
// The parts factory: wheels, cylinders and cones made as a block in the node clipboard (a SubTree with
// the assembly's vectors, then one CP per polygon chained to the next), chained part after part, with a
// small preview. The dialog shows this state and calls these operations.
#include "drawing/Canvas.h"
#include "drawing/ViewState.h"
#include "drawing/ViewingSystem.h"
#include "lodmodel/NodeClipboard.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"

#include <functional>
#include <string>
#include <vector>

namespace ns {

enum class PartKind { Wheel, Cylinder, Nose, Intake, Exhaust };
constexpr PartKind kPartKinds[] = {PartKind::Wheel, PartKind::Cylinder, PartKind::Nose, PartKind::Intake,
                                   PartKind::Exhaust};
// "Wheel", "Cylinder", "Cone - Nose", "Cone - Intake", "Cone - Exhaust".
const char* partKindName(PartKind kind);
bool isCone(PartKind kind);

// The "End Plates" list: 0 "None", 1 "Left End", 2 "Right End", 3 "Both Ends"; -1 when none is selected.
enum EndPlates { kPlatesNone = 0, kPlatesLeft = 1, kPlatesRight = 2, kPlatesBoth = 3 };
extern const char* const kEndPlateNames[4];

constexpr int kMaxPartSides = 24;
constexpr int kMinPartSides = 3;

// The dialog's fields as text, the way they are typed and shown.
struct PartFields {
    std::string sides = "12";
    int endPlates = kPlatesBoth;
    std::string radius1 = "1.000", radius2 = "1.000";
    std::string width = "0.670", length = "0.000", height = "0.000";
    std::string x = "0.000", y = "0.000", z = "0.000"; // "Offsets from 0,0,0": where the next part starts
    std::string bendY = "0.000", bendZ = "0.000";      // degrees
};

// Which fields a kind enables; "Height" never is.
struct FieldEnabling {
    bool endPlates = true, radius1 = true, radius2 = false, width = false, length = false, height = false;
    bool operator==(const FieldEnabling&) const = default;
};
FieldEnabling enabledFields(PartKind kind);

struct PartRecord {
    int vectorsBefore = 0; // the SubTree's vector count before the part
    Vec3 start;            // where the part started
    float radius = 0;      // the radius it started with
    int polygons = 0;      // sides plus its end plates
    PartKind kind = PartKind::Wheel;
};

struct PartsFactoryState {
    PartKind kind = PartKind::Wheel;
    FieldEnabling enabled;
    PartFields fields;
    std::vector<PartRecord> parts;
    std::vector<std::string> assembly; // the "Assembly" list
    int nodeCount = 0;                 // "Total Nodes"
    float endRadius = 1.0f;            // the last part's end radius, where an appended part starts
    int sides = 0;                     // the assembly's sides; appended parts must keep them
    bool saved = false;                // only a written block file counts
    bool appendEnabled = false, undoEnabled = false, saveEnabled = false;
    bool fill = false, panMode = false;
    // The preview.
    ViewState view;
    ViewMatrix matrix;
    ViewingSystem viewing;
    int areaWidth = 0, areaHeight = 0; // the picture control's client size
};

// What the operations work on besides the state: the editor's clipboard and, for "Save to", the folder
// memory of block files.
struct PartsFactoryContext {
    NodeClipboard& clipboard;
    SettingsStore& store;
    std::string startFolder;
    Ui& ui;
    // The editor window's clipboard box, shown the clipboard's count after every change.
    std::function<void(int count)> showClipboardCount = {};
};

// Opening: the clipboard is emptied (holdsBlock cleared) without a question, the state takes its start
// values and the preview is set up for an area of the given size.
void openPartsFactory(PartsFactoryState& state, PartsFactoryContext& cx, int areaWidth, int areaHeight);
// "Select Part": sets the kind, the enabled fields and the preselected end plates.
void choosePartKind(PartsFactoryState& state, PartKind kind);

// "Make Part" and "Append Part": false, with the step's message, when a field is refused or the user
// declined; nothing changes then.
bool MakePart(PartsFactoryState& state, PartsFactoryContext& cx);
bool AppendPart(PartsFactoryState& state, PartsFactoryContext& cx);
// "Undo": removes the last part. False when there is none.
bool UndoPart(PartsFactoryState& state, PartsFactoryContext& cx);
// "Save to": the block export; true when a file was written.
bool savePartsTo(PartsFactoryState& state, PartsFactoryContext& cx);
// "Exit": offers to save an unsaved assembly, marks a held assembly as a block; the dialog's result 1.
int exitPartsFactory(PartsFactoryState& state, PartsFactoryContext& cx);
// "Cancel": the dialog's result 0; the clipboard keeps what was made.
constexpr int kPartsFactoryCancelled = 0;

// ---- Preview ----

// The zones' area: the picture control inset by 4, 6, 6 and 4 pixels.
IntRect previewZoneArea(int areaWidth, int areaHeight);
// Logical units per foot: 50, times 1.2 for every zoom level below 40, divided for every level above.
float previewScale(int zoomLevel);
// The logical point of a model point (logical units are half a pixel, origin at the area's centre).
Point previewPoint(const PartsFactoryState& state, Vec3 p);
// One redraw: background; with at least two nodes the polygons of the clipboard through the spin, black
// outlines (grey fill with "Fill"), then the blue guide lines.
void drawPartsPreview(PartsFactoryState& state, const NodeClipboard& clipboard, Canvas& canvas,
                      Rgb background);
// One repeat of a press held in the area (control coordinates); false outside the zones.
bool previewPress(PartsFactoryState& state, int mx, int my, bool rightButton);
void previewPreset(PartsFactoryState& state, PresetView preset);
void previewCenter(PartsFactoryState& state);
void previewReset(PartsFactoryState& state);

} // namespace ns
