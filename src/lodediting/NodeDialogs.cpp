/*
 * Checks and edits the working copy that the node dialogs show. dataLimits derives colour and
 * texture bounds from the header and the model. firstDataError and primitiveError test a node's
 * fields against those bounds and against the working copy's vector and normal tables, and return
 * the first message that fails. reportDataError turns that message into a warning. Free helpers
 * edit switch states, lit-string points and split pointers in place. PolygonDialog edits the
 * primitive of the side it shows, keeping the per-vertex lists in step with nVert, and it shares
 * copied planes and UVs through the run-wide NodeDialogMemory.
 */
#include "lodediting/NodeDialogs.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <cstdio>

namespace ns {
namespace {

// Both ends are inclusive, so 1.0 passes and 1.0001 fails; NaN fails both comparisons and so
// counts as out of range.
bool unit(float v) {
    return v >= -1.0f && v <= 1.0f;
}
bool unit(Vec3 v) {
    return unit(v.x) && unit(v.y) && unit(v.z);
}
bool within(long long v, long long lo, long long hi) {
    return v >= lo && v <= hi;
}

// The output is cut at 63 characters by snprintf, which is ample for two ints and the short
// patterns used below.
std::string fmt(const char* f, int a, int b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

// Checks run in a fixed order: plane, texture, colour, shader, vector. Only the first failure is
// reported. A type whose layout is not valid is not checked at all.
std::optional<std::string> primitiveError(const Primitive& p, const WorkingCopy& wc,
                                          const DataLimits& limits) {
    const PrimLayout l = primLayout(p.pType);
    if (!l.valid) return std::nullopt;
    if (hasPlaneFields(p.pType) && !(unit(p.plane[0]) && unit(p.plane[1]) && unit(p.plane[2])))
        return "Normal value is out of range (-1.0 to 1.0).";
    // The texture may be -1 or any index below textureCount; with no textures only -1 passes.
    if (l.textured && !within(p.texture, -1, limits.textureCount - 1))
        return "Texture reference is out of range.";
    auto colorBad = [&](int c) { return !within(c, 0, limits.colorCount - 1); };
    // With per-vertex colours, every entry is checked. Otherwise the single p.color is checked,
    // whatever the layout says about colour.
    if (l.color == PerVertex::Each ? std::any_of(p.colors.begin(), p.colors.end(), colorBad)
                                   : colorBad(p.color))
        return "Color value is out of range.";
    // The references are bounded by the working copy's own normal table. An empty table gives the
    // range 0..-1, so any shader reference then fails.
    const int normals = int(wc.normals.size());
    auto normalBad = [&](int n) { return !within(n, 0, normals - 1); };
    if ((l.normal == PerVertex::Each && std::any_of(p.normals.begin(), p.normals.end(), normalBad)) ||
        (l.normal == PerVertex::One && normalBad(p.normal)))
        return "Shader reference is out of range.";
    const int vectors = int(wc.vectors.size());
    if (std::any_of(p.vertices.begin(), p.vertices.end(), [&](int v) { return !within(v, 0, vectors - 1); }))
        return "Vector reference is out of range.";
    return std::nullopt;
}

bool matrixInRange(const NodeRecord& n) {
    return unit(n.axisI) && unit(n.axisJ) && unit(n.axisK);
}

} // namespace

const char* nodeDialogCaption(NodeKind kind) {
    switch (kind) {
    case NodeKind::Root:
        return "Node - Root";
    case NodeKind::SubTree:
        return "Node - SubTree";
    case NodeKind::Slot:
        return "Node - Slot";
    case NodeKind::DOF:
        return "Node - DOF";
    case NodeKind::Switch:
        return "Node - Switch";
    case NodeKind::Split:
        return "Node - Split Plane (BSP)";
    case NodeKind::Special:
        return "Node - Special";
    case NodeKind::LitString:
        return "LiteStringDlg";
    case NodeKind::PT:
        return "NodePrimTDlg";
    case NodeKind::LP:
        return "Node - Light Primative";
    case NodeKind::CP:
        return "Node - Culled Primative";
    default:
        return "Node";
    }
}

// colorCount is the smaller of the declared count and the loaded table. For example, a header
// claiming 256 colours with 200 loaded gives 200. textureCount comes from the first node's texture
// list and is 0 for an empty model.
DataLimits dataLimits(const LodModel& model, const HdrFile& hdr) {
    DataLimits l;
    l.colorCount = int(std::min<std::size_t>(hdr.colorCount, hdr.colors.size()));
    l.textureCount = model.empty() ? 0 : int(model.nodes.front().textures.size());
    return l;
}

// Each kind has its own ranges: slot 0..30, DOF 0..31, switch 0..25, special and lit-string type
// 0..2. Kinds not listed pass without checks.
std::optional<std::string> firstDataError(const WorkingCopy& wc, const DataLimits& limits) {
    const NodeRecord& n = wc.copy;
    switch (n.kind()) {
    case NodeKind::Slot:
        if (!within(n.slotNumber, 0, 30)) return "Slot value is out of range.";
        if (!matrixInRange(n)) return "Matrix is out of range.";
        return std::nullopt;
    case NodeKind::DOF:
        if (!within(n.dofNumber, 0, 31)) return "DOF value is out of range.";
        if (!matrixInRange(n)) return "Matri9x value is out of range.";
        return std::nullopt;
    case NodeKind::Switch:
        if (!within(n.switchNumber, 0, 25)) return "Switch value is out of range.";
        return std::nullopt;
    case NodeKind::Split:
        if (!(unit(n.plane[0]) && unit(n.plane[1]) && unit(n.plane[2])))
            return "Normal value is out of range.";
        return std::nullopt;
    case NodeKind::Special:
        if (!within(n.specialType, 0, 2)) return "pType value is out of range(0-2).";
        return std::nullopt;
    // Both colours must be below colorCount; with colorCount 0 every colour fails.
    case NodeKind::LitString: {
        // Colours index the header's table like a polygon's: up to count - 1.
        if (!within(n.frontColor, 0, limits.colorCount - 1)) return "Front Color value is out of range.";
        if (!within(n.backColor, 0, limits.colorCount - 1)) return "Back Color value is out of range.";
        if (!within(n.stringType, 0, 2)) return "pType value is out of range(0-2).";
        if (!unit(n.litNormal)) return "Normal value is out of range.";
        // A point names a vector of the owner's table.
        const int vectors = int(wc.vectors.size());
        if (std::any_of(n.litVertices.begin(), n.litVertices.end(),
                        [&](int v) { return !within(v, 0, vectors - 1); }))
            return "Point reference is out of range.";
        return std::nullopt;
    }
    case NodeKind::PT:
    case NodeKind::CP:
        return primitiveError(n.prim, wc, limits);
    // Side B is checked only when side A passes, so a single message is returned.
    case NodeKind::LP:
        if (auto e = primitiveError(n.prim, wc, limits)) return e;
        return primitiveError(n.sideB, wc, limits);
    default:
        return std::nullopt;
    }
}

// Every entry must lie in -1..directoryCount-1. For example, with 10 directory entries, 9 passes
// and 10 fails.
std::optional<std::string> firstTextureListError(const std::vector<int32_t>& textures, int directoryCount) {
    for (int32_t t : textures)
        if (!within(t, -1, directoryCount - 1)) return "Texture value is out of range.";
    return std::nullopt;
}

std::optional<std::string> firstNormalError(const NormalTable& normals) {
    for (const Vec3& n : normals)
        if (!unit(n)) return "Normal values must be between -1.0 and 1.0.";
    return std::nullopt;
}

// Returns true when there is nothing to report. Otherwise it shows the message under
// kDataErrorTitle and returns false.
bool reportDataError(const std::optional<std::string>& error, Ui& ui) {
    if (!error) return true;
    ui.message(*error, kDataErrorTitle, Icon::Warning);
    return false;
}

// Sets both the mark and the visible flag, so the palette lists the DOF and shows it. Numbers
// outside 0..30 change nothing and return false.
bool markDofPresent(LodNumbering& numbering, int dof) {
    if (dof < 0 || dof > 30) return false;
    numbering.dofMarks[std::size_t(dof)] = numbering.dofVisible[std::size_t(dof)] = true;
    return true;
}

// Accepts 0..24 only, and sets the mark and the visible flag together.
bool markSwitchPresent(LodNumbering& numbering, int number) {
    if (number < 0 || number > 24) return false;
    numbering.switchMarks[std::size_t(number)] = numbering.switchVisible[std::size_t(number)] = true;
    return true;
}

// The list is built once on first call, and a script is named by its position in it.
const std::vector<std::string>& scriptNames() {
    static const std::vector<std::string> names{
        "None",     "UH1",       "AH64",     "Hokum",  "One Prop",       "C130",         "E3",
        "VASI-Far", "VASI-Near", "Chaff",    "Beacon", "Collapse Chute", "LongBow",      "Cycle 2",
        "Cycle 4",  "Cycle 10",  "T Strobe", "TU95",   "Complex Prop1",  "Complex Prop2"};
    return names;
}

// ---- Switch ----

std::string switchStateLine(int state, int branch) {
    // For example, state 2 holding branch 5 gives "(2)   5".
    return fmt("(%d)   %d", state, branch);
}

void addSwitchState(NodeRecord& node) {
    // A new state starts at -1, the value deleteSwitchState requires before a state can go.
    node.states.push_back(-1);
}

bool deleteSwitchState(NodeRecord& node, int state, Ui& ui) {
    // Refuses an index out of range and the last remaining state, so a switch keeps at least one
    // state.
    if (state < 0 || state >= int(node.states.size()) || node.states.size() < 2) return false;
    if (node.states[std::size_t(state)] != -1) {
        ui.message("You must delete all the nodes from this State before you can delete it.", "Warning",
                   Icon::Warning);
        return false;
    }
    node.states.erase(node.states.begin() + state);
    return true;
}

// ---- Split ----

void swapSplitPointers(NodeRecord& node, int which) {
    // A which of 0 swaps chPtr and frontPtr; any other value swaps frontPtr and backPtr.
    if (which == 0)
        std::swap(node.chPtr, node.frontPtr);
    else
        std::swap(node.frontPtr, node.backPtr);
}

// ---- LitString ----

std::string litPointLine(int point, int vector) {
    // For example, point 3 naming vector 12 gives "(3).....12".
    return fmt("(%d).....%d", point, vector);
}

void addLitPoint(NodeRecord& node, int after) {
    auto& v = node.litVertices;
    // Inserts after the given point, or appends when after is out of range. With 4 points, after 1
    // inserts at 2, and after -1 inserts at 4. The new point names vector 0.
    const int at = after >= 0 && after < int(v.size()) ? after + 1 : int(v.size());
    v.insert(v.begin() + at, 0);
}

bool deleteLitPoint(NodeRecord& node, int point) {
    auto& v = node.litVertices;
    // The last point cannot be deleted.
    if (point < 0 || point >= int(v.size()) || v.size() < 2) return false;
    v.erase(v.begin() + point);
    return true;
}

// ---- Polygon dialogs ----

bool hasTexCoords(int32_t pType) {
    // Both tests must agree: the folded type must be at least 6 and the layout textured.
    return foldedType(pType) >= 6 && primLayout(pType).textured;
}

bool hasPlaneFields(int32_t pType) {
    return foldedType(pType) >= 2 && primLayout(pType).plane;
}

// Gives one row per vertex, up to nVert but never past the vertex list. A single colour or normal
// appears only on row 0; values a list lacks keep VertexRow's defaults.
std::vector<VertexRow> vertexRows(const Primitive& p) {
    const PrimLayout l = primLayout(p.pType);
    std::vector<VertexRow> rows;
    for (int k = 0; k < p.nVert && k < int(p.vertices.size()); ++k) {
        VertexRow r;
        r.vert = k;
        r.vector = p.vertices[std::size_t(k)];
        if (l.color == PerVertex::Each && k < int(p.colors.size()))
            r.color = p.colors[std::size_t(k)];
        else if (l.color == PerVertex::One && k == 0)
            r.color = p.color;
        if (l.normal == PerVertex::Each && k < int(p.normals.size()))
            r.shading = p.normals[std::size_t(k)];
        else if (l.normal == PerVertex::One && k == 0)
            r.shading = p.normal;
        if (l.textured && k < int(p.uvs.size())) r.u = p.uvs[std::size_t(k)].u, r.v = p.uvs[std::size_t(k)].v;
        rows.push_back(r);
    }
    return rows;
}

std::string textureLine(int local, int global) {
    return fmt("%d (%d)", local, global);
}

std::string typeChangeQuestion(NodeKind from, NodeKind to) {
    return std::string("Do you want to change this ") + kindName(from) + " node to a " + kindName(to) +
           " node?";
}

PolygonDialog::PolygonDialog(WorkingCopy& wc, LodModel& model, NodeDialogMemory& memory, Ui& ui)
    : wc_(wc), model_(model), mem_(memory), ui_(ui) {}

void PolygonDialog::showSide(PolygonSide side) {
    // Only LP nodes have a side B; every other kind is held on side A.
    side_ = kind() == NodeKind::LP ? side : PolygonSide::A;
}

Primitive& PolygonDialog::prim() {
    return side_ == PolygonSide::B ? wc_.copy.sideB : wc_.copy.prim;
}
const Primitive& PolygonDialog::prim() const {
    return side_ == PolygonSide::B ? wc_.copy.sideB : wc_.copy.prim;
}

void PolygonDialog::addVertex(int row) {
    Primitive& p = prim();
    const PrimLayout l = primLayout(p.pType);
    if (!l.valid) return;
    // Inserts after row, or appends when row is out of range; with nVert 3 and row 1 the new
    // vertex goes to 2. The new colour copies the first colour. The new normal copies the row's
    // normal, else the last one, else 0.
    const int at = row >= 0 && row < p.nVert ? row + 1 : p.nVert;
    if (l.color == PerVertex::Each)
        p.colors.insert(p.colors.begin() + at, p.colors.empty() ? 0 : p.colors[0]);
    if (l.normal == PerVertex::Each) {
        const int from = row >= 0 && row < int(p.normals.size()) ? p.normals[std::size_t(row)]
                         : p.normals.empty()                     ? 0
                                                                 : p.normals.back();
        p.normals.insert(p.normals.begin() + at, from);
    }
    if (l.textured) p.uvs.insert(p.uvs.begin() + at, TexCoord{0, 0});
    p.vertices.insert(p.vertices.begin() + at, 0);
    ++p.nVert;
}

bool PolygonDialog::deleteVertex(int row) {
    Primitive& p = prim();
    // Refuses a bad row and the last vertex. A list shorter than row is left alone, so the lists
    // may differ in length.
    if (row < 0 || row >= p.nVert || p.nVert < 2) return false;
    auto drop = [&](auto& list) {
        if (row < int(list.size())) list.erase(list.begin() + row);
    };
    const PrimLayout l = primLayout(p.pType);
    if (l.color == PerVertex::Each) drop(p.colors);
    if (l.normal == PerVertex::Each) drop(p.normals);
    if (l.textured) drop(p.uvs);
    drop(p.vertices);
    --p.nVert;
    return true;
}

void PolygonDialog::colorSetAll() {
    Primitive& p = prim();
    if (!p.colors.empty()) std::fill(p.colors.begin(), p.colors.end(), p.colors[0]);
}

bool PolygonDialog::reverse() {
    // Every per-vertex list is reversed together so each value stays with its vertex. For an LP,
    // both sides are turned, although only the shown side's nVert is tested.
    auto turn = [](Primitive& p) {
        std::reverse(p.vertices.begin(), p.vertices.end());
        std::reverse(p.uvs.begin(), p.uvs.end());
        std::reverse(p.colors.begin(), p.colors.end());
        // Per-vertex normals belong to their vertices as much as the colours do.
        std::reverse(p.normals.begin(), p.normals.end());
    };
    if (prim().nVert <= 2) return false;
    turn(wc_.copy.prim);
    if (kind() == NodeKind::LP) turn(wc_.copy.sideB);
    return true;
}

bool PolygonDialog::copyToSideB() {
    if (kind() != NodeKind::LP) return false;
    const Primitive& a = wc_.copy.prim;
    Primitive& b = wc_.copy.sideB;
    // Both sides must be textured and B must hold at least as many UVs as A. Then A's UVs
    // overwrite the start of B's list and the rest of B is kept.
    if (!primLayout(a.pType).textured || !primLayout(b.pType).textured || b.uvs.size() < a.uvs.size()) {
        ui_.message("Side B needs texture coordinates for every vertex of side A; nothing was copied.",
                    "Copy to B Side", Icon::Warning);
        return false;
    }
    std::copy(a.uvs.begin(), a.uvs.end(), b.uvs.begin());
    return true;
}

CalcResult PolygonDialog::calc() {
    return calcPolygonNormal(wc_, side_, ui_);
}

void PolygonDialog::copyPlane(const std::array<float, 4>& fields) {
    mem_.plane = fields;
}

// The plane comes from the shared memory that copyPlane filled, so it can cross dialogs during the
// run.
bool PolygonDialog::pastePlane() {
    if (!hasPlaneFields(prim().pType)) return false;
    prim().plane = mem_.plane;
    return true;
}

bool PolygonDialog::copyUv(int row) {
    const Primitive& p = prim();
    if (!hasTexCoords(p.pType) || row < 0 || row >= int(p.uvs.size())) return false;
    mem_.uv = p.uvs[std::size_t(row)];
    mem_.uvHeld = true;
    return true;
}

bool PolygonDialog::pasteUv(int row) {
    Primitive& p = prim();
    // A held UV is used up by one paste; pasting again needs a new copyUv.
    if (!mem_.uvHeld || !hasTexCoords(p.pType) || row < 0 || row >= int(p.uvs.size())) return false;
    p.uvs[std::size_t(row)] = mem_.uv;
    mem_.uvHeld = false;
    return true;
}

// Asks before changing anything; declining, choosing the same kind or a non-primitive kind gives
// nothing. After a change the shown side resets to A.
std::optional<int> PolygonDialog::chooseType(NodeKind to) {
    const NodeKind from = kind();
    if (to == from || !isPrimitiveNode(to)) return std::nullopt;
    if (ui_.ask(typeChangeQuestion(from, to), "Changing Node Type", Icon::Question, Buttons::YesNo) !=
        Answer::Yes)
        return std::nullopt;
    if (!changePolygonNodeType(model_, wc_, to)) return std::nullopt;
    side_ = PolygonSide::A;
    return typeChangeResult(to);
}

// A coordinate outside 0..1 in either u or v triggers one warning, and the return value says
// whether it was shown.
bool PolygonDialog::warnTextureRange() {
    const Primitive& p = prim();
    const bool out = std::any_of(p.uvs.begin(), p.uvs.end(),
                                 [](TexCoord t) { return t.u < 0 || t.u > 1 || t.v < 0 || t.v > 1; });
    if (out)
        ui_.message(
            "This texture has 1 or more vertices out of range (0.0 - 1.0).\n  Texture display and editing "
            "may have unpredictable results.",
            "Vertices Out of Range", Icon::Warning);
    return out;
}

// The plane and texture fields are written only when the type has them. The first data error is
// shown as a warning, and kDialogAccepted is returned either way.
int PolygonDialog::accept(const std::array<float, 4>& plane, int texture, const DataLimits& limits) {
    Primitive& p = prim();
    if (hasPlaneFields(p.pType)) p.plane = plane;
    if (hasTexCoords(p.pType)) p.texture = texture;
    model_.changed = true;
    reportDataError(firstDataError(wc_, limits), ui_);
    return kDialogAccepted;
}

// DOF and switch numbers are marked present so the "DOFs & Switches" palette lists them; numbers
// outside the marking ranges are left unmarked.
int acceptNode(WorkingCopy& wc, LodModel& model, LodNumbering& numbering, const DataLimits& limits, Ui& ui) {
    reportDataError(firstDataError(wc, limits), ui);
    if (wc.copy.kind() == NodeKind::DOF) markDofPresent(numbering, wc.copy.dofNumber);
    if (wc.copy.kind() == NodeKind::Switch) markSwitchPresent(numbering, wc.copy.switchNumber);
    model.changed = true;
    return kDialogAccepted;
}

} // namespace ns
