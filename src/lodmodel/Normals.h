#pragma once
// Polygon planes and shader normals: the plane of one polygon ("Calc"), the global normal calculation
// and the auto-shader that builds the normal tables of the Roots, SubTrees and DOFs.
#include "lodmodel/LodModel.h"
#include "lodmodel/NodeClipboard.h"
#include "platform/Ui.h"

#include <array>
#include <string>

namespace ns {

enum class PolygonSide { A, B };

// The polygon type with the transparent types folded onto the ones they repeat (minus 12 from 14 on).
inline int32_t foldedType(int32_t pType) {
    return pType >= 14 ? pType - 12 : pType;
}
// Shader normals by type: one per polygon, or one per vertex.
bool hasOneNormal(int32_t pType);
bool hasVertexNormals(int32_t pType);
inline bool isShaded(int32_t pType) {
    return hasOneNormal(pType) || hasVertexNormals(pType);
}
// Whether a node can hold a normal table (Root, SubTree, DOF) or a vector table (those and Special).
bool ownsNormalTable(const LodModel& model, int index);
bool ownsVectorTable(const LodModel& model, int index);

// ---- "Calc" in a polygon dialog ----

enum class CalcStatus {
    Done,            // the side received the plane
    Degenerate,      // the corners span no plane; the side keeps its own
    NoPlane,         // the side's type carries no plane; nothing stored
    WrongKind,       // "You can not calculate normals on this node type."
    SidesDiffer,     // "Vectors on SideA and SideB must be in the same order."
    NoVectorTable,   // "Unable to load the current vector table."
    TooFewVertices,  // "Polygons need at least 3 vertices to calculate a normal."
    VertexOutOfRange // a corner names no vector of the table
};
struct CalcResult {
    CalcStatus status = CalcStatus::WrongKind;
    std::array<float, 4> plane{}; // the plane the side holds afterwards
};
// Computes the plane of the node's side A in single precision from the vector table of the node's
// tableOwner in model, and stores it in the side asked for (side B the opposite plane). The node is
// the dialog's copy; the model is only read. Shows the refusals.
CalcResult calcPolygonNormal(const LodModel& model, NodeRecord& node, PolygonSide side, Ui& ui);
// The same on a node dialog's working copy: the plane comes from its side table of vectors, so corners
// moved in the dialog and not yet accepted count.
CalcResult calcPolygonNormal(WorkingCopy& wc, PolygonSide side, Ui& ui);
// A plane value as the dialog fields show it ("%10.6f").
std::string planeFieldText(float value);

// ---- Global normal calculation ----

struct NormalTotals {
    int updated = 0;      // polygon nodes whose plane was computed
    int drawNodes = 0;    // polygon nodes visited
    bool stopped = false; // a polygon node without a vector table ended the walk
};
// The planes of every polygon node from its owner's vectors, in double precision. Silent; the model's
// changed flag is not touched.
NormalTotals calculateModelNormals(LodModel& model);
// The same with its result box; sets changed when there was a polygon node.
NormalTotals globalNormalCalc(LodModel& model, Ui& ui);
// Asks "Global Normals Calc" first; false when the answer was No.
bool globalNormalCalcAsked(LodModel& model, Ui& ui);

// ---- Auto-shading ----

constexpr double kDefaultFilterAngle = 130.0;
// Side B of a neighbour joins a vertex normal up to this angle (radians), whatever the filter.
constexpr double kSideBLimit = 2.356;

struct ShadeTotals {
    int newNormals = 0; // entries appended to the tables
    int tables = 0;     // tables rebuilt (those that serve a polygon node)
};
// Rebuilds the shader normals of every Root, SubTree and DOF that serves a polygon node, with the
// filter angle in radians. Expects current planes. Reports the node being worked on as a percentage.
ShadeTotals autoShadeTables(LodModel& model, bool reuse, double filterRadians, Progress* progress = nullptr);
// "AutoShader Calc" (reuse off) and "AutoShader Reducer" (reuse on): the question, the filter angle
// (kept in filterAngle when accepted), the planes, the tables and the result box. False when the user
// stopped it or the angle was refused.
bool autoShade(LodModel& model, bool reuse, double& filterAngle, Ui& ui);

} // namespace ns
