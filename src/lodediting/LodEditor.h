#pragma once
// The rules of the LOD editing window without its widgets: selection modes, display range, view
// buttons, mouse gestures, the "Tools" list, edit modes, the finder, the "DOFs & Switches" palette, the
// timers' ticks and undo. The window forwards its controls here and shows what this keeps.
#include "database/HdrFile.h"
#include "drawing/DrawLod.h"
#include "drawing/DrawOptions.h"
#include "drawing/Gestures.h"
#include "drawing/Pens.h"
#include "lodediting/EditHistory.h"
#include "lodediting/ParentUpdate.h"
#include "lodmodel/PolygonConvert.h"
#include "lodmodel/TreeEdit.h"
#include "session/LodDocument.h"
#include "session/Workspace.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ns {

struct ObjectDatabase;
struct TexMapRunSettings;

// What the window works on; the host builds it from its workspace.
struct EditorContext {
    LodModel& model;
    HdrFile& hdr;
    NodeClipboard& clipboard;
    WorkingCopy& workingCopy;
    bool& combineVectors;
    LodNumbering& numbering;
    double& filterAngle;
    RenumberList& renumberList; // "Batch Node Processor"
    int& colorFrom;             // "Chg Color"
    int& colorTo;
    Ui& ui;
    int parentRecord = -1; // -1: the LOD has no parent record
    int minSearchArea = 2;
    std::string startFolder; // where "VerifyLOD.txt" is written
    // The main window's "Save" of the LOD; true when it was saved.
    std::function<bool()> saveLod;
    // Where the block file dialogs keep their folder; without it the block tools are refused.
    SettingsStore* store = nullptr;
    // What the node dialogs remember for the program run, and the texture store; the window keeps
    // its own memories without them.
    NodeDialogMemory* dialogMemory = nullptr;
    ObjectDatabase* db = nullptr;
    // The texture mapping dialog's run settings; without them and db "Texture Mapping" is refused.
    TexMapRunSettings* texMap = nullptr;
};

constexpr int kNoRangeEnd = 9999; // "End" off: no upper limit, shown as 9999
constexpr int kRepeatMs = 10, kFillMs = 100, kWindowMs = 200, kRegenerateMs = 400, kAnimateMs = 140;
constexpr int kIdleTicks = 11;
constexpr float kAnimationStep = 0.11745329f; // radians per animation tick
constexpr const char* kNotAvailableTitle = "Not Available";

// The "Tools" entries by number.
namespace tool {
constexpr int SelToDof = 0, GlobalNormals = 1, Verify = 2, BreakBranch = 3, BlockSelect = 4, BlockExport = 5,
              BlockImport = 6, BlockDelete = 7, SelToSubtree = 8, AutoShader = 9, AutoShaderReducer = 10,
              TextureMapping = 11, BatchNodes = 12, PartsFactory = 13, BlockPaste = 14, UpdateParent = 15,
              UpdateShadowRadius = 16, MakeShadowModel = 17, MoveModel = 18;
}

struct ToolEntry {
    int number = 0;
    std::string caption;
};
// The list in order; the two parent entries only with a parent record.
std::vector<ToolEntry> toolEntries(bool hasParent);
// Whether a tool's work is part of this build.
bool toolBuilt(int number);
// "%s is not available yet." for an entry or button whose work is not part of this build.
std::string notAvailableText(const std::string& what);

// What the window must do after a tool ran in the core.
enum class ToolResult {
    Done,
    Refused,
    OpenVerify,
    OpenNodeChanger,
    OpenPartsFactory,
    OpenMoveModel,
    OpenNewDof,
    OpenTextureMapping
};

// The node dialogs by kind, and what the window does with a dialog's result.
const char* nodeDialogName(NodeKind kind);
enum class DialogFollowUp { None, Regenerated, RegeneratePending, OpenOtherDialog };

enum class SelectionMode { Normal, Block, Single };
// The "DOFs & Switches" palette's animation settings.
struct Animation {
    bool on = false;
    float maxDegrees = 30.0f, minDegrees = -30.0f;
    int direction = 1;
};

class LodEditor : public PictureGestures, private TreeObserver {
  public:
    explicit LodEditor(EditorContext context);
    LodEditor(const LodEditor&) = delete;
    LodEditor& operator=(const LodEditor&) = delete;

