#pragma once
// The node property dialogs without their widgets: the "Accept" checks of every node kind, the steps of
// the polygon dialogs (PT, LP, CP), Switch states, Split pointers, LitString points and the Root's
// script. Every step works on the editor's working copy; the widgets show what this keeps.
#include "lodmodel/NodeClipboard.h"
#include "lodmodel/Normals.h"
#include "platform/Ui.h"
#include "session/Workspace.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ns {

// Dialog results handed to the editor window's dispatch.
constexpr int kDialogCancelled = 0;
constexpr int kDialogAccepted = 1;
constexpr int kDialogTreeChanged = 10;
// A polygon dialog whose node became kind k closes with int(k) + 13 (20 PT, 21 LP, 22 CP).
constexpr int typeChangeResult(NodeKind k) {
    return int(k) + 13;
}

constexpr const char* kDataErrorTitle = "Data Error";

// Template and caption of a kind's dialog.
const char* nodeDialogCaption(NodeKind kind);

// What the checks compare against: the header's colour count and the Root's texture count.
struct DataLimits {
    int colorCount = 0;
    int textureCount = 0;
};
DataLimits dataLimits(const LodModel& model, const HdrFile& hdr);

// The first value "Accept" would report for the working copy (node fields and, for polygons, the side
// tables it indexes), or nothing.
std::optional<std::string> firstDataError(const WorkingCopy& wc, const DataLimits& limits);
// The Root texture list check ("Texture value is out of range.") against the directory's count.
std::optional<std::string> firstTextureListError(const std::vector<int32_t>& textures, int directoryCount);
// The normal table check.
std::optional<std::string> firstNormalError(const NormalTable& normals);
// Shows the first failure as a "Data Error" warning; true when there was none. The values stay.
bool reportDataError(const std::optional<std::string>& error, Ui& ui);

// DOF numbers 0..30 and switch numbers 0..24 are those the palette has; a kept number outside is not
// marked.
bool markDofPresent(LodNumbering& numbering, int dof);
bool markSwitchPresent(LodNumbering& numbering, int number);

// ---- Root ----

// The script list in its order; the Root's script is the list position minus 1.
const std::vector<std::string>& scriptNames();
inline int scriptOfPosition(int position) {
    return position - 1;
}
inline int positionOfScript(int script) {
    return script + 1;
}

// ---- Switch ----

std::string switchStateLine(int state, int branch); // "(%d)   %d"
void addSwitchState(NodeRecord& node);
// Refused with "You must delete all the nodes from this State before you can delete it." while the
// state's branch is not empty; the last state stays.
bool deleteSwitchState(NodeRecord& node, int state, Ui& ui);

// ---- Split ----

// ">Swp": 0 exchanges the chPtr with the front pointer, 1 the front with the back pointer.
void swapSplitPointers(NodeRecord& node, int which);

// ---- LitString ----

std::string litPointLine(int point, int vector); // "(%d).....%d"
// "Add Vert" appends a point naming vector 0 (behind the chosen point when there is one).
void addLitPoint(NodeRecord& node, int after);
// "Delete Vert" removes the chosen point; the last one stays.
bool deleteLitPoint(NodeRecord& node, int point);

// ---- Polygon dialogs ----

// The list's columns per vertex; -99 where the type carries no value.
struct VertexRow {
    int vert = 0, color = -99, shading = -99, vector = 0;
    float u = -99, v = -99;
};
std::vector<VertexRow> vertexRows(const Primitive& prim);
// The texture list's line: "%d (%d)" (local number, global texture number).
std::string textureLine(int local, int global);

bool hasTexCoords(int32_t pType);   // folded type 6 and up
bool hasPlaneFields(int32_t pType); // folded type 2 and up

// The question "Do you want to change this %s node to a %s node?" (title "Changing Node Type").
std::string typeChangeQuestion(NodeKind from, NodeKind to);

class PolygonDialog {
  public:
    PolygonDialog(WorkingCopy& wc, LodModel& model, NodeDialogMemory& memory, Ui& ui);

    NodeKind kind() const { return wc_.copy.kind(); }
    PolygonSide side() const { return side_; }
    // "Side  A" / "Side B" (LP only).
    void showSide(PolygonSide side);
    Primitive& prim();
    const Primitive& prim() const;
    std::vector<VertexRow> rows() const { return vertexRows(prim()); }

    // "Add txVert": behind the row, or appended when none is chosen.
    void addVertex(int row);
    // "Delete txVert": the last vertex stays.
    bool deleteVertex(int row);
    void colorSetAll();
    // More than two vertices; LP both sides.
    bool reverse();
    // Side A's texture coordinates to side B; refused when side B is shorter or untextured.
    bool copyToSideB();
    // "Calc" on the side shown.
    CalcResult calc();
    // Plane clipboard.
    void copyPlane(const std::array<float, 4>& fields);
    bool pastePlane();
    // Texture-coordinate clipboard.
    bool copyUv(int row);
    bool pasteUv(int row);
    bool pasteUvEnabled() const { return mem_.uvHeld; }
    // The type list: asks, and on Yes changes the working copy and gives the result that reopens the
    // node in its new dialog. Nothing when declined or unchanged (the list goes back to the node's type).
    std::optional<int> chooseType(NodeKind to);
    // "Texture...": the out-of-range warning first when a u or v lies outside 0..1.
    bool warnTextureRange();
    // "Accept": the plane fields into the side shown, the chosen texture, changed set, validation.
    int accept(const std::array<float, 4>& plane, int texture, const DataLimits& limits);

  private:
    WorkingCopy& wc_;
    LodModel& model_;
    NodeDialogMemory& mem_;
    Ui& ui_;
    PolygonSide side_ = PolygonSide::A;
};

// The node dialogs' own "Accept" for the non-polygon kinds: validation (first failure warned, values
// kept), numbers marked present, changed set. Always result 1.
int acceptNode(WorkingCopy& wc, LodModel& model, LodNumbering& numbering, const DataLimits& limits, Ui& ui);

} // namespace ns
