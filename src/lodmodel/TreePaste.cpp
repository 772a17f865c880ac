// Paste node, replace, paste branch and paste block. Every check runs on a copy of the clipboard
// before anything changes, so a refusal leaves the tree, its tables and the clipboard as they were.
#include "lodmodel/TreeEdit.h"
#include "lodmodel/TreeEditDetail.h"

#include <algorithm>

namespace ns {

using namespace treeedit;

namespace {

// These are the titles and texts of the refusal boxes. kBrokenBlock also covers a block whose last
// entry is a Switch without states.
constexpr const char* kPasteError = "Paste Error";
constexpr const char* kBranchError = "Paste Branch Error";
constexpr const char* kBlockError = "Paste Block Error";
constexpr const char* kInvalidType = "Invalid node type.";
constexpr const char* kNoState = "The Switch has no state to paste into.";
constexpr const char* kRootInClipboard = "You can not paste a Root node.";
constexpr const char* kVectorOutside =
    "A node to paste refers to a vector that its new vector table does not hold.";
constexpr const char* kVectorOutsideLeading =
    "A node to paste refers to a vector that the Subtree or DOF to remove does not hold.";
constexpr const char* kNothingLeft = "Nothing is left to paste once the Subtree or DOF is removed.";
constexpr const char* kBrokenBlock =
    "The links of the block do not reach each of its nodes exactly once from its first node.";
constexpr const char* kLinkUnavailable = "Nodes can not be inserted at this link.";

// Where the pasted nodes go: behind a link of a node.
struct Target {
    // node is the node whose link receives the paste. continuation is the value that link held
    // before; the last pasted node takes it over, so whatever followed stays attached.
    int node = -1;
    NodeLink link;
    int continuation = -1;
    int owner = 0; // the table owner of the place the pasted nodes take
};

// The insertion link of node c, or a refusal under the title.
std::optional<Target> insertionTarget(TreeEdit& e, int c, const char* title) {
    // An out-of-range c only beeps. A stateless Switch gets its own text before insertionLink
    // could turn it down as an invalid type.
    if (c < 0 || c >= e.model.nodeCount()) {
        e.ui.beep(Beep::Default);
        return std::nullopt;
    }
    NodeRecord& n = e.model.nodes[c];
    if (n.kind() == NodeKind::Switch && n.states.empty()) {
        refuse(e.ui, kNoState, title);
        return std::nullopt;
    }
    auto link = insertionLink(n);
    if (!link) {
        refuse(e.ui, kInvalidType, title);
        return std::nullopt;
    }
    // insertionLink only names links the kind has, so linkField is not null here. The continuation
    // is read before anything changes.
    return Target{c, *link, *linkField(n, *link), ownerAtLink(e.model, c, *link)};
}

bool holdsRoot(const std::vector<NodeRecord>& nodes) {
    return std::any_of(nodes.begin(), nodes.end(),
                       [](const NodeRecord& n) { return n.kind() == NodeKind::Root; });
}

bool isSubTreeOrDof(const NodeRecord& n) {
    return n.kind() == NodeKind::SubTree || n.kind() == NodeKind::DOF;
}

// "Remove the Subtree or DOF?": Yes stores the check box into combineVectors.
std::optional<bool> askRemoveLeading(TreeEdit& e) {
    // The check box starts from combineVectors. Any answer other than Yes or No gives nothing, and
    // that ends the paste without a further message.
    CheckQuestion q{"Remove the Subtree or DOF?", "Subtree or DOF in Block", "Combine Co-position Vectors",
                    e.combineVectors};
    switch (e.ui.askRemoveSubtree(q)) {
    case CheckAnswer::Yes:
        e.combineVectors = q.checked;
        return true;
    case CheckAnswer::No:
        return false;
    default:
        return std::nullopt;
    }
}

// Owners inside a clipboard linked as a nested chain (paste branch): each node lies in the last
// container before it; -1 for the nodes that lie in the target's table owner.
std::vector<int> chainOwners(const std::vector<NodeRecord>& nodes) {
    // Only kinds are read, never links. Example: PT, SubTree, PT, PT gives -1, -1, 1, 1: the
    // SubTree itself still lies in the target's table, and the nodes after it lie in its own.
    std::vector<int> owners(nodes.size(), -1);
    int owner = -1;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        owners[k] = owner;
        if (isTableOwner(nodes[k].kind())) owner = int(k);
    }
    return owners;
}

// Owners inside a block with block-relative links, walked from its first entry; nothing when the
// links do not reach every entry exactly once. The last entry's links are left out: the paste
// replaces them with the continuation.
std::optional<std::vector<int>> blockOwners(const std::vector<NodeRecord>& nodes) {
    // Walks depth first from entry 0 with owner -1. A chPtr link keeps the node's owner; any other
    // link passes the node itself when it owns a table. The result is nothing on a second visit, a
    // link to entry 0 or outside the block, an Invalid entry, or any entry left unreached.
    // Example: a SubTree with nxPtr 1, then a PT, gives owners -1 and 0.
    const int m = int(nodes.size());
    std::vector<int> owners(nodes.size(), -1);
    std::vector<bool> seen(nodes.size(), false);
    std::vector<std::pair<int, int>> stack{{0, -1}};
    int reached = 0;
    while (!stack.empty()) {
        // Plain names rather than a structured binding: the lambda below captures them.
        const int k = stack.back().first;
        const int owner = stack.back().second;
        stack.pop_back();
        if (seen[k]) return std::nullopt;
        seen[k] = true;
        ++reached;
        owners[k] = owner;
        const NodeRecord& n = nodes[k];
        if (n.kind() == NodeKind::Invalid) return std::nullopt;
        if (k == m - 1) continue;
        int inner = isTableOwner(n.kind()) ? k : owner;
        bool bad = false;
        forEachLink(n, [&](const int& link) {
            if (link == -1) return;
            if (link <= 0 || link >= m)
                bad = true;
            else
                stack.push_back({link, &link == &n.chPtr ? owner : inner});
        });
        if (bad) return std::nullopt;
    }
    if (reached != m) return std::nullopt;
    return owners;
}

// Every entry's vertex numbers index the table it will use: its container's in the clipboard, or
// the target's for the entries at the top.
bool verticesFit(const std::vector<NodeRecord>& nodes, const std::vector<int>& owners,
                 std::size_t targetVectors) {
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        std::size_t size = owners[k] < 0 ? targetVectors : nodes[std::size_t(owners[k])].vectors.size();
        if (!verticesWithin(nodes[k], size)) return false;
    }
    return true;
}