    // The window's tree; every regeneration refills it.
    void setTree(TreeObserver* tree) { tree_ = tree; }
    // Opening: every toggle cleared, "Markers" on, "Top", modes off, the display range 0..9999; the area
    // set up (view reset) at rect; the tree fill deferred to the fill tick.
    void open(IntRect rect);
    // A resize keeps the view.
    void resize(IntRect rect) override;

    LodModel& model() { return c_.model; }
    const EditorContext& context() const { return c_; }
    DrawingArea& area() override { return area_; }
    DrawOptions& options() { return options_; }
    LodScene scene() const;
    TreeSelection& selection() { return sel_; }
    int current() const { return sel_.current; }
    TreeEdit edit();

    // ---- Tree and selection ----
    // Regenerates the tree (the "Rebuild" button), marking DOF and switch numbers that are new.
    void regenerate();
    // A selection change in the tree: current node, then by selection mode.
    void treeSelect(int node);
    // Double or right click: true when the node's dialog is to open (the working copy is made).
    bool treeActivate(int node);
    SelectionMode selectionMode() const { return mode_; }
    bool blockWaiting() const { return blockWaiting_; }
    void setSelectionMode(SelectionMode mode, bool on);
    void setBranchMode(bool on);

    // ---- Display ----
    bool nodeOn() const;
    void toggleNodeOn();
    void toggleRangeStart();
    void toggleRangeEnd();
    bool rangeStartOn() const { return rangeStartOn_; }
    bool rangeEndOn() const { return rangeEndOn_; }
    int rangeStart() const { return rangeStart_; }
    int rangeEnd() const { return rangeEnd_; }
    // "Isolate": only the selection is drawn, following it while on.
    void setIsolate(bool on);

    // ---- View ----
    bool arrow(Arrow a);
    void preset(PresetView p);
    void zoom(bool in);
    void center();
    void reset();
    bool panMode() const override { return panMode_; }
    void setPanMode(bool on) { panMode_ = on; }
    float speed() const { return speed_; }
    void setFast(bool on) { speed_ = on ? 10.0f : 1.0f; }

    // ---- Tree edit buttons and the Edit menu ----
    int cut();
    void copy();
    int paste();
    int del();
    int replace();
    int breakBranch();

    // ---- Tools ----
    std::vector<ToolEntry> tools() const { return toolEntries(c_.parentRecord >= 0); }
    ToolResult runTool(int number);
    // After "NodeChangerDlg" returned non-zero.
    void afterBatchChange();

    // ---- Node dialogs ----
    DialogFollowUp dialogResult(int result, NodeKind dialogKind);
    // The kind whose dialog opens on the next regeneration tick (results 20..22), if any.
    std::optional<NodeKind> pendingDialog() const { return pendingDialog_; }
    // The window takes it after the regeneration tick to open that dialog.
    std::optional<NodeKind> takePendingDialog();

    // ---- Mouse in the drawing area (coordinates of the area) ----
    void mousePress(MouseButton b, Modifiers m, int x, int y) override;
    void mouseMove(int x, int y) override;
    // True when the hold was an area search.
    bool mouseRelease(MouseButton b, int x, int y) override;
    bool holding() const override { return hold_ != Hold::None; }
    Rubber rubber() const override;
    Point pressPoint() const override { return track_.press; }
    Point dragPoint() const override { return track_.drag; }
    // The area search rectangle of a press and a release, widened to minSearchArea.
    IntRect searchRect(Point a, Point b) const;
    // Runs an area search over rect; the hits stay for the list.
    std::vector<int> areaSearch(IntRect rect);
    const std::vector<int>& areaHits() const { return areaHits_; }
    // The DOF editor's pivot pick: the vertex the last area search's rectangle hit, as a number of the
    // owner's vector table; nothing when it hit none of that table.
    std::optional<int> pickTableVertex(int owner);
    // Hits found by another drawing (the texture mapping dialog's area search).
    void setAreaHits(std::vector<int> hits) { areaHits_ = std::move(hits); }
    // A line of the area search list: current and only selected node.
    void chooseHit(int node);
    const Readouts& readouts() const { return readouts_; }
    Vec3 measured() const { return measured_; }
    Vec3 rotationAngles() const { return rotation_; }
    // The vector table dialog's "Apply Rotation" stores its angles back into the read-outs.
    void setRotationAngles(Vec3 angles);
    // "DOF Mode", switched on by the DOF editor's pivot pick.
    void setDofMode(bool on);

