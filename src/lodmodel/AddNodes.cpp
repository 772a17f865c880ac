// Add nodes ("AddNodeDlg"): the dialog's checks and the nodes it builds at a link of the working copy.
#include "lodmodel/LodBuilder.h"
#include "lodmodel/TreeEdit.h"
#include "lodmodel/TreeEditDetail.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <initializer_list>

namespace ns {

using namespace treeedit;

// Returns the name the add dialog shows: SubTree is spelled "Subtree", Root and Invalid get an
// empty name, and every other kind uses kindName.
const char* addNodeKindName(NodeKind kind) {
    switch (kind) {
    case NodeKind::SubTree:
        return "Subtree";
    case NodeKind::Root:
    case NodeKind::Invalid:
        return "";
    default:
        return kindName(kind);
    }
}

namespace {

bool oneOf(int v, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), v) != values.end();
}

// Lists the pType values each polygon kind accepts. PT takes 1 and the even values 0 to 16. LP
// takes 0 to 26 except 20, 21, 23, 24 and 25. Every other kind takes 0, the odd values 1 to 17,
// and 23 and 25. For example, pType 2 fits PT and LP but not CP.
bool polygonTypeFits(NodeKind kind, int pType) {
    switch (kind) {
    case NodeKind::PT:
        return oneOf(pType, {0, 1, 2, 4, 6, 8, 10, 12, 14, 16});
    case NodeKind::LP:
        return pType >= 0 && pType <= 26 && !oneOf(pType, {20, 21, 23, 24, 25});
    default:
        return oneOf(pType, {0, 1, 3, 5, 7, 9, 11, 13, 15, 17, 23, 25});
    }
}

const char* polygonTitle(NodeKind kind) {
    return kind == NodeKind::PT ? "PT Error" : kind == NodeKind::LP ? "LP Error" : "CP Error";
}

} // namespace

// The quantity is checked first and then the kind's rules in order. The first failing rule shows
// its message and returns false, so only one error is reported; a DOF with nVects 0 and quantity 3
// reports just the vector count.
bool validateAddNodes(const AddNodesRequest& r, Ui& ui) {
    // Each check: the failing condition, its message and title.
    struct Rule {
        bool fails;
        const char* text;
        const char* title;
    };
    auto first = [&](std::initializer_list<Rule> rules) {
        for (const Rule& rule : rules)
            if (rule.fails) {
                ui.message(rule.text, rule.title, Icon::Error);
                return false;
            }
        return true;
    };
    auto outside = [](int v, int low, int high) { return v < low || v > high; };
    // Kinds that take a single node refuse any quantity other than 1 through this flag.
    const bool several = r.quantity != 1;
    if (!first({{outside(r.quantity, 1, 50), "Quantity variable is out of range (1-50).", "Quantity Error"}}))
        return false;
    switch (r.kind) {
    case NodeKind::SubTree:
        return first({{outside(r.nVects, 1, 10000), "Invalid Vector count entered.", "SubTree Error"},
                      {outside(r.nNorms, 1, 10000), "Invalid Normal count entered.", "SubTree Error"},
                      {several, "You can only add a single SubTree node at a time.", "Quantity Error"}});
    case NodeKind::Slot:
        // Slot has no single-node rule, so any quantity from 1 to 50 passes.
        return first({{outside(r.slot, 0, 30), "Slot number is out of range (0-30).", "Slot Error"}});
    case NodeKind::DOF:
        return first({{outside(r.nVects, 1, 10000), "Invalid Vector count entered.", "DOF Error"},
                      {outside(r.nNorms, 1, 10000), "Invalid Normal count entered.", "DOF Error"},
                      {outside(r.slot, 0, 25), "DOF number is out of range (0-25).", "DOF Error"},
                      {several, "You can only add a single DOF node at a time.", "Quantity Error"}});
    case NodeKind::Switch:
        return first({{outside(r.slot, 0, 20), "Switch number is out of range (0-20).", "Switch Error"},
                      {several, "You can only add a single Switch node at a time.", "Quantity Error"}});
    case NodeKind::Split:
        return first({{several, "You can only add a single Split node at a time.", "Quantity Error"}});
    case NodeKind::PT:
    case NodeKind::LP:
    case NodeKind::CP: {
        const char* badType = r.kind == NodeKind::PT   ? "Invalid pType value for the PT node type."
                              : r.kind == NodeKind::LP ? "Invalid pType value for the LP node type."
                                                       : "Invalid pType value for the CP node type.";
        // A polygon needs at least one vertex, and as many as a LitString may have at most.
        return first({{!polygonTypeFits(r.kind, r.pType), badType, "pType Error"},
                      {outside(r.nVerts, 1, 100), "Invalid nVerts count entered.", polygonTitle(r.kind)}});
    }
    // A Special node takes vectors but no normals, and its pType must be 1 or 2.
    case NodeKind::Special:
        return first({{outside(r.nVects, 1, 10000), "Invalid Vector count entered.", "Special Error"},
                      {r.nNorms != 0, "Normals should be set to zero.", "Special Error"},
                      {r.pType != 1 && r.pType != 2, "pType should be set to 1 or 2 only.", "Special Error"},
                      {several, "You can only add a single Special node at a time.", "Quantity Error"}});
    case NodeKind::LitString:
        return first({{outside(r.nVerts, 1, 100), "Invalid nVerts count entered.", "LitString Error"},
                      {r.pType != 0, "pType should be set to 0 only.", "LitString Error"}});
    // Root, Invalid and any kind not listed above are always refused.
    default:
        return first({{true, "You can not add that type of node at this time.", "Function not Available"}});
    }
}

