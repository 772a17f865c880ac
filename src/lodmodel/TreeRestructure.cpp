// Break branch (a new Split in front of a group of a chain) and wrap selection (a new DOF or SubTree
// around a run of polygon nodes with a vector table of its own).
#include "lodmodel/LodBuilder.h"
#include "lodmodel/TreeEdit.h"
#include "lodmodel/TreeEditDetail.h"
#include "platform/TextFormat.h"

#include <algorithm>

namespace ns {

using namespace treeedit;

namespace {

// Shown for every refusal in breakBranch: when the node is no leaf, when no group start is found,
// when no earlier node links to the group, or when the Split would cut nodes off.
constexpr const char* kBreakText = "Unable to break the current branch at this node.";
constexpr const char* kBreakTitle = "Break Branch Error";
constexpr const char* kFunctionError = "Function Error!";

// The first node before s whose link names s, and which of its links that is.
std::optional<std::pair<int, NodeLink>> linkTo(LodModel& m, int s) {
    // Only nodes numbered below s are searched. For each node the fields are tried in this order:
    // Ch, then Nx (table owners only), then the Switch states, then Split front, then back. So
    // when one node names s twice, the earlier field wins.
    for (int j = 0; j < s; ++j) {
        NodeRecord& n = m.nodes[j];
        if (n.chPtr == s) return std::pair{j, NodeLink{LinkField::Ch}};
        if (isTableOwner(n.kind()) && n.nxPtr == s) return std::pair{j, NodeLink{LinkField::Nx}};
        if (n.kind() == NodeKind::Switch)
            for (std::size_t k = 0; k < n.states.size(); ++k)
                if (n.states[k] == s) return std::pair{j, NodeLink{LinkField::State, int(k)}};
        if (n.kind() == NodeKind::Split && n.frontPtr == s) return std::pair{j, NodeLink{LinkField::Front}};
        if (n.kind() == NodeKind::Split && n.backPtr == s) return std::pair{j, NodeLink{LinkField::Back}};
    }
    return std::nullopt;
}

} // namespace

// Walks back from leaf c to the node that ends its group; the group is every node from the one
// after it up to c. Example: if node 5 is a Split and leaves 6 and 7 each link on by chPtr, then c
// = 8 gives stop = 5 and s = 6, and the question names 3 nodes.
int breakBranch(TreeEdit& e, int c) {
    LodModel& m = e.model;
    auto fail = [&] {
        refuse(e.ui, kBreakText, kBreakTitle);
        return kEditNothing;
    };
    // c must be a leaf inside the model, or nothing is asked.
    if (c < 0 || c >= m.nodeCount() || !isLeaf(m.nodes[c].kind())) return fail();
    int stop = -1;
    // A group ends at the Root, at a Split, at a table owner with neither a ch nor an nx link, at
    // a leaf with no ch link, or at a Switch with no ch link whose first state is missing. Running
    // past node 0 without finding one refuses.
    for (int i = c - 1; stop < 0; --i) {
        if (i < 0) return fail();
        const NodeRecord& n = m.nodes[i];
        const NodeKind k = n.kind();
        const bool successor = isLink(m, n.chPtr);
        if (k == NodeKind::Root || k == NodeKind::Split ||
            (isTableOwner(k) && !successor && !isLink(m, n.nxPtr)) || (isLeaf(k) && !successor) ||
            (k == NodeKind::Switch && !successor && (n.states.empty() || !isLink(m, n.states[0]))))
            stop = i;
    }
    const int s = stop + 1;
    // The selection is replaced and shown before the question, so the user sees the group being
    // asked about.
    e.sel.selection.clear();
    for (int i = s; i <= c; ++i)
        e.sel.selection.push_back(i);
    e.sel.anchor = s;
    showSelection(e);
    std::string question = formatText("Selected group contains %d node(s).\n", c - s + 1) +
                           "Do you wish to break the selected branch?";
    if (e.ui.ask(question, "Branch Break Found", Icon::Question, Buttons::YesNo) != Answer::Yes)
        return kEditNothing;

    auto parent = linkTo(m, s);
    if (!parent) return fail();
    // The Split is appended, so its number is the node count before the push.
    const int split = m.nodeCount();
    const int oldNext = m.nodes[c].chPtr;
    NodeRecord node = makeSplit();
    node.frontPtr = s;
    // The back branch carries on where c led; it is -1 when c ended its chain.
    node.backPtr = isLink(m, oldNext) ? oldNext : -1;
    *linkField(m.nodes[parent->first], parent->second) = split;
    m.nodes[c].chPtr = -1;
    m.nodes.push_back(std::move(node));
    // The three changes are undone in reverse, so the model is left as it was before the question.
    if (!treeIsSound(m)) {
        // The group was no run of one chain: the Split would cut nodes off. Put everything back.
        m.nodes.pop_back();
        m.nodes[c].chPtr = oldNext;
        *linkField(m.nodes[parent->first], parent->second) = s;
        return fail();
    }
    finishEdit(e);
    return kEditDone;
}

// Turns a run of primitive nodes that share one vector table into the children of a new DOF or
// SubTree. The new container gets a table holding only the vectors that the run uses, and the
// run's vertex numbers are rewritten to index that table.
int wrapSelection(TreeEdit& e, NodeKind kind) {
    LodModel& m = e.model;
    std::vector<int> sel = e.sel.selection;
    std::sort(sel.begin(), sel.end());
    // An empty selection, or any other kind, returns quietly with no message.
    if (sel.empty() || (kind != NodeKind::DOF && kind != NodeKind::SubTree)) return kEditNothing;
    auto fail = [&](const char* text) {
        refuse(e.ui, text, kFunctionError);
        return kEditNothing;
    };
    const int f = sel.front();
    const int n = int(sel.size());
    constexpr const char* kContiguous =
        "Invalid range selected. The selected cell range has to be contiguous.";
    // The sorted numbers must run f, f+1, ... with no gap, and a repeated number fails as well.
    // For example, {4,5,7} fails at 7 != 6, and {4,4} fails at 4 != 5.
    for (int k = 0; k < n; ++k)
        if (sel[std::size_t(k)] != f + k || f < 0 || f + k >= m.nodeCount()) return fail(kContiguous);
    // Only the selected nodes move below the container, so they must be one run of one chain.
    for (int k = 0; k + 1 < n; ++k)
        if (m.nodes[f + k].chPtr != f + k + 1) return fail(kContiguous);

    // The first node's owner is the table that every selected node must share.
    const int owner = m.nodes[f].tableOwner;
    for (int i = f; i < f + n; ++i) {
        const NodeRecord& node = m.nodes[i];
        if (!isPrimitiveNode(node.kind())) return fail("The selected branch must only contain draw nodes.");
        if (node.tableOwner != owner)
            return fail("Multiple vector tables were found within the selected range.");
        // Both sides of an LP must agree in pType, vertex count and vertex numbers. Only
        // prim.vertices feeds the new table below, and side B is remapped through that same list.
        if (node.kind() == NodeKind::LP) {
            if (node.prim.pType != node.sideB.pType)
                return fail("A LP node had different pType values for each side.");
            if (node.prim.nVert != node.sideB.nVert ||
                node.prim.vertices.size() != node.sideB.vertices.size())
                return fail("A LP node had different vertices for each side.");
            if (node.prim.vertices != node.sideB.vertices)
                return fail("A LP node had different vector references for each side.");
        }
    }
    // Every vertex number must fall inside the owner's table before it is copied from.
    const std::size_t ownerVectors = vectorCount(m, owner);
    for (int i = f; i < f + n; ++i)
        if (!verticesWithin(m.nodes[i], ownerVectors))
            return fail("A selected node refers to a vector that its vector table does not hold.");

    // Distinct vertex numbers in first-seen order; their position becomes the new number. For
    // example, vertices {7,3} and {3,9} give used {7,3,9}, so the nodes become {0,1} and {1,2},
    // and the new table holds old vectors 7, 3 and 9.
    std::vector<int32_t> used;
    for (int i = f; i < f + n; ++i)
        for (int32_t v : m.nodes[i].prim.vertices)
            if (std::find(used.begin(), used.end(), v) == used.end()) used.push_back(v);
    if (used.empty()) return fail("No vectors were found used in the selected range.");

    VectorTable vectors;
    for (int32_t v : used)
        vectors.push_back(m.nodes[owner].vectors[std::size_t(v)]);
    NodeRecord container =
        kind == NodeKind::DOF ? makeDof(0, std::move(vectors)) : makeSubTree(std::move(vectors));
    // base is where f will be appended, so the container's nx link names f in its new place.
    const int base = m.nodeCount();
    container.nxPtr = base;
    // The container inherits the run's onward link, and the last selected node now ends the chain
    // inside the container.
    NodeRecord& last = m.nodes[f + n - 1];
    container.chPtr = last.chPtr;
    last.chPtr = -1;
    // Every number is found in used, since used was built from these same vertices.
    auto remap = [&](std::vector<int32_t>& vertices) {
        for (int32_t& v : vertices)
            v = int32_t(std::find(used.begin(), used.end(), v) - used.begin());
    };
    for (int i = f; i < f + n; ++i) {
        remap(m.nodes[i].prim.vertices);
        if (m.nodes[i].kind() == NodeKind::LP) remap(m.nodes[i].sideB.vertices);
    }
    // The container takes f's place; f, the same node, moves to the end as its first child.
    NodeRecord moved = std::move(m.nodes[f]);
    // Links that named f now reach the container. Nodes f+1 onward keep their numbers, so f's ch
    // link still leads to them from its new place.
    m.nodes[f] = std::move(container);
    m.nodes.push_back(std::move(moved));
    // The current node becomes the new container.
    e.sel.current = f;
    finishEdit(e);
    return kEditDone;
}

} // namespace ns