    // ---- Edit modes ----
    int editMode() const { return options_.editMode; }
    // "On": the vertex tools are on (edit mode 1 waits for them until switched on).
    bool vertexTools() const { return options_.editMode > 1 || shadowToolsOn_; }
    void toggleVertexTools();
    void toggleAdd();
    void stepBack();    // "<<V", "Set" in mode 3
    void stepForward(); // "V>>", "Clr" in mode 3
    void undoVertex();  // "undo"
    bool canUndoVertex() const;
    bool vertexNumber(); // "V#"
    bool hasMarkedVertex() const { return options_.markNode >= 0; }
    // The clipboard box: the count, or "%d-%d" in edit mode 2.
    std::string clipboardText() const;

    // ---- Parent ----
    bool updateParent(ParentUpdate what);

    // ---- Finder ----
    bool findType(const std::string& typeName);
    bool findNode(int number);
    int searchPosition() const { return searchPos_; }

    // ---- "DOFs & Switches" ----
    bool switchPresent(int n) const;
    bool dofPresent(int n) const;
    void setSwitchVisible(int n, bool on);
    void setDofVisible(int n, bool on);
    void setAllSwitches(bool on);
    void setAllDofs(bool on);
    // "Animate": Max and Min as typed; unreadable or Max not above Min take 30.0 and -30.0.
    void setAnimate(bool on, const std::string& maxText = "30.0", const std::string& minText = "-30.0");
    const Animation& animation() const { return anim_; }
    void chooseTestDof(int n);
    void chooseTestSwitch(int n);

    // ---- Timers: each returns true while it wants more ticks ----
    bool repeatTick();
    bool fillTick();
    bool regenerateTick();
    bool animateTick();
    // The window timer: true when a redraw is due now.
    bool windowTick();
    bool redrawPending() const { return redrawPending_; }
    void requestRedraw();
    bool fillPending() const { return fillPending_; }
    bool regeneratePending() const { return regeneratePending_; }
    int idleTicks() const { return idle_; }

    // ---- Undo ----
    // Records a change made to the model (by this window or a dialog it opened).
    void commit();
    bool undo();
    bool redo();
    const EditHistory& history() const { return history_; }
    // Another model was loaded: history cleared, window state reset.
    void modelReplaced();

  private:
    // TreeObserver, forwarding to the window's tree.
    void treeCleared() override;
    void nodeAdded(int index, int treeParent, const std::string& label) override;
    void treeFilled(int nodeCount) override;
    void selectionShown(const std::vector<int>& nodes) override;

    void afterEdit(int result = kEditDone);
    void applyRange();
    void followSelection();
    void zoneCommand();
    void pickVertex(IntRect rect);
    void pickNewVector(IntRect rect);
    void addPoint(int x, int y);
    void moveMarkedVertex(int x, int y);
    void endShadowModel();
    bool buildNewNodes(bool shadow);
    int markedOwner() const;
    void afterRestore();
    int clampedNode(int n) const;

    EditorContext c_;
    TreeObserver* tree_ = nullptr;
    DrawingArea area_;
    DrawOptions options_;
    TreeSelection sel_;
    SelectionMode mode_ = SelectionMode::Normal;
    bool blockWaiting_ = false;
    bool rangeStartOn_ = false, rangeEndOn_ = false;
    int rangeStart_ = 0, rangeEnd_ = kNoRangeEnd;
    bool panMode_ = false;
    float speed_ = 1.0f;

    enum class Hold { None, Zones, Pan, Measure, Rotate, Area, EditPick, EditClick, Click };
    Hold hold_ = Hold::None;
    Modifiers pressMods_;
    DragTrack track_;
    std::vector<int> areaHits_;
    IntRect lastSearch_;
    Readouts readouts_;
    Vec3 measured_, rotation_;

    Vec3 beforeMove_;
    int beforeMoveOwner_ = -1, beforeMoveVertex_ = -1;
    bool vertexMoved_ = false;
    bool shadowToolsOn_ = false; // edit mode 1 with the vertex tools switched on

    int searchPos_ = 0;
    Animation anim_;

    bool redrawPending_ = false, fillPending_ = false, regeneratePending_ = false;
    int idle_ = 0;
    std::optional<NodeKind> pendingDialog_;

    EditHistory history_;
};

} // namespace ns
