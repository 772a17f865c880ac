#pragma once
// What the LOD editing window asks the wireframe pass to show, and where the pass leaves what it
// picked. The window owns one and sets it from its toggle buttons.
#include "drawing/ViewState.h"
#include "lodmodel/LodModel.h"

#include <array>
#include <vector>

namespace ns {

constexpr int kSwitchChecks = 25; // switch numbers 0..24 of the "DOFs & Switches" palette
constexpr int kDofChecks = 31;    // DOF numbers 0..30
constexpr int kNoTest = -1;       // no DOF or switch under test

template <std::size_t N> constexpr std::array<bool, N> allOn() {
    std::array<bool, N> a{};
    a.fill(true);
    return a;
}

// One vertex of a polygon under construction: the polygon it belongs to and the new vector it uses.
struct PolygonVertex {
    int polygon = 0;
    int vector = 0;
};

struct DrawOptions {
    bool fill = false;          // "Fill"
    bool vertexNumbers = false; // "Vert #"
    bool markers = false;       // "Markers"
    bool measure = false;       // the markers' measurement option ("Rng")
    bool eyeView = false;       // "Eye View": back faces and Split order
    bool dofMode = false;       // "DOF Mode": geometry in its DOF's frame
    bool showSlots = false;     // "Slot - LOD"
    bool showHdrSlots = false;  // "Slot - HDR"
    bool isolate = false;       // "Isolate"
    std::array<bool, kSwitchChecks> switchVisible = allOn<kSwitchChecks>();
    std::array<bool, kDofChecks> dofVisible = allOn<kDofChecks>();
    int testDof = kNoTest;
    float testAngle = 0; // radians
    int testSwitch = kNoTest;
    int testBranch = 0; // reset to 0 by the pass when beyond the switch's branches
    int selectedNode = -1;
    std::vector<int> isolatedNodes;

    // 0 none, 1 shadow outline, 2 adding vertices, 3 moving a vertex.
    int editMode = 0;
    std::vector<Vec3> newVectors;
    std::vector<PolygonVertex> polygonVertices;
    int currentPair = -1;
    int currentPolygon = 0;

    // Area search or, with pickVertices, vertex picking, in the drawing area's pixels; right and bottom
    // belong to the rectangle.
    IntRect pickRect;
    bool pickActive = false;
    bool pickVertices = false;

    // The marked vertex: its node, its index in the node's vector table and its model-space point.
    int markNode = -1;
    int markVertex = -1;
    Vec3 markPoint;
};

} // namespace ns