bool leadingVerticesFit(const std::vector<NodeRecord>& nodes, const std::vector<int>& owners) {
    // Starts at 1 and checks only entries lying in entry 0, against entry 0's table, so
    // removeLeading indexes S's vectors within range.
    for (std::size_t k = 1; k < nodes.size(); ++k)
        if (owners[k] == 0 && !verticesWithin(nodes[k], nodes[0].vectors.size())) return false;
    return true;
}

// Moves the vectors that the entries lying in the leading SubTree or DOF S use into the target table
// (through a DOF's transform, reusing equal vectors when combining), then drops S and moves every link
// one entry down. The vertex numbers are known to fit S's table.
void removeLeading(std::vector<NodeRecord>& nodes, const std::vector<int>& owners, VectorTable& target,
                   bool combine) {
    const NodeRecord& s = nodes[0];
    const bool dof = s.kind() == NodeKind::DOF;
    auto place = [&](int32_t& vertex) {
        Vec3 v = s.vectors[std::size_t(vertex)];
        if (dof) {
            auto row = [&](const Vec3& r, float t) {
                // For a DOF, each new component is an axis row dotted with v plus the translation
                // component, summed in double and stored as float. Example: axisI (1, 0, 0),
                // translation.x 2 and v (3, 4, 5) give x = 5.
                return float(double(r.x) * v.x + double(r.y) * v.y + double(r.z) * v.z + double(t));
            };
            v = {row(s.axisI, s.translation.x), row(s.axisJ, s.translation.y), row(s.axisK, s.translation.z)};
        }
        // When combining, an exactly equal vector already in the target is reused, including one
        // appended earlier in this pass. Otherwise every vertex appends an entry, so two vertices
        // naming the same S vector get two entries.
        if (combine) {
            auto it = std::find(target.begin(), target.end(), v);
            if (it != target.end()) {
                vertex = int32_t(it - target.begin());
                return;
            }
        }
        target.push_back(v);
        vertex = int32_t(target.size() - 1);
    };
    for (std::size_t k = 1; k < nodes.size(); ++k) {
        if (owners[k] != 0) continue;
        NodeRecord& n = nodes[k];
        switch (n.kind()) {
        case NodeKind::PT:
        case NodeKind::CP:
            std::for_each(n.prim.vertices.begin(), n.prim.vertices.end(), place);
            break;
        case NodeKind::LP:
            std::for_each(n.prim.vertices.begin(), n.prim.vertices.end(), place);
            std::for_each(n.sideB.vertices.begin(), n.sideB.vertices.end(), place);
            break;
        case NodeKind::LitString:
            // Its light points lie in S's table just as the polygons' vertices do.
            std::for_each(n.litVertices.begin(), n.litVertices.end(), place);
            break;
        default:
            break;
        }
    }
    // Dropping S shifts every entry down one, so every set link drops by one too; a link to S
    // itself (0) becomes -1.
    nodes.erase(nodes.begin());
    for (NodeRecord& n : nodes)
        forEachLink(n, [](int& link) {
            if (link != -1) link -= 1;
        });
}

