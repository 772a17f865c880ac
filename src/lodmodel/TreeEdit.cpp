/*
 * Implements the copy, select, type-change and soundness edits of a LOD's node tree, routes the
 * window's buttons to the delete and paste edits, and holds the helpers those edits share. Copies
 * pass each node through the WorkingCopy into the NodeClipboard, rewriting its links either into a
 * chain of clipboard indices or relative to a block's first node. Edits that change the table end
 * in finishEdit, which regenerates the tree, sets changed and clamps the current node.
 * contextOwners and ownerAtLink find the table owner whose vectors a place uses, and
 * verticesWithin checks a node's vertex numbers against that table.
 */
#include "lodmodel/TreeEdit.h"

#include "lodmodel/TreeEditDetail.h"
#include "platform/TextFormat.h"

#include <algorithm>

namespace ns {

using namespace treeedit;

namespace treeedit {

void showSelection(TreeEdit& e) {
    if (e.tree) e.tree->selectionShown(e.sel.selection);
}

void finishEdit(TreeEdit& e, bool keepSelection) {
    regenerateTree(e.model, e.tree);
    e.model.changed = true;
    // Keeps current inside the table. After deleting the last of 8 nodes, current 7 becomes 6.
    // With an empty model the upper bound is max(0, -1) = 0, which keeps std::clamp's low bound
    // from exceeding its high one.
    e.sel.current = std::clamp(e.sel.current, 0, std::max(0, e.model.nodeCount() - 1));
    if (!keepSelection) {
        e.sel.selection.clear();
        e.sel.anchor = -1;
    }
    showSelection(e);
}

// Called after each paste, so the pasted nodes leave the clipboard and nothing stays selected.
void resetClipboardDisplay(TreeEdit& e) {
    e.sel.selection.clear();
    e.sel.anchor = -1;
    e.clipboard.holdsBlock = false;
    e.clipboard.clear();
    showSelection(e);
}

// Walks depth first from the Root with a stack of (node, owner) pairs. A node reached through
// chPtr stands beside its parent and inherits the parent's owner. A node reached through any other
// link lies inside the parent, so it takes the parent itself when the parent owns a table.
// Example: Root 0 has nxPtr 1; SubTree 1, a table owner, has nxPtr 2 and chPtr 3. The owners are
// 0, 0, 1, 0. Each node is recorded once, and unreached nodes keep 0.
std::vector<int> contextOwners(const LodModel& model) {
    std::vector<int> owners(std::size_t(model.nodeCount()), 0);
    if (model.empty()) return owners;
    std::vector<bool> seen(owners.size(), false);
    std::vector<std::pair<int, int>> stack{{0, 0}};
    while (!stack.empty()) {
        // Plain names rather than a structured binding: the lambda below captures them.
        const int node = stack.back().first;
        const int owner = stack.back().second;
        stack.pop_back();
        if (seen[node]) continue;
        seen[node] = true;
        owners[node] = owner;
        const NodeRecord& n = model.nodes[node];
        int inner = isTableOwner(n.kind()) ? node : owner;
        forEachLink(n, [&](const int& link) {
            // Comparing addresses tells the chPtr field apart from the other links; this works
            // because forEachLink passes references to the node's own fields.
            if (isLink(model, link)) stack.push_back({link, &link == &n.chPtr ? owner : inner});
        });
    }
    return owners;
}

// There are three cases. Inserting at a table owner's nxPtr puts the nodes into its own table. A
// node owning no table keeps its owner in tableOwner. A table owner's chPtr leads to the table
// around it, which only a full contextOwners walk finds.
int ownerAtLink(const LodModel& model, int node, NodeLink link) {
    if (link.field == LinkField::Nx && isTableOwner(model.nodes[node].kind())) return node;
    if (!isTableOwner(model.nodes[node].kind())) return model.nodes[node].tableOwner;
    return contextOwners(model)[node];
}

// Returns 0 for -1, out-of-range or non-owner indices, so any node that has a vertex number then
// fails verticesWithin.
std::size_t vectorCount(const LodModel& model, int owner) {
    if (owner < 0 || owner >= model.nodeCount() || !isTableOwner(model.nodes[owner].kind())) return 0;
    return model.nodes[owner].vectors.size();
}

// Each number must lie in [0, vectors): with 4 vectors, 0 to 3 pass and 4 or -1 fail. Empty lists
// and kinds without vertex lists always pass.
bool verticesWithin(const NodeRecord& n, std::size_t vectors) {
    auto within = [&](const std::vector<int32_t>& v) {
        return std::all_of(v.begin(), v.end(), [&](int32_t x) { return x >= 0 && std::size_t(x) < vectors; });
    };
    switch (n.kind()) {
    case NodeKind::PT:
    case NodeKind::CP:
        return within(n.prim.vertices);
    case NodeKind::LP:
        return within(n.prim.vertices) && within(n.sideB.vertices);
    case NodeKind::LitString:
        return within(n.litVertices);
    default:
        return true;
    }
}

} // namespace treeedit

// The pointer goes into the node itself. A State link is checked against the states present, and
// the last return covers a field value outside the enumerators.
int* linkField(NodeRecord& n, NodeLink link) {
    NodeKind k = n.kind();
    switch (link.field) {
    case LinkField::Ch:
        return k == NodeKind::Root || k == NodeKind::Invalid ? nullptr : &n.chPtr;
    case LinkField::Nx:
        return isTableOwner(k) ? &n.nxPtr : nullptr;
    case LinkField::Front:
        return k == NodeKind::Split ? &n.frontPtr : nullptr;
    case LinkField::Back:
        return k == NodeKind::Split ? &n.backPtr : nullptr;
    case LinkField::State:
        if (k != NodeKind::Switch || link.state < 0 || std::size_t(link.state) >= n.states.size())
            return nullptr;
        return &n.states[std::size_t(link.state)];
    }
    return nullptr;
}

std::optional<NodeLink> insertionLink(const NodeRecord& n) {
    NodeKind k = n.kind();
    if (isTableOwner(k)) return NodeLink{LinkField::Nx};
    if (isLeaf(k)) return NodeLink{LinkField::Ch};
    if (k == NodeKind::Switch && !n.states.empty()) return NodeLink{LinkField::State, 0};
    if (k == NodeKind::Split) return NodeLink{LinkField::Front};
    return std::nullopt;
}

// The node moves from the working copy into the clipboard and the working copy is cleared. A
// failed copy only beeps and leaves the clipboard and the selection as they were.
void copyNode(TreeEdit& e, int c) {
    if (!makeWorkingCopy(e.model, c, e.workingCopy)) {
        e.ui.beep(Beep::Default);
        return;
    }
    e.clipboard.clear();
    e.clipboard.nodes.push_back(std::move(e.workingCopy.copy));
    e.workingCopy.clear();
    e.clipboard.holdsBlock = true;
    e.sel.anchor = c;
    e.sel.selection = {c};
    e.model.changed = true;
}

// Each copy's set links are rewritten into a chain of clipboard indices: entry k's links point at
// k + 1, and -1 stays -1. A node whose working copy fails is skipped without advancing k, so the
// chain has no gap.
void copySelection(TreeEdit& e) {
    e.clipboard.clear();
    int k = 0;
    for (int n : e.sel.selection) {
        if (!makeWorkingCopy(e.model, n, e.workingCopy)) continue;
        NodeRecord copy = std::move(e.workingCopy.copy);
        e.workingCopy.clear();
        auto next = [&](int& link) {
            if (link != -1) link = k + 1;
        };
        next(copy.chPtr);
        switch (copy.kind()) {
        case NodeKind::SubTree:
        case NodeKind::Root:
        case NodeKind::DOF:
        case NodeKind::Special:
            next(copy.nxPtr);
            break;
        case NodeKind::Switch:
            // Only the first state continues the chain; the others would name nodes of the tree.
            for (std::size_t s = 0; s < copy.states.size(); ++s)
                s == 0 ? next(copy.states[s]) : void(copy.states[s] = -1);
            break;
        case NodeKind::Split:
            copy.frontPtr = -1;
            next(copy.backPtr);
            break;
        default:
            break;
        }
        e.clipboard.nodes.push_back(std::move(copy));
        ++k;
    }
    e.clipboard.holdsBlock = !e.clipboard.empty();
}

// Finds the block's end by counting open links. open starts at 1 for node c; each node visited
// fills one, and each live link it has opens one more. The count treats the nodes that follow c in
// table order as the ones the links reach. Example: a SubTree c whose nxPtr leads to a PT without
// chPtr gives 1-1+1 = 1, then 1-1+0 = 0, so the block is c and c + 1.
bool blockSelectCopy(TreeEdit& e, int c) {
    const LodModel& m = e.model;
    int open = 1, end = -1;
    for (int i = c; i >= 0 && i < m.nodeCount(); ++i) {
        NodeKind k = m.nodes[i].kind();
        if (k == NodeKind::Root || k == NodeKind::Invalid) break;
        --open;
        forEachLink(m.nodes[i], [&](const int& link) { open += isLink(m, link) ? 1 : 0; });
        if (open < 1) {
            end = i;
            break;
        }
    }
    if (end < 0) {
        // Also when the links still open at the last node lead nowhere.
        refuse(e.ui, "Unable to determine the current block.", "Select Error", Icon::Warning);
        return false;
    }
    e.clipboard.clear();
    for (int i = c; i <= end; ++i) {
        NodeRecord copy = m.nodes[i];
        // Links become offsets from c, so the block's first node is 0 and a link to c + 2 becomes
        // 2; dead links become -1.
        forEachLink(copy, [&](int& link) { link = isLink(m, link) ? link - c : -1; });
        e.clipboard.nodes.push_back(std::move(copy));
    }
    e.clipboard.holdsBlock = true;
    e.sel.anchor = c;
    e.sel.selection.clear();
    for (int i = c; i <= end; ++i)
        e.sel.selection.push_back(i);
    showSelection(e);
    e.ui.message(
        formatText("%d Block Nodes have been copied into the Clipboard.", int(e.sel.selection.size())),
        "Block Select and Copy", Icon::Information);
    return true;
}

// Scans back from c for the run's start and forward for its end, each scan stopping at the first
// node that bounds a chain. Example: 4 is a PT without chPtr, 5 a PT with chPtr 6, 6 a PT without
// chPtr, and c = 6. Going back, 6 is passed as c itself, 5 has a successor, and 4 stops with start
// 5. Going forward, 6 stops with end 6, so 5 and 6 are selected.
bool selectBranch(const LodModel& m, TreeSelection& sel, int c, Ui& ui, TreeObserver* tree) {
    const int count = m.nodeCount();
    auto fail = [&] {
        ui.beep(Beep::Default);
        return false;
    };
    if (c < 0 || c >= count) return fail();
    auto successor = [&](int i) { return isLink(m, m.nodes[i].chPtr); };
    auto children = [&](int i) { return isLink(m, m.nodes[i].nxPtr); };

    int start = -1;
    for (int i = c;; --i) {
        if (i < 0) return fail();
        const NodeRecord& n = m.nodes[i];
        NodeKind k = n.kind();
        if (isTableOwner(k) && (successor(i) || !children(i))) {
            start = i + 1;
            break;
        }
        // The leaf that ends c's own chain is where the chain stops, not where it starts.
        if (isLeaf(k) && !successor(i) && i != c) {
            start = i + 1;
            break;
        }
        if (k == NodeKind::Switch) {
            // A Switch with no successor and a single state belongs to the run itself; any other
            // Switch starts the run after it.
            start = (!successor(i) && n.states.size() == 1) ? i : i + 1;
            break;
        }
        if (k == NodeKind::Split) {
            start = i + 1;
            break;
        }
    }

    int end = -1;
    for (int i = c;; ++i) {
        if (i >= count) return fail();
        NodeKind k = m.nodes[i].kind();
        if (isTableOwner(k) && successor(i)) {
            end = i - 1;
            break;
        }
        if ((isTableOwner(k) && !children(i)) || (isLeaf(k) && !successor(i))) {
            end = i;
            break;
        }
        if (k == NodeKind::Switch || k == NodeKind::Split) {
            end = i - 1;
            break;
        }
        if (k == NodeKind::Invalid) return fail();
    }
    if (start > c || end < c || start > end) return fail();
    sel.selection.clear();
    for (int i = start; i <= end; ++i)
        sel.selection.push_back(i);
    sel.anchor = start;
    if (tree) tree->selectionShown(sel.selection);
    return true;
}

// keepSelection is true because a type change rewrites one node in place without moving numbers. A
// failed change clears the working copy, so nothing is written back.
int changeNodeType(TreeEdit& e, int n, NodeKind to) {
    if (!makeWorkingCopy(e.model, n, e.workingCopy)) return kEditNothing;
    if (!changePolygonNodeType(e.model, e.workingCopy, to)) {
        e.workingCopy.clear();
        return kEditNothing;
    }
    writeBackWorkingCopy(e.model, e.workingCopy);
    finishEdit(e, true);
    return kEditDone;
}

void copyCommand(TreeEdit& e) {
    if (e.sel.branchMode || e.sel.selection.size() > 1)
        copySelection(e);
    else
        copyNode(e, e.sel.current);
}

// Delete node's finishEdit empties the selection, so after a single delete the already clamped
// current node is selected again.
int deleteCommand(TreeEdit& e) {
    if (e.sel.branchMode || e.sel.selection.size() > 1)
        return deleteSelection(e) > 0 ? kEditDone : kEditNothing;
    int result = deleteNode(e, e.sel.current);
    if (result == kEditDone) {
        // The current node is selected again.
        e.sel.selection = {e.sel.current};
        e.sel.anchor = e.sel.current;
        showSelection(e);
    }
    return result;
}

int cutCommand(TreeEdit& e) {
    copyCommand(e);
    return deleteCommand(e);
}

int blockDeleteCommand(TreeEdit& e) {
    if (e.sel.selection.size() < 2) return kEditNothing;
    return deleteSelection(e) > 0 ? kEditDone : kEditNothing;
}

int pasteCommand(TreeEdit& e) {
    if (e.clipboard.empty()) return kEditNothing;
    if (e.sel.branchMode || e.clipboard.count() > 1) return pasteBranch(e, e.sel.current);
    return pasteNode(e, e.sel.current);
}

int replaceCommand(TreeEdit& e) {
    if (e.sel.branchMode || e.sel.selection.size() > 1) return kEditNothing;
    return replaceNode(e, e.sel.current);
}

bool plusPastesBlock(const TreeEdit& e) {
    return e.sel.branchMode && e.clipboard.holdsBlock;
}

bool wrapCommand(TreeEdit& e, NodeKind container) {
    if (wrapSelection(e, container) != kEditDone || container != NodeKind::DOF) return false;
    return e.ui.ask("Do you want to edit the DOF matrix?", "Edit DOF Matrix", Icon::Question,
                    Buttons::YesNo) == Answer::Yes;
}

// Node 0 must be the Root with no chPtr link. The walk then goes depth first from it. A node
// reached a second time fails at once, a link outside the table stops the walk, and the number
// reached must equal the table size. Links of -1 and 0 are not followed, so a link back to the
// Root is not counted as a second visit.
bool treeIsSound(const LodModel& m) {
    const int count = m.nodeCount();
    if (count == 0) return true;
    if (m.nodes[0].kind() != NodeKind::Root || isLink(m, m.nodes[0].chPtr)) return false;
    std::vector<bool> seen(std::size_t(count), false);
    std::vector<int> stack{0};
    int reached = 0;
    bool sound = true;
    while (!stack.empty() && sound) {
        int i = stack.back();
        stack.pop_back();
        if (seen[i]) return false;
        seen[i] = true;
        ++reached;
        forEachLink(m.nodes[i], [&](const int& link) {
            if (link == -1 || link == 0) return;
            if (link < 0 || link >= count)
                sound = false;
            else
                stack.push_back(link);
        });
    }
    return sound && reached == count;
}

} // namespace ns