namespace {

// Builds one fresh record per call, with tables sized from the request's counts; the plane of nx,
// ny, nz and scale is used by Split and by polygons whose pType is 2 or more.
NodeRecord buildNode(const AddNodesRequest& r) {
    const std::array<float, 4> plane{r.nx, r.ny, r.nz, r.scale};
    switch (r.kind) {
    case NodeKind::SubTree:
        return makeSubTree(VectorTable(std::size_t(r.nVects)), NormalTable(std::size_t(r.nNorms)));
    case NodeKind::DOF:
        return makeDof(r.slot, VectorTable(std::size_t(r.nVects)), NormalTable(std::size_t(r.nNorms)),
                       r.position);
    case NodeKind::Slot:
        return makeSlot(r.slot, r.position);
    case NodeKind::Switch:
        return makeSwitch(r.slot, 1);
    case NodeKind::Split:
        return makeSplit(plane);
    case NodeKind::Special:
        return makeSpecial(r.pType, VectorTable(std::size_t(r.nVects)));
    case NodeKind::LitString: {
        // The LitString starts with nVerts zero vertex references, and the request's pType becomes
        // its string type.
        NodeRecord n = makeLitString(std::vector<int32_t>(std::size_t(r.nVerts), 0));
        n.litNormal = {r.nx, r.ny, r.nz};
        n.scale = r.scale;
        n.stringType = r.pType;
        return n;
    }
    default: {
        Primitive prim;
        int64_t length = 0;
        createPrimitiveTables(prim, r.pType, r.nVerts, length);
        // Only pType 2 and above get the plane.
        if (r.pType >= 2) prim.plane = plane;
        if (r.kind == NodeKind::LP) return makeLp(prim, prim);
        return makePrimitiveNode(r.kind, std::move(prim));
    }
    }
}

} // namespace

// Needs a held working copy whose node is still inside the model, or it beeps. The chosen link
// field in the working copy is repointed to the first new index and the copy is written back. The
// new nodes are then appended after every existing node, and the link's old target becomes their
// continuation.
int addNodes(TreeEdit& e, NodeLink link, const AddNodesRequest& r) {
    if (!e.workingCopy.held() || e.workingCopy.node >= e.model.nodeCount()) {
        e.ui.beep(Beep::Default);
        return kEditNothing;
    }
    if (!validateAddNodes(r, e.ui)) return kEditNothing;
    int* field = linkField(e.workingCopy.copy, link);
    if (!field) {
        refuse(e.ui, "Nodes can not be added at this link.", "Function not Available");
        return kEditNothing;
    }
    const int continuation = *field;
    const int base = e.model.nodeCount();
    *field = base;
    writeBackWorkingCopy(e.model, e.workingCopy);
    // Leaf kinds are chained through chPtr. With a link that held 7, a model of 40 nodes and
    // quantity 3, the field becomes 40 and the chain runs 40 → 41 → 42 → 7.
    const bool repeats = isLeaf(r.kind);
    for (int k = 0; k < r.quantity; ++k) {
        NodeRecord n = buildNode(r);
        const bool last = k == r.quantity - 1;
        if (repeats) {
            n.chPtr = last ? continuation : base + k + 1;
        } else {
            // Non-leaf nodes get no child; the old target goes to states[0] for a Switch, to
            // backPtr for a Split, and to nxPtr otherwise.
            n.chPtr = -1;
            if (r.kind == NodeKind::Switch)
                n.states[0] = continuation;
            else if (r.kind == NodeKind::Split)
                n.backPtr = continuation;
            else
                n.nxPtr = continuation;
        }
        e.model.nodes.push_back(std::move(n));
    }
    e.model.changed = true;
    e.ui.message(formatText("%d node(s) added successfully.", r.quantity), "Node(s) added",
                 Icon::Information);
    // finishEdit runs only after the nodes are in the model and marked changed.
    finishEdit(e);
    return kEditDone;
}

} // namespace ns