// Every pasted node is switched on and its tag reset from its kind. The records are moved, so the
// caller's vector is left holding moved-from entries.
void appendPasted(LodModel& model, std::vector<NodeRecord>& nodes) {
    for (NodeRecord& n : nodes) {
        n.nodeOn = true;
        n.tag = tagOfKind(n.kind());
        model.nodes.push_back(std::move(n));
    }
}

// The shared part of paste branch and paste block after the target is known: the question about a
// leading SubTree or DOF and its removal into a copy of the target table.
struct Prepared {
    // nodes is the clipboard copy being rewritten, and owners gives one owner per entry, with -1
    // for the target's table. target is a copy of the owner's table with S's vectors merged in; it
    // reaches the model only when removed says S was taken out.
    std::vector<NodeRecord> nodes;
    std::vector<int> owners;
    bool removed = false;
    VectorTable target;
};

} // namespace

// The clipboard must hold exactly one node; any other count beeps. Switch, Root and Invalid nodes
// are refused before the target is looked up, and the node's vertices must fit the table at the
// target place.
int pasteNode(TreeEdit& e, int c) {
    if (e.clipboard.count() != 1) {
        e.ui.beep(Beep::Default);
        return kEditNothing;
    }
    const NodeRecord& clip = e.clipboard.nodes[0];
    if (clip.kind() == NodeKind::Switch) {
        refuse(e.ui, "You can not paste a Switch.  Insert one using the AddNode '+' button.", kPasteError,
               Icon::Warning);
        return kEditNothing;
    }
    if (clip.kind() == NodeKind::Root) {
        refuse(e.ui, kRootInClipboard, kPasteError, Icon::Warning);
        return kEditNothing;
    }
    if (clip.kind() == NodeKind::Invalid) {
        refuse(e.ui, kInvalidType, kPasteError);
        return kEditNothing;
    }
    auto t = insertionTarget(e, c, kPasteError);
    if (!t) return kEditNothing;
    if (!verticesWithin(clip, vectorCount(e.model, t->owner))) {
        refuse(e.ui, kVectorOutside, kPasteError);
        return kEditNothing;
    }
    // The node is appended, so its number is the current node count.
    const int n = e.model.nodeCount();
    NodeRecord node = std::move(e.clipboard.nodes[0]);
    *linkField(e.model.nodes[c], t->link) = n;
    // The node is spliced into the link. A container takes what followed as its contents (nxPtr)
    // and keeps no chPtr branch; a Split takes it as its back branch; any other kind takes it as
    // its chPtr. Example: in a table of 10 nodes, leaf 3 has chPtr 7; the new node 10 gets chPtr 7
    // and node 3's chPtr becomes 10.
    switch (node.kind()) {
    case NodeKind::SubTree:
    case NodeKind::DOF:
    case NodeKind::Special:
        node.chPtr = -1;
        node.nxPtr = t->continuation;
        break;
    case NodeKind::Split:
        node.chPtr = node.frontPtr = -1;
        node.backPtr = t->continuation;
        break;
    default:
        node.chPtr = t->continuation;
        break;
    }
    std::vector<NodeRecord> one;
    one.push_back(std::move(node));
    appendPasted(e.model, one);
    finishEdit(e);
    resetClipboardDisplay(e);
    return kEditDone;
}

