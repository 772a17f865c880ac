/*
 * Drives the LOD editing window: it holds the view, the draw options, the tree selection, the
 * mouse hold, the edit modes and the edit history of the shared editor context. Tree commands get
 * a fresh TreeEdit from edit(), and each ends in afterEdit, which clamps the selection and commits
 * a history step. Picking reuses DrawLod on a NullCanvas with pickActive set, then reads the hits
 * or marks back. Work is deferred through flags that the tick methods consume: redrawPending_,
 * fillPending_ (fill the tree, then reset history) and regeneratePending_. Edit mode 0 is plain
 * viewing, 1 is the shadow model, 2 draws new vectors and 3 moves vertices.
 */
#include "lodediting/LodEditor.h"

#include "database/DialogTexts.h"
#include "lodmodel/BlockFile.h"
#include "lodmodel/LodBuilder.h"
#include "lodmodel/Normals.h"
#include "platform/NumberText.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace ns {

namespace {

// captionOf and toolEntries read this table; runTool refuses, without a message, a number that is
// not in it.
const ToolEntry kTools[] = {
    {tool::SelToDof, "Sel Nodes => DOF"},
    {tool::GlobalNormals, "Global Normal Calc"},
    {tool::Verify, "Verify Model"},
    {tool::BreakBranch, "Break Branch"},
    {tool::BlockSelect, "Block - Select"},
    {tool::BlockExport, "Block - Export"},
    {tool::BlockImport, "Block - Import"},
    {tool::BlockDelete, "Block - Delete"},
    {tool::SelToSubtree, "Sel Nodes => Subtree"},
    {tool::AutoShader, "AutoShader Calc"},
    {tool::AutoShaderReducer, "AutoShader Reducer"},
    {tool::TextureMapping, "Texture Mapping"},
    {tool::BatchNodes, "Batch Node Processor"},
    {tool::PartsFactory, "Parts Factory"},
    {tool::BlockPaste, "Block - Paste"},
    {tool::UpdateParent, "Update Parent Record"},
    {tool::UpdateShadowRadius, "Update Shadow Radius"},
    {tool::MakeShadowModel, "Make Shadow Model"},
    {tool::MoveModel, "Move Model"},
};

// Linear search; an empty caption marks an unknown tool.
std::string captionOf(int number) {
    for (const ToolEntry& t : kTools)
        if (t.number == number) return t.caption;
    return {};
}

// For example 30 degrees gives about 0.5236.
float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// The two model coordinates a preset view shows, as PickAxes stores them.
std::pair<float, float> viewCoords(PresetView p, Vec3 v) {
    // For example the Left view of (1, 2, 3) gives (-1, 3) and the Front view gives (-2, 3).
    switch (p) {
    case PresetView::Top:
        return {v.x, v.y};
    case PresetView::Bottom:
        return {v.x, -v.y};
    case PresetView::Right:
        return {v.x, v.z};
    case PresetView::Left:
        return {-v.x, v.z};
    case PresetView::Front:
        return {-v.y, v.z};
    case PresetView::Back:
        return {v.y, v.z};
    }
    // Reached only by a value outside the listed views; it falls back to the Top pair.
    return {v.x, v.y};
}

// For example a = (10, 5) and b = (2, 8) give left 2, top 5, right 10, bottom 8.
IntRect normalised(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace

// Without a parent record the two parent-update tools are dropped, leaving 17 of the 19 entries.
std::vector<ToolEntry> toolEntries(bool hasParent) {
    std::vector<ToolEntry> out;
    for (const ToolEntry& t : kTools)
        if (hasParent || (t.number != tool::UpdateParent && t.number != tool::UpdateShadowRadius))
            out.push_back(t);
    return out;
}

// Numbers from 0 up to tool::MoveModel's count as built; runTool shows notAvailableText for any
// other listed number.
bool toolBuilt(int number) {
    return number >= 0 && number <= tool::MoveModel;
}

// For example "Verify Model" gives "\"Verify Model\" is not available yet." with the quotes kept.
std::string notAvailableText(const std::string& what) {
    return "\"" + what + "\" is not available yet.";
}

// Kinds without a dialog get an empty name.
const char* nodeDialogName(NodeKind kind) {
    switch (kind) {
    case NodeKind::Slot:
        return "NodeSlotDlg";
    case NodeKind::PT:
        return "NodePrimTDlg";
    case NodeKind::LP:
        return "NodeLitePrimDlg";
    case NodeKind::CP:
        return "NodeCulledPrimDlg";
    case NodeKind::LitString:
        return "LiteStringDlg";
    case NodeKind::Special:
        return "NodeSpecialDlg";
    case NodeKind::Split:
        return "NodeSplitDlg";
    case NodeKind::SubTree:
        return "NodeSubtreeDlg";
    case NodeKind::Switch:
        return "NodeSwitchDlg";
    case NodeKind::DOF:
        return "NodeDOFDlg";
    case NodeKind::Root:
        return "NodeRootDlg";
    default:
        return "";
    }
}

LodEditor::LodEditor(EditorContext context) : c_(std::move(context)) {}

// With a negative parentRecord the header slots are removed, so none are drawn.
LodScene LodEditor::scene() const {
    LodScene s = lodScene(c_.model, &c_.hdr);
    if (c_.parentRecord < 0) s.hdrSlots.clear();
    return s;
}

// Built afresh for each command, so it refers to the selection and working copy as they are now.
TreeEdit LodEditor::edit() {
    return TreeEdit{c_.model, c_.clipboard, c_.workingCopy, sel_, c_.combineVectors, c_.ui, this};
}

// ---- Opening ----

void LodEditor::open(IntRect rect) {
    // SetupView gets a NullCanvas, so the view is set up without drawing anything.
    NullCanvas none;
    SetupView(area_, none, rect);
    area_.view.modelExtent = c_.model.viewExtent;
    applyPresetView(area_.view, PresetView::Top);
    options_ = DrawOptions{};
    options_.markers = true;
    // A number that is not marked stays visible; a marked one follows its stored check. For
    // example switchMarks[2] set with switchVisible[2] clear hides switch 2.
    for (int n = 0; n < kSwitchChecks; ++n)
        options_.switchVisible[std::size_t(n)] =
            !c_.numbering.switchMarks[std::size_t(n)] || c_.numbering.switchVisible[std::size_t(n)];
    for (int n = 0; n < kDofChecks; ++n)
        options_.dofVisible[std::size_t(n)] =
            !c_.numbering.dofMarks[std::size_t(n)] || c_.numbering.dofVisible[std::size_t(n)];
    sel_ = TreeSelection{};
    mode_ = SelectionMode::Normal;
    blockWaiting_ = false;
    rangeStartOn_ = rangeEndOn_ = false;
    rangeStart_ = 0;
    rangeEnd_ = kNoRangeEnd;
    // Start 0 with End off switches every node of the model on, clearing any nodeOn flags set
    // before.
    applyRange();
    panMode_ = false;
    speed_ = 1.0f;
    hold_ = Hold::None;
    areaHits_.clear();
    readouts_ = {};
    vertexMoved_ = false;
    searchPos_ = 0;
    anim_ = Animation{};
    regeneratePending_ = false;
    pendingDialog_.reset();
    // fillTick fills the tree on the next tick and takes the filled model as the history base.
    fillPending_ = true;
    if (tree_) tree_->treeCleared();
    requestRedraw();
}

// Only the rectangle and its size change; zoom and pan stay.
void LodEditor::resize(IntRect rect) {
    ViewState& v = area_.view;
    v.viewRect = rect;
    v.viewWidth = rect.width();
    v.viewHeight = rect.height();
    requestRedraw();
}

// The history forgets every step and takes the new model as its base.
void LodEditor::modelReplaced() {
    history_.reset(c_.model);
}

// ---- Tree ----

void LodEditor::treeCleared() {
    if (tree_) tree_->treeCleared();
}

void LodEditor::nodeAdded(int index, int treeParent, const std::string& label) {
    if (tree_) tree_->nodeAdded(index, treeParent, label);
}

void LodEditor::treeFilled(int nodeCount) {
    // A pasted or added DOF or Switch of a number the model did not have shows at once.
    for (const NodeRecord& n : c_.model.nodes) {
        // Numbers at or above the checkbox count are marked but have no entry in the draw options.
        if (n.kind() == NodeKind::DOF && n.dofNumber >= 0 && n.dofNumber < kMarkedDofNumbers) {
            auto d = std::size_t(n.dofNumber);
            if (!c_.numbering.dofMarks[d]) {
                c_.numbering.dofMarks[d] = c_.numbering.dofVisible[d] = true;
                if (d < std::size_t(kDofChecks)) options_.dofVisible[d] = true;
            }
        } else if (n.kind() == NodeKind::Switch && n.switchNumber >= 0 &&
                   n.switchNumber < kMarkedSwitchNumbers) {
            auto s = std::size_t(n.switchNumber);
            if (!c_.numbering.switchMarks[s]) {
                c_.numbering.switchMarks[s] = c_.numbering.switchVisible[s] = true;
                if (s < std::size_t(kSwitchChecks)) options_.switchVisible[s] = true;
            }
        }
    }
    // The filled tree may have fewer nodes than before, so the current node is pulled back into
    // range.
    sel_.current = clampedNode(sel_.current);
    options_.selectedNode = sel_.current;
    if (tree_) tree_->treeFilled(nodeCount);
}

void LodEditor::selectionShown(const std::vector<int>& nodes) {
    followSelection();
    if (tree_) tree_->selectionShown(nodes);
}

// For example with 5 nodes, 9 becomes 4 and -3 becomes 0; an empty model gives 0.
int LodEditor::clampedNode(int n) const {
    return std::clamp(n, 0, std::max(0, c_.model.nodeCount() - 1));
}

void LodEditor::regenerate() {
    regenerateTree(c_.model, this);
    requestRedraw();
}

// Block mode takes the first click after entering as the start, and later clicks select the
// inclusive range up to it: start 7 and a click on 3 select 3 to 7 with anchor 3. Single mode
// keeps the selection sorted and toggles the node. Normal mode selects a branch or a single node.
void LodEditor::treeSelect(int node) {
    if (node < 0 || node >= c_.model.nodeCount()) return;
    sel_.current = node;
    switch (mode_) {
    case SelectionMode::Block:
        if (blockWaiting_) {
            blockWaiting_ = false;
            sel_.rangeStart = node;
            sel_.selection = {node};
            sel_.anchor = node;
        } else {
            int lo = std::min(sel_.rangeStart, node), hi = std::max(sel_.rangeStart, node);
            sel_.selection.clear();
            for (int i = lo; i <= hi; ++i)
                sel_.selection.push_back(i);
            sel_.anchor = lo;
        }
        break;
    case SelectionMode::Single: {
        // The selection is sorted, so a binary search finds the node or its insertion place.
        auto it = std::lower_bound(sel_.selection.begin(), sel_.selection.end(), node);
        if (it != sel_.selection.end() && *it == node)
            sel_.selection.erase(it);
        else
            sel_.selection.insert(it, node);
        if (sel_.selection.empty())
            sel_.anchor = -1;
        else if (!std::binary_search(sel_.selection.begin(), sel_.selection.end(), sel_.anchor))
            sel_.anchor = sel_.selection.front();
        break;
    }
    case SelectionMode::Normal:
        if (sel_.branchMode) {
            selectBranch(c_.model, sel_, node, c_.ui, nullptr);
        } else {
            sel_.selection = {node};
            sel_.anchor = node;
        }
        break;
    }
    options_.selectedNode = node;
    followSelection();
    requestRedraw();
}

// In Single mode activation only toggles the node like a click; otherwise it returns whether a
// working copy was made for a dialog.
bool LodEditor::treeActivate(int node) {
    if (node < 0 || node >= c_.model.nodeCount()) return false;
    if (mode_ == SelectionMode::Single) {
        treeSelect(node);
        return false;
    }
    sel_.current = node;
    options_.selectedNode = node;
    return makeWorkingCopy(c_.model, node, c_.workingCopy);
}

// Normal mode cannot be chosen directly; it comes back when the active mode is switched off.
// Switching off a mode that is not active changes nothing but the refresh.
void LodEditor::setSelectionMode(SelectionMode mode, bool on) {
    if (mode == SelectionMode::Normal) return;
    if (on) {
        mode_ = mode;
        sel_.selection.clear();
        sel_.anchor = -1;
        blockWaiting_ = mode == SelectionMode::Block;
        // Block mode starts its range at 0 until the first click sets it.
        sel_.rangeStart = mode == SelectionMode::Block ? 0 : -1;
    } else if (mode_ == mode) {
        mode_ = SelectionMode::Normal;
        blockWaiting_ = false;
        sel_.rangeStart = -1;
    }
    followSelection();
    requestRedraw();
}

// Leaving branch mode drops the selected branch.
void LodEditor::setBranchMode(bool on) {
    sel_.branchMode = on;
    if (!on) {
        sel_.selection.clear();
        sel_.anchor = -1;
    }
    followSelection();
    requestRedraw();
}

// ---- Display ----

bool LodEditor::nodeOn() const {
    int n = sel_.current;
    return n >= 0 && n < c_.model.nodeCount() && c_.model.nodes[std::size_t(n)].nodeOn;
}

void LodEditor::toggleNodeOn() {
    int n = sel_.current;
    if (n < 0 || n >= c_.model.nodeCount()) return;
    c_.model.nodes[std::size_t(n)].nodeOn = !c_.model.nodes[std::size_t(n)].nodeOn;
    requestRedraw();
}

// When on, the start is the current node, and it is kept at or below an active end: end 4 with
// current node 9 gives start 4.
void LodEditor::toggleRangeStart() {
    rangeStartOn_ = !rangeStartOn_;
    rangeStart_ = rangeStartOn_ ? sel_.current : 0;
    if (rangeEndOn_) rangeStart_ = std::min(rangeStart_, rangeEnd_);
    applyRange();
}

// The end is kept at or above the start: start 5 with current node 2 gives end 5.
void LodEditor::toggleRangeEnd() {
    rangeEndOn_ = !rangeEndOn_;
    rangeEnd_ = rangeEndOn_ ? std::max(sel_.current, rangeStart_) : kNoRangeEnd;
    applyRange();
}

// Every node's nodeOn is rewritten, so flags set by toggleNodeOn are lost. For example start 3 and
// end 5 on 8 nodes leave only nodes 3 to 5 on.
void LodEditor::applyRange() {
    // With "End" off there is no upper limit, whatever the number shown.
    for (int i = 0; i < c_.model.nodeCount(); ++i)
        c_.model.nodes[std::size_t(i)].nodeOn = i >= rangeStart_ && (!rangeEndOn_ || i <= rangeEnd_);
    requestRedraw();
}

void LodEditor::setIsolate(bool on) {
    options_.isolate = on;
    followSelection();
    requestRedraw();
}

// With nothing selected, isolation falls back to the current node alone.
void LodEditor::followSelection() {
    options_.isolatedNodes = sel_.selection;
    if (options_.isolatedNodes.empty() && sel_.current >= 0) options_.isolatedNodes = {sel_.current};
}

// ---- View ----

bool LodEditor::arrow(Arrow a) {
    // Arrows do nothing while drawing the shadow model; in modes 2 and 3, or while the pan button
    // is held, they pan instead of turning.
    if (options_.editMode == 1) return false;
    bool pan = panMode_ || options_.editMode == 2 || options_.editMode == 3;
    bool moved = arrowStep(area_.view, a, pan, speed_);
    requestRedraw();
    return moved;
}

void LodEditor::preset(PresetView p) {
    applyPresetView(area_.view, p);
    requestRedraw();
}

void LodEditor::zoom(bool in) {
    if (in)
        zoomIn(area_.view);
    else
        zoomOut(area_.view);
    requestRedraw();
}

void LodEditor::center() {
    area_.view.panX = area_.view.panY = area_.view.panZ = 0;
    requestRedraw();
}

// Pan and the Xs, Ys and Zs values are zeroed and the neutral zoom is set before the Top view,
// which also asks for a redraw.
void LodEditor::reset() {
    ViewState& v = area_.view;
    v.panX = v.panY = v.panZ = 0;
    v.Xs = v.Ys = v.Zs = 0;
    setZoomLevel(v, kNeutralZoomLevel);
    preset(PresetView::Top);
}

// ---- Tree edits ----

void LodEditor::afterEdit(int) {
    sel_.current = clampedNode(sel_.current);
    options_.selectedNode = sel_.current;
    commit();
    followSelection();
    requestRedraw();
}

// Each command returns its result code to the caller after afterEdit has run.
int LodEditor::cut() {
    TreeEdit e = edit();
    int r = cutCommand(e);
    afterEdit(r);
    return r;
}

// Copy goes through afterEdit too; the history records nothing when the model is unchanged.
void LodEditor::copy() {
    TreeEdit e = edit();
    copyCommand(e);
    afterEdit();
}

int LodEditor::paste() {
    TreeEdit e = edit();
    int r = pasteCommand(e);
    afterEdit(r);
    return r;
}

int LodEditor::del() {
    TreeEdit e = edit();
    int r = deleteCommand(e);
    afterEdit(r);
    return r;
}

int LodEditor::replace() {
    TreeEdit e = edit();
    int r = replaceCommand(e);
    afterEdit(r);
    return r;
}

int LodEditor::breakBranch() {
    TreeEdit e = edit();
    int r = ns::breakBranch(e, sel_.current);
    afterEdit(r);
    return r;
}

// ---- Tools ----

ToolResult LodEditor::runTool(int number) {
    // Checks run in order: an unknown number is refused quietly, and a listed one that is not
    // built gets a message. The Open results leave the dialog to the caller.
    const std::string caption = captionOf(number);
    if (caption.empty()) return ToolResult::Refused;
    if (!toolBuilt(number)) {
        c_.ui.message(notAvailableText(caption), kNotAvailableTitle, Icon::Information);
        return ToolResult::Refused;
    }
    TreeEdit e = edit();
    switch (number) {
    case tool::SelToDof: {
        // wrapCommand returns true when the new DOF's matrix is to be edited, which becomes
        // OpenNewDof.
        const bool editMatrix = wrapCommand(e, NodeKind::DOF);
        afterEdit(kEditDone);
        return editMatrix ? ToolResult::OpenNewDof : ToolResult::Done;
    }
    case tool::MoveModel:
        return ToolResult::OpenMoveModel;
    case tool::SelToSubtree:
        afterEdit(wrapSelection(e, NodeKind::SubTree));
        return ToolResult::Done;
    case tool::GlobalNormals:
        globalNormalCalcAsked(c_.model, c_.ui);
        afterEdit();
        return ToolResult::Done;
    case tool::Verify:
        return ToolResult::OpenVerify;
    case tool::BreakBranch:
        // breakBranch runs afterEdit itself.
        breakBranch();
        return ToolResult::Done;
    case tool::BlockSelect:
        blockSelectCopy(e, sel_.current);
        afterEdit();
        return ToolResult::Done;
    case tool::BlockExport:
        // The clipboard holds what the selection copied; with nothing selected there is nothing to export.
        if (sel_.selection.empty() || !c_.store) {
            c_.ui.beep(Beep::Warning);
            return ToolResult::Refused;
        }
        return blockExportCommand(c_.clipboard, *c_.store, c_.startFolder, c_.ui) ? ToolResult::Done
                                                                                  : ToolResult::Refused;
    case tool::BlockImport: {
        if (!c_.store) return ToolResult::Refused;
        // The header's count is limited to the colours actually held: a count of 300 with 256
        // colours gives 256.
        const int colorCount = int(std::min<std::size_t>(c_.hdr.colorCount, c_.hdr.colors.size()));
        if (!blockImportCommand(c_.clipboard, *c_.store, c_.startFolder, colorCount, c_.ui))
            return ToolResult::Refused;
        requestRedraw();
        return ToolResult::Done;
    }
    case tool::PartsFactory:
        return ToolResult::OpenPartsFactory;
    case tool::BlockDelete:
        afterEdit(blockDeleteCommand(e));
        return ToolResult::Done;
    case tool::AutoShader:
    case tool::AutoShaderReducer:
        autoShade(c_.model, number == tool::AutoShaderReducer, c_.filterAngle, c_.ui);
        afterEdit();
        return ToolResult::Done;
    case tool::TextureMapping:
        // Opens only over a selection.
        if (sel_.selection.empty() || !c_.db || !c_.texMap) {
            c_.ui.beep(Beep::Default);
            return ToolResult::Refused;
        }
        return ToolResult::OpenTextureMapping;
    case tool::BatchNodes:
        if (sel_.selection.empty()) {
            c_.ui.message("Select the nodes to change first.", "Batch Node Processor", Icon::Information);
            return ToolResult::Refused;
        }
        return ToolResult::OpenNodeChanger;
    case tool::BlockPaste:
        afterEdit(pasteBlock(e, sel_.current));
        return ToolResult::Done;
    case tool::UpdateParent:
        return updateParent(ParentUpdate::Record) ? ToolResult::Done : ToolResult::Refused;
    case tool::UpdateShadowRadius:
        return updateParent(ParentUpdate::ShadowRadius) ? ToolResult::Done : ToolResult::Refused;
    case tool::MakeShadowModel:
        // Only plain viewing can start a shadow model. Mode 1 starts with empty drawing lists and
        // shadowToolsOn_ clear, so addPoint ignores clicks until toggleVertexTools turns the tools
        // on.
        if (options_.editMode != 0) {
            c_.ui.beep(Beep::Warning);
            return ToolResult::Refused;
        }
        options_.editMode = 1;
        options_.newVectors.clear();
        options_.polygonVertices.clear();
        options_.currentPair = -1;
        options_.currentPolygon = 0;
        requestRedraw();
        return ToolResult::Done;
    default:
        return ToolResult::Refused;
    }
}

// The tree is rebuilt before afterEdit, so the recorded step holds the regenerated model.
void LodEditor::afterBatchChange() {
    regenerate();
    afterEdit();
}

bool LodEditor::updateParent(ParentUpdate what) {
    return updateParentCommand(c_.model, c_.hdr, c_.parentRecord, what, c_.ui);
}

// Each readout has two decimals in a width of 5: 3.1 gives " 3.10".
void LodEditor::setRotationAngles(Vec3 angles) {
    rotation_ = angles;
    readouts_.x = formatText("%5.2f", double(rotation_.x));
    readouts_.y = formatText("%5.2f", double(rotation_.y));
    readouts_.z = formatText("%5.2f", double(rotation_.z));
}

void LodEditor::setDofMode(bool on) {
    options_.dofMode = on;
    requestRedraw();
}

// ---- Node dialogs ----

DialogFollowUp LodEditor::dialogResult(int result, NodeKind dialogKind) {
    // Result 0 does nothing; 1 writes the working copy back; 10 leaves regeneration to
    // regenerateTick; 20 to 22 move to another primitive dialog; any other result regenerates
    // unless a regeneration is pending.
    switch (result) {
    case 0:
        return DialogFollowUp::None;
    case 1:
        writeBackWorkingCopy(c_.model, c_.workingCopy);
        regenerate();
        afterEdit();
        return DialogFollowUp::Regenerated;
    case 10:
        regeneratePending_ = true;
        return DialogFollowUp::RegeneratePending;
    case 20:
    case 21:
    case 22: {
        // For example 21 from a PT dialog opens LP, while 21 from an LP dialog does nothing.
        const NodeKind to = result == 20 ? NodeKind::PT : result == 21 ? NodeKind::LP : NodeKind::CP;
        if (to == dialogKind) return DialogFollowUp::None;
        writeBackWorkingCopy(c_.model, c_.workingCopy);
        regenerate();
        afterEdit();
        // The working copy is made again after writing back, so the next dialog edits the node as
        // stored.
        makeWorkingCopy(c_.model, sel_.current, c_.workingCopy);
        pendingDialog_ = to;
        regeneratePending_ = true;
        return DialogFollowUp::OpenOtherDialog;
    }
    default:
        if (regeneratePending_) return DialogFollowUp::RegeneratePending;
        regenerate();
        afterEdit();
        return DialogFollowUp::Regenerated;
    }
}

// ---- Mouse ----

Rubber LodEditor::rubber() const {
    // No band is shown until the pointer has been dragged.
    switch (hold_) {
    case Hold::Measure:
    case Hold::Rotate:
        return track_.dragged ? Rubber::Line : Rubber::None;
    case Hold::Area:
    case Hold::EditPick:
        return track_.dragged ? Rubber::Rect : Rubber::None;
    default:
        return Rubber::None;
    }
}

// A rectangle thinner than twice minSearchArea grows by that margin on both sides: a click at (10,
// 10) with a margin of 4 becomes left 6, top 6, right 14, bottom 14.
IntRect LodEditor::searchRect(Point a, Point b) const {
    IntRect r = normalised(a, b);
    const int m = std::max(0, c_.minSearchArea);
    if (r.width() < 2 * m) r.left -= m, r.right += m;
    if (r.height() < 2 * m) r.top -= m, r.bottom += m;
    return r;
}

// A draw pass on a NullCanvas with picking on collects the nodes inside the rectangle; picking is
// switched off again so later draws do not pick.
std::vector<int> LodEditor::areaSearch(IntRect rect) {
    lastSearch_ = rect;
    options_.pickRect = rect;
    options_.pickActive = true;
    options_.pickVertices = false;
    NullCanvas none;
    DrawResult r = DrawLod(none, area_, scene(), options_);
    options_.pickActive = false;
    areaHits_ = r.hits;
    return areaHits_;
}

// The hit replaces the whole selection whatever the selection mode.
void LodEditor::chooseHit(int node) {
    if (node < 0 || node >= c_.model.nodeCount()) return;
    sel_.current = node;
    sel_.selection = {node};
    sel_.anchor = node;
    options_.selectedNode = node;
    followSelection();
    requestRedraw();
}

// A press outside every zone holds nothing. Left: Ctrl picks a point in an edit mode or starts an
// area search, Shift measures, and a plain press runs the zone command at once, which repeatTick
// then repeats. Other buttons: Ctrl picks in edit modes only, Shift rotates, and a plain press
// pans.
void LodEditor::mousePress(MouseButton b, Modifiers m, int x, int y) {
    track_.start(x, y);
    pressMods_ = m;
    if (clickZone(area_.view, x, y).zone == 0) {
        hold_ = Hold::None;
        return;
    }
    const bool editing = options_.editMode != 0;
    if (b == MouseButton::Left) {
        if (m.ctrl)
            hold_ = editing ? Hold::EditClick : Hold::Area;
        else if (m.shift)
            hold_ = Hold::Measure;
        else {
            hold_ = Hold::Zones;
            zoneCommand();
        }
        return;
    }
    if (m.ctrl) {
        hold_ = editing ? Hold::EditPick : Hold::None;
    } else if (m.shift) {
        hold_ = Hold::Rotate;
    } else {
        hold_ = Hold::Pan;
        // Arrows pan while this is set, and zoneCommand zooms out at zone 5 because the hold is
        // Pan.
        panMode_ = true;
        zoneCommand();
    }
}

void LodEditor::mouseMove(int x, int y) {
    track_.moveTo(x, y, hold_ != Hold::None);
    // While measuring or rotating, the readouts keep the figures of the last result instead of the
    // pointer position.
    if (hold_ == Hold::Measure || hold_ == Hold::Rotate) return;
    const ViewState& v = area_.view;
    Vec3 p;
    PickAxes(v, ScreenToModel(v, x, ScreenAxis::Horizontal), ScreenToModel(v, y, ScreenAxis::Vertical), p);
    showPosition(readouts_, p);
}

bool LodEditor::mouseRelease(MouseButton, int x, int y) {
    track_.drag = {x, y};
    const Hold held = hold_;
    // The hold is cleared before the switch; true is returned only after an area search, whose
    // hits are then in areaHits_.
    hold_ = Hold::None;
    const ViewState& v = area_.view;
    const bool click = track_.isClick(x, y);
    switch (held) {
    case Hold::Pan:
        panMode_ = false;
        break;
    case Hold::Measure: {
        if (click && options_.editMode != 0) {
            // Shift + click: the next polygon, or "<<V" while moving vertices.
            if (options_.editMode == 3) {
                stepBack();
            } else if (!options_.polygonVertices.empty() &&
                       options_.polygonVertices.back().polygon == options_.currentPolygon) {
                ++options_.currentPolygon;
            }
            requestRedraw();
            break;
        }
        // The distance from press to release in model units, turned into a 3D offset for the
        // current view by PickAxes.
        const float du = ScreenToModel(v, x, ScreenAxis::Horizontal) -
                         ScreenToModel(v, track_.press.x, ScreenAxis::Horizontal);
        const float dv = ScreenToModel(v, y, ScreenAxis::Vertical) -
                         ScreenToModel(v, track_.press.y, ScreenAxis::Vertical);
        Vec3 d;
        PickAxes(v, du, dv, d);
        measured_ = d;
        showMeasure(readouts_, d, du, dv);
        break;
    }
    case Hold::Rotate: {
        // A click without a drag turns nothing.
        if (click) break;
        const float swept = dragSweep(track_.press, track_.firstDrag, {x, y});
        turnByDrag(rotation_, v.lastViewButton, swept);
        showRotation(readouts_, rotation_, swept);
        break;
    }
    case Hold::Area:
        areaSearch(searchRect(track_.press, {x, y}));
        break;
    case Hold::EditClick:
        if (options_.editMode == 3)
            moveMarkedVertex(x, y);
        else
            addPoint(x, y);
        break;
    case Hold::EditPick:
        if (options_.editMode == 3)
            pickVertex(searchRect(track_.press, {x, y}));
        else
            pickNewVector(normalised(track_.press, {x, y}));
        break;
    default:
        break;
    }
    requestRedraw();
    return held == Hold::Area;
}

void LodEditor::zoneCommand() {
    // Uses the last tracked pointer position, so repeated calls follow the pointer.
    ClickZone z = clickZone(area_.view, track_.drag.x, track_.drag.y);
    if (z.zone == 0) return;
    // Zone 5 zooms in, or out while the pan button is held.
    if (z.zone == 5) {
        zoom(hold_ != Hold::Pan);
        return;
    }
    if (options_.editMode != 0) {
        // In edit modes a zone chooses a preset view by its number instead of stepping the arrows.
        static const PresetView byZone[10] = {
            PresetView::Top, PresetView::Back,  PresetView::Top,  PresetView::Front,  PresetView::Left,
            PresetView::Top, PresetView::Right, PresetView::Back, PresetView::Bottom, PresetView::Front};
        preset(byZone[z.zone]);
        return;
    }
    for (Arrow a : zoneArrows(z))
        arrow(a);
}

// ---- Edit modes ----

void LodEditor::toggleVertexTools() {
    // From plain viewing this enters vertex moving. In shadow mode the first press turns the
    // drawing tools on in the Top view and the next one finishes the shadow model; any other press
    // returns to plain viewing and clears the drawing state.
    if (options_.editMode == 0) {
        options_.editMode = 3;
        options_.markNode = options_.markVertex = -1;
        vertexMoved_ = false;
        requestRedraw();
        return;
    }
    if (options_.editMode == 1 && !shadowToolsOn_) {
        shadowToolsOn_ = true;
        preset(PresetView::Top);
        return;
    }
    if (options_.editMode == 1) endShadowModel();
    options_.editMode = 0;
    shadowToolsOn_ = false;
    options_.newVectors.clear();
    options_.polygonVertices.clear();
    options_.currentPair = -1;
    options_.currentPolygon = 0;
    options_.markNode = options_.markVertex = -1;
    vertexMoved_ = false;
    requestRedraw();
}

// Vertex moving switches to drawing new vectors, and drawing switches back. With points drawn the
// user is asked first: Cancel stays in drawing mode, and No drops the points.
void LodEditor::toggleAdd() {
    if (options_.editMode == 3) {
        options_.editMode = 2;
        options_.newVectors.clear();
        options_.polygonVertices.clear();
        options_.currentPair = -1;
        options_.currentPolygon = 0;
        requestRedraw();
        return;
    }
    if (options_.editMode != 2) return;
    if (!options_.polygonVertices.empty()) {
        Answer a = c_.ui.ask("There are new vectors, do you want to a make node(s)?", "New Vectors Added",
                             Icon::Question, Buttons::YesNoCancel);
        if (a == Answer::Cancel) return;
        if (a == Answer::Yes && buildNewNodes(false)) {
            // The count is the last vertex's polygon plus one: a last vertex in polygon 2 reports
            // 3 nodes.
            c_.ui.message(
                formatText("%d nodes place in Clipboard under a Subtree. Paste or Block Export them.",
                           options_.polygonVertices.back().polygon + 1),
                "Operation Completed", Icon::Information);
        }
    }
    options_.editMode = 3;
    options_.newVectors.clear();
    options_.polygonVertices.clear();
    options_.currentPair = -1;
    options_.currentPolygon = 0;
    requestRedraw();
}

// The clipboard gets a subtree holding every new vector at index 0 and then one CP node per
// polygon. Each CP's chPtr points to the next index and the last is -1: three polygons give nodes
// 1 to 3 with chPtr 2, 3 and -1. Returns false with the clipboard untouched when no vertex was
// placed.
bool LodEditor::buildNewNodes(bool shadow) {
    // Polygons in order of their numbers; a polygon without vertices gives no node.
    std::map<int, std::vector<int32_t>> polygons;
    for (const PolygonVertex& pv : options_.polygonVertices)
        polygons[pv.polygon].push_back(pv.vector);
    if (polygons.empty()) return false;
    c_.clipboard.clear();
    NodeRecord sub = makeSubTree(options_.newVectors, {});
    sub.chPtr = -1;
    sub.nxPtr = 1;
    c_.clipboard.nodes.push_back(std::move(sub));
    int k = 0;
    for (auto& [polygon, vertices] : polygons) {
        (void)polygon;
        const int32_t pType = shadow ? 14 : 5;
        Primitive prim = makePrimitive(pType, vertices, shadow ? 1260 : 219);
        prim.plane = shadow ? std::array<float, 4>{0, 0, -1, 0} : std::array<float, 4>{-1, 0, 0, 0};
        NodeRecord cp = makePrimitiveNode(NodeKind::CP, std::move(prim));
        ++k;
        cp.chPtr = k < int(polygons.size()) ? k + 1 : -1;
        c_.clipboard.nodes.push_back(std::move(cp));
    }
    c_.clipboard.holdsBlock = true;
    return true;
}

void LodEditor::endShadowModel() {
    // Nothing drawn: nothing pasted or saved.
    if (!buildNewNodes(true)) return;
    TreeEdit e = edit();
    int r = pasteBlock(e, sel_.current, LeadingContainer::Remove);
    afterEdit(r);
    if (r != kEditDone) return;
    if (c_.saveLod && c_.saveLod()) c_.ui.beep(Beep::Default);
    fillPending_ = true; // the window is set up again
}

// Points are taken in drawing mode, or in shadow mode once the tools are on. Each adds a vector,
// pairs it with the current polygon and makes that pair current.
void LodEditor::addPoint(int x, int y) {
    if (options_.editMode != 1 && options_.editMode != 2) return;
    if (options_.editMode == 1 && !shadowToolsOn_) return;
    const ViewState& v = area_.view;
    Vec3 p;
    PickAxes(v, ScreenToModel(v, x, ScreenAxis::Horizontal), ScreenToModel(v, y, ScreenAxis::Vertical), p);
    options_.newVectors.push_back(p);
    options_.polygonVertices.push_back({options_.currentPolygon, int(options_.newVectors.size()) - 1});
    options_.currentPair = int(options_.polygonVertices.size()) - 1;
    requestRedraw();
}

// Uses the rectangle of the last area search, and returns the vertex only when it belongs to the
// given table owner.
std::optional<int> LodEditor::pickTableVertex(int owner) {
    // The vertex pick of the edit modes, without disturbing the vertex they have marked.
    const int node = options_.markNode, vertex = options_.markVertex;
    const Vec3 point = options_.markPoint;
    options_.markNode = options_.markVertex = -1;
    pickVertex(lastSearch_);
    std::optional<int> hit;
    if (options_.markVertex >= 0 && markedOwner() == owner) hit = options_.markVertex;
    options_.markNode = node, options_.markVertex = vertex, options_.markPoint = point;
    return hit;
}

// A table owner keeps its own vectors; any other node refers to its owner by index, and -1 comes
// back when that index is out of range.
int LodEditor::markedOwner() const {
    const int n = options_.markNode;
    if (n < 0 || n >= c_.model.nodeCount()) return -1;
    const NodeRecord& node = c_.model.nodes[std::size_t(n)];
    const int owner = isTableOwner(node.kind()) ? n : node.tableOwner;
    if (owner < 0 || owner >= c_.model.nodeCount()) return -1;
    return owner;
}

// The old position is kept for a one-level undoVertex before the picked model point is written
// into the owner's vector table; commit then records the move as a history step.
void LodEditor::moveMarkedVertex(int x, int y) {
    const int owner = markedOwner();
    if (owner < 0) return;
    VectorTable& vectors = c_.model.nodes[std::size_t(owner)].vectors;
    if (options_.markVertex < 0 || options_.markVertex >= int(vectors.size())) return;
    Vec3& target = vectors[std::size_t(options_.markVertex)];
    const ViewState& v = area_.view;
    beforeMove_ = target;
    beforeMoveOwner_ = owner;
    beforeMoveVertex_ = options_.markVertex;
    PickAxes(v, ScreenToModel(v, x, ScreenAxis::Horizontal), ScreenToModel(v, y, ScreenAxis::Vertical),
             target);
    options_.markPoint = target;
    vertexMoved_ = true;
    c_.model.changed = true; // leaving must ask to save a moved vertex
    commit();
    requestRedraw();
}

// Callers such as pickTableVertex read the marked node and vertex back from options_ after this
// draw pass.
void LodEditor::pickVertex(IntRect rect) {
    options_.pickRect = rect;
    options_.pickActive = true;
    options_.pickVertices = true;
    NullCanvas none;
    DrawLod(none, area_, scene(), options_);
    options_.pickActive = options_.pickVertices = false;
    vertexMoved_ = false;
    requestRedraw();
}

// The tolerance is in model units, a quarter of the rectangle's width plus height divided by the
// zoom scale, and at least 0.5. An 8 by 8 rectangle at zoom scale 2 gives 16 / 4 / 2 = 2. The
// closest vector inside that square wins.
void LodEditor::pickNewVector(IntRect rect) {
    const ViewState& v = area_.view;
    if (options_.newVectors.empty() || !(v.zoomScale > 0)) return;
    const float tolerance = std::max(0.5f, float(rect.width() + rect.height()) / 4.0f / v.zoomScale);
    const int cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
    const float u = ScreenToModel(v, cx, ScreenAxis::Horizontal),
                w = ScreenToModel(v, cy, ScreenAxis::Vertical);
    int best = -1;
    float bestDistance = 0;
    for (std::size_t i = 0; i < options_.newVectors.size(); ++i) {
        auto [a, b] = viewCoords(v.lastViewButton, options_.newVectors[i]);
        const float du = std::fabs(a - u), dw = std::fabs(b - w);
        if (du > tolerance || dw > tolerance) continue;
        const float d = du * du + dw * dw;
        if (best < 0 || d < bestDistance) best = int(i), bestDistance = d;
    }
    if (best < 0) return;
    // The first polygon vertex using the picked vector becomes current, along with its polygon.
    for (std::size_t k = 0; k < options_.polygonVertices.size(); ++k)
        if (options_.polygonVertices[k].vector == best) {
            options_.currentPair = int(k);
            options_.currentPolygon = options_.polygonVertices[k].polygon;
            break;
        }
    requestRedraw();
}

// In vertex moving this clears the mark; otherwise it moves back one placed point, stopping at the
// first.
void LodEditor::stepBack() {
    if (options_.editMode == 3) {
        options_.markNode = options_.markVertex = -1;
        vertexMoved_ = false;
    } else if (options_.currentPair > 0) {
        --options_.currentPair;
    }
    requestRedraw();
}

// The same as stepBack, moving forward and stopping at the last placed point.
void LodEditor::stepForward() {
    if (options_.editMode == 3) {
        options_.markNode = options_.markVertex = -1;
        vertexMoved_ = false;
    } else if (options_.currentPair + 1 < int(options_.polygonVertices.size())) {
        ++options_.currentPair;
    }
    requestRedraw();
}

bool LodEditor::canUndoVertex() const {
    if (options_.editMode == 3) return vertexMoved_;
    return (options_.editMode == 1 || options_.editMode == 2) && !options_.polygonVertices.empty();
}

// In vertex moving this restores the one saved position once and records that as a step. Otherwise
// it removes the last placed point, and its vector too when it was the newest one.
void LodEditor::undoVertex() {
    if (options_.editMode == 3) {
        if (!vertexMoved_ || beforeMoveOwner_ < 0 || beforeMoveOwner_ >= c_.model.nodeCount()) return;
        VectorTable& vectors = c_.model.nodes[std::size_t(beforeMoveOwner_)].vectors;
        if (beforeMoveVertex_ < 0 || beforeMoveVertex_ >= int(vectors.size())) return;
        vectors[std::size_t(beforeMoveVertex_)] = beforeMove_;
        options_.markPoint = beforeMove_;
        vertexMoved_ = false;
        c_.model.changed = true;
        commit();
    } else if (!options_.polygonVertices.empty()) {
        PolygonVertex last = options_.polygonVertices.back();
        options_.polygonVertices.pop_back();
        if (last.vector == int(options_.newVectors.size()) - 1) options_.newVectors.pop_back();
        options_.currentPair = int(options_.polygonVertices.size()) - 1;
        options_.currentPolygon =
            options_.polygonVertices.empty() ? 0 : options_.polygonVertices.back().polygon;
    }
    requestRedraw();
}

// The number refers to the vector table of the current node's owner; a number outside that table
// is refused with a message naming the valid range.
bool LodEditor::vertexNumber() {
    if (options_.editMode != 3) return false;
    const int n = sel_.current;
    if (n < 0 || n >= c_.model.nodeCount()) return false;
    const NodeRecord& node = c_.model.nodes[std::size_t(n)];
    const int owner = isTableOwner(node.kind()) ? n : node.tableOwner;
    if (owner < 0 || owner >= c_.model.nodeCount()) return false;
    const int count = int(c_.model.nodes[std::size_t(owner)].vectors.size());
    int v = c_.ui.getNumber(numberRequest(NumberMode::Vector, "0"));
    if (v == kNumberCancelled) return false;
    if (v < 0 || v >= count) {
        c_.ui.message(count == 0 ? formatText("Node %d has no vectors to mark.", owner)
                                 : formatText("Vertex %d is not in the vector table of node %d (0 to %d).", v,
                                              owner, count - 1),
                      "Vertex Number", Icon::Warning);
        return false;
    }
    options_.markNode = owner;
    options_.markVertex = v;
    options_.markPoint = c_.model.nodes[std::size_t(owner)].vectors[std::size_t(v)];
    vertexMoved_ = false;
    requestRedraw();
    return true;
}

// While drawing this shows polygon and vector count: polygon 1 with 7 vectors gives "2-7".
std::string LodEditor::clipboardText() const {
    if (options_.editMode == 2)
        return formatText("%d-%d", options_.currentPolygon + 1, int(options_.newVectors.size()));
    return std::to_string(c_.clipboard.count());
}

// ---- Finder ----

bool LodEditor::findType(const std::string& typeName) {
    const int count = c_.model.nodeCount();
    for (int i = std::max(0, searchPos_); i < count; ++i) {
        const std::string& label = c_.model.nodes[std::size_t(i)].label;
        auto dot = label.find('.');
        if (dot == std::string::npos || label.compare(dot + 1, typeName.size(), typeName) != 0) continue;
        chooseHit(i);
        searchPos_ = i + 1 >= count ? 0 : i + 1;
        return true;
    }
    c_.ui.message("Node not found.", "End of Tree Reached.", Icon::Warning);
    searchPos_ = 0;
    return false;
}

bool LodEditor::findNode(int number) {
    if (number < 0 || number >= c_.model.nodeCount()) {
        c_.ui.message(formatText("There is no node %d; the nodes are numbered 0 to %d.", number,
                                 c_.model.nodeCount() - 1),
                      "Find Node Tree Item", Icon::Warning);
        return false;
    }
    chooseHit(number);
    return true;
}

// ---- "DOFs & Switches" ----

bool LodEditor::switchPresent(int n) const {
    return n >= 0 && n < kSwitchChecks && c_.numbering.switchMarks[std::size_t(n)];
}

bool LodEditor::dofPresent(int n) const {
    return n >= 0 && n < kDofChecks && c_.numbering.dofMarks[std::size_t(n)];
}

void LodEditor::setSwitchVisible(int n, bool on) {
    if (!switchPresent(n)) return;
    options_.switchVisible[std::size_t(n)] = c_.numbering.switchVisible[std::size_t(n)] = on;
    requestRedraw();
}

void LodEditor::setDofVisible(int n, bool on) {
    if (!dofPresent(n)) return;
    options_.dofVisible[std::size_t(n)] = c_.numbering.dofVisible[std::size_t(n)] = on;
    requestRedraw();
}

// Numbers that are not present are skipped by setSwitchVisible.
void LodEditor::setAllSwitches(bool on) {
    for (int n = 0; n < kSwitchChecks; ++n)
        setSwitchVisible(n, on);
}

void LodEditor::setAllDofs(bool on) {
    for (int n = 0; n < kDofChecks; ++n)
        setDofVisible(n, on);
}

// Text that is not a number, is not finite, or has max not above min falls back to 30 and -30
// degrees: "10" and "20" give the fallback.
void LodEditor::setAnimate(bool on, const std::string& maxText, const std::string& minText) {
    anim_.on = on;
    if (!on) {
        options_.testDof = kNoTest;
        options_.testSwitch = kNoTest;
        options_.testAngle = 0;
        requestRedraw();
        return;
    }
    auto max = parseWholeDecimal(maxText), min = parseWholeDecimal(minText);
    if (!max || !min || !(*max > *min) || !std::isfinite(*max) || !std::isfinite(*min)) {
        anim_.maxDegrees = 30.0f;
        anim_.minDegrees = -30.0f;
    } else {
        anim_.maxDegrees = float(*max);
        anim_.minDegrees = float(*min);
    }
    anim_.direction = 1;
    options_.testAngle = 0;
}

// The chosen DOF is also made visible, so its motion can be seen.
void LodEditor::chooseTestDof(int n) {
    if (!anim_.on || !dofPresent(n)) return;
    options_.testDof = n;
    options_.testAngle = 0;
    anim_.direction = 1;
    setDofVisible(n, true);
}

void LodEditor::chooseTestSwitch(int n) {
    if (!anim_.on || !switchPresent(n)) return;
    options_.testSwitch = n;
    options_.testBranch = 0;
    setSwitchVisible(n, true);
}

// ---- Timers ----

void LodEditor::requestRedraw() {
    redrawPending_ = true;
    idle_ = 0;
}

// idle_ counts the ticks that passed without a redraw.
bool LodEditor::windowTick() {
    if (redrawPending_) {
        redrawPending_ = false;
        idle_ = 0;
        return true;
    }
    ++idle_;
    return false;
}

// While a zone or pan press is held, the zone command repeats on each tick.
bool LodEditor::repeatTick() {
    if (hold_ != Hold::Zones && hold_ != Hold::Pan) return false;
    zoneCommand();
    return true;
}

// The history is reset after regeneration, so the filled model is the base and the fill records no
// step.
bool LodEditor::fillTick() {
    if (!fillPending_) return false;
    fillPending_ = false;
    regenerate();
    sel_.current = clampedNode(sel_.current);
    options_.selectedNode = sel_.current;
    history_.reset(c_.model);
    return false;
}

bool LodEditor::regenerateTick() {
    if (!regeneratePending_) return false;
    regeneratePending_ = false;
    regenerate();
    afterEdit();
    return false;
}

// The angle moves by kAnimationStep each tick and turns back at the limits converted to radians: a
// 30 degree maximum turns at about 0.5236.
bool LodEditor::animateTick() {
    if (!anim_.on) return false;
    if (options_.testDof != kNoTest) {
        options_.testAngle += float(anim_.direction) * kAnimationStep;
        if (options_.testAngle >= radians(anim_.maxDegrees)) anim_.direction = -1;
        if (options_.testAngle <= radians(anim_.minDegrees)) anim_.direction = 1;
    }
    if (options_.testSwitch != kNoTest) ++options_.testBranch;
    requestRedraw();
    return true;
}

// Hands the pending dialog over once and clears it.
std::optional<NodeKind> LodEditor::takePendingDialog() {
    auto k = pendingDialog_;
    pendingDialog_.reset();
    return k;
}

// ---- Undo ----

void LodEditor::afterRestore() {
    // A restored state was recorded after its regeneration; filling the tree again adds no step.
    vertexMoved_ = false;
    regenerateTree(c_.model, this);
    sel_.current = clampedNode(sel_.current);
    options_.selectedNode = sel_.current;
    // Selected indices beyond the restored model's node count are dropped.
    sel_.selection.erase(std::remove_if(sel_.selection.begin(), sel_.selection.end(),
                                        [&](int n) { return n >= c_.model.nodeCount(); }),
                         sel_.selection.end());
    followSelection();
    requestRedraw();
}

void LodEditor::commit() {
    history_.commit(c_.model);
}

bool LodEditor::undo() {
    if (!history_.undo(c_.model)) return false;
    afterRestore();
    return true;
}

bool LodEditor::redo() {
    if (!history_.redo(c_.model)) return false;
    afterRestore();
    return true;
}

} // namespace ns