// Replaces node c's content but keeps its place. vft must match, so the kind stays the same. The
// old links (chPtr, plus nxPtr, states, or front and back by kind) are copied onto the new node,
// so the tree's shape is unchanged.
int replaceNode(TreeEdit& e, int c) {
    if (e.clipboard.empty() || c < 0 || c >= e.model.nodeCount()) {
        e.ui.beep(Beep::Default);
        return kEditNothing;
    }
    if (e.clipboard.count() != 1) {
        refuse(e.ui, "Replace needs exactly one node in the Clipboard.", kPasteError, Icon::Warning);
        return kEditNothing;
    }
    NodeRecord& old = e.model.nodes[c];
    NodeRecord node = e.clipboard.nodes[0];
    if (node.vft != old.vft) {
        refuse(e.ui, "You can only paste the same type of node.", kPasteError);
        return kEditNothing;
    }
    NodeKind k = old.kind();
    if (k == NodeKind::Root) {
        refuse(e.ui, "You can not paste over the Root node.", kPasteError, Icon::Information);
        return kEditNothing;
    }
    node.chPtr = old.chPtr;
    if (isTableOwner(k)) {
        node.nxPtr = old.nxPtr;
    } else if (k == NodeKind::Switch) {
        // A Switch keeps its old states, so both nodes must have the same number of them.
        if (node.states.size() != old.states.size()) {
            refuse(e.ui, "Number of Switch States does not match.", kPasteError);
            return kEditNothing;
        }
        node.states = old.states;
    } else if (k == NodeKind::Split) {
        node.frontPtr = old.frontPtr;
        node.backPtr = old.backPtr;
    } else if (!isLeaf(k)) {
        refuse(e.ui, kInvalidType, kPasteError);
        return kEditNothing;
    }
    // The vertices are checked against the table the old node indexes, the one of its tableOwner.
    if (!verticesWithin(node, vectorCount(e.model, old.tableOwner))) {
        refuse(e.ui, kVectorOutside, kPasteError);
        return kEditNothing;
    }
    node.nodeOn = true;
    old = std::move(node);
    finishEdit(e);
    resetClipboardDisplay(e);
    return kEditDone;
}

namespace {

// Asks about and removes a leading SubTree or DOF into a copy of the owner's table. owners are those of
// the clipboard as linked; after a removal they are recomputed by recompute.
template <class Recompute>
bool prepare(TreeEdit& e, Prepared& p, bool ask, const VectorTable& ownerTable, const char* title,
             Recompute recompute) {
    // A Root anywhere in the clipboard is refused. A leading SubTree or DOF is removed on Yes or
    // when the caller does not ask; cancelling the question ends the paste with no message.
    if (holdsRoot(p.nodes)) {
        refuse(e.ui, kRootInClipboard, title);
        return false;
    }
    bool remove = false;
    if (isSubTreeOrDof(p.nodes[0])) {
        if (ask) {
            auto answer = askRemoveLeading(e);
            if (!answer) return false;
            remove = *answer;
        } else {
            remove = true;
        }
    }
    // Owners are found before removal, because removal needs to know which entries lie in entry 0.
    // They are found again after it, because every index has moved down one.
    auto owners = recompute(p.nodes);
    if (!owners) {
        refuse(e.ui, kBrokenBlock, title);
        return false;
    }
    p.owners = std::move(*owners);
    // Removal works on a copy of the owner's table, so a refusal from here on leaves the model's
    // table untouched.
    p.target = ownerTable;
    if (!remove) return true;
    // A lone SubTree or DOF would leave nothing to paste once removed.
    if (p.nodes.size() == 1) {
        refuse(e.ui, kNothingLeft, title);
        return false;
    }
    if (!leadingVerticesFit(p.nodes, p.owners)) {
        refuse(e.ui, kVectorOutsideLeading, title);
        return false;
    }
    removeLeading(p.nodes, p.owners, p.target, e.combineVectors);
    p.removed = true;
    owners = recompute(p.nodes);
    if (!owners) {
        refuse(e.ui, kBrokenBlock, title);
        return false;
    }
    p.owners = std::move(*owners);
    return true;
}

} // namespace

int pasteBranch(TreeEdit& e, int c) {
    if (e.clipboard.empty()) {
        e.ui.beep(Beep::Default);
        return kEditNothing;
    }
    auto t = insertionTarget(e, c, kBranchError);
    if (!t) return kEditNothing;
    Prepared p;
    p.nodes = e.clipboard.nodes;
    auto chain = [](const std::vector<NodeRecord>& nodes) { return std::optional(chainOwners(nodes)); };
    if (!prepare(e, p, true, e.model.nodes[t->owner].vectors, kBranchError, chain)) return kEditNothing;

    for (const NodeRecord& n : p.nodes) {
        NodeKind k = n.kind();
        const char* why = nullptr;
        // Each entry may carry the chain through one link only: a container or Split may have no
        // chPtr branch, and a Switch may have no chPtr and exactly one state. These checks run on
        // the entries left after any removal.
        if (isTableOwner(k) && n.chPtr != -1)
            why = "Unable to paste a SubTree, DOF or Special Node with a chPtr branch.";
        else if (k == NodeKind::Switch && (n.chPtr != -1 || n.states.size() != 1))
            why = "Unable to paste a Switch Node with multiple branches.";
        else if (k == NodeKind::Split && n.chPtr != -1)
            why = "Unable to paste a Split Node with a chPtr branch.";
        else if (k == NodeKind::Invalid)
            why = kInvalidType;
        if (why) {
            refuse(e.ui, why, kBranchError);
            return kEditNothing;
        }
    }
    if (!verticesFit(p.nodes, p.owners, p.target.size())) {
        refuse(e.ui, kVectorOutside, kBranchError);
        return kEditNothing;
    }

    const int base = e.model.nodeCount();
    const int m = int(p.nodes.size());
    int continuation = t->continuation;
    // Each entry's chaining link names the next entry, node base + k + 1, and the last one's names
    // the continuation. A Split instead takes the continuation as its back branch and carries the
    // chain on its front one; continuation then becomes -1, so what followed is attached once.
    // Example: continuation 7, base 20, and PT, Split, PT give 20 chPtr 21; 21 backPtr 7, frontPtr
    // 22; 22 chPtr -1.
    for (int k = 0; k < m; ++k) {
        NodeRecord& n = p.nodes[std::size_t(k)];
        const bool last = k == m - 1;
        const int next = base + k + 1;
        switch (n.kind()) {
        case NodeKind::SubTree:
        case NodeKind::DOF:
        case NodeKind::Special:
            n.nxPtr = last ? continuation : next;
            break;
        case NodeKind::Switch:
            n.states[0] = last ? continuation : next;
            break;
        case NodeKind::Split:
            n.backPtr = continuation;
            n.frontPtr = last ? -1 : next;
            continuation = -1;
            break;
        default:
            n.chPtr = last ? continuation : next;
            break;
        }
    }
    // The model changes only after every check has passed. The target table is replaced only when
    // S was removed, since only then were vectors merged into it.
    if (p.removed) e.model.nodes[t->owner].vectors = std::move(p.target);
    *linkField(e.model.nodes[c], t->link) = base;
    appendPasted(e.model, p.nodes);
    finishEdit(e);
    resetClipboardDisplay(e);
    return kEditDone;
}

namespace {

// f is the node whose link receives the block. fromDialog means a node dialog holds f as the
// working copy, whose links and table are the ones being edited.
int pasteBlockAt(TreeEdit& e, int f, NodeLink link, LeadingContainer leading, bool fromDialog) {
    if (e.clipboard.empty()) {
        e.ui.beep(Beep::Default);
        return kEditNothing;
    }
    NodeRecord& holder = fromDialog ? e.workingCopy.copy : e.model.nodes[f];
    int* field = linkField(holder, link);
    // A missing field is explained as a stateless Switch, a link the dialog's node lacks, or a
    // kind with no insertion link.
    if (!field) {
        refuse(e.ui,
               holder.kind() == NodeKind::Switch && holder.states.empty() ? kNoState
               : fromDialog                                               ? kLinkUnavailable
                                                                          : kInvalidType,
               kBlockError);
        return kEditNothing;
    }
    const int continuation = *field;
    const int owner = ownerAtLink(e.model, f, link);
    // Vectors merged into the dialog's own node must land in the copy that is written back.
    const VectorTable& ownerTable =
        fromDialog && owner == f ? e.workingCopy.copy.vectors : e.model.nodes[owner].vectors;

    Prepared p;
    p.nodes = e.clipboard.nodes;
    if (!prepare(e, p, leading == LeadingContainer::Ask, ownerTable, kBlockError, blockOwners))
        return kEditNothing;
    const NodeRecord& last = p.nodes.back();
    // The last state of the last entry will hold the continuation, so a Switch without states can
    // not end the block.
    if (last.kind() == NodeKind::Switch && last.states.empty()) {
        refuse(e.ui, kBrokenBlock, kBlockError);
        return kEditNothing;
    }
    if (!verticesFit(p.nodes, p.owners, p.target.size())) {
        refuse(e.ui, kVectorOutside, kBlockError);
        return kEditNothing;
    }

    // The working copy goes back first. Written back after the merge, its vectors would overwrite
    // node f's merged table.
    if (fromDialog) writeBackWorkingCopy(e.model, e.workingCopy);
    if (p.removed) e.model.nodes[owner].vectors = std::move(p.target);
    const int base = e.model.nodeCount();
    const int m = int(p.nodes.size());
    // Every entry but the last gets base added to its set links: with base 30, block link 2
    // becomes node 32. The last entry loses all its links, and only its chaining link, chosen by
    // kind, gets the continuation; a Switch uses its last state.
    for (int k = 0; k + 1 < m; ++k)
        forEachLink(p.nodes[std::size_t(k)], [&](int& l) {
            if (l != -1) l += base;
        });
    NodeRecord& end = p.nodes.back();
    forEachLink(end, [](int& l) { l = -1; });
    switch (end.kind()) {
    case NodeKind::SubTree:
    case NodeKind::DOF:
    case NodeKind::Special:
        end.nxPtr = continuation;
        break;
    case NodeKind::Split:
        end.backPtr = continuation;
        break;
    case NodeKind::Switch:
        end.states.back() = continuation;
        break;
    default:
        end.chPtr = continuation;
        break;
    }
    *linkField(e.model.nodes[f], link) = base;
    appendPasted(e.model, p.nodes);
    finishEdit(e);
    resetClipboardDisplay(e);
    // Block mode's range starts from the current node, already clamped by finishEdit.
    e.sel.rangeStart = e.sel.current;
    return kEditDone;
}

} // namespace

// Runs the same checks as insertionTarget, then places the block behind c's insertion link on the
// model node, handling a leading container as leading says.
int pasteBlock(TreeEdit& e, int c, LeadingContainer leading) {
    if (e.clipboard.empty() || c < 0 || c >= e.model.nodeCount()) {
        e.ui.beep(Beep::Default);
        return kEditNothing;
    }
    const NodeRecord& n = e.model.nodes[c];
    if (n.kind() == NodeKind::Switch && n.states.empty()) {
        refuse(e.ui, kNoState, kBlockError);
        return kEditNothing;
    }
    auto link = insertionLink(n);
    if (!link) {
        refuse(e.ui, kInvalidType, kBlockError);
        return kEditNothing;
    }
    return pasteBlockAt(e, c, *link, leading, false);
}

int pasteBlockAtLink(TreeEdit& e, NodeLink link) {
    // Needs a held working copy whose node is still in the table. The question about a leading
    // container is always asked.
    if (!e.workingCopy.held() || e.workingCopy.node >= e.model.nodeCount()) {
        e.ui.beep(Beep::Default);
        return kEditNothing;
    }
    return pasteBlockAt(e, e.workingCopy.node, link, LeadingContainer::Ask, true);
}

} // namespace ns
