#pragma once
// Every structural change of a LOD's node tree: copy, select, paste, replace, delete, add nodes, break
// a branch, wrap a selection. Each change ends with tree regeneration and sets the model's changed
// flag; each refusal is a message box (or a beep) and leaves the tree as it was.
#include "lodmodel/NodeClipboard.h"
#include "lodmodel/TreeRegen.h"
#include "platform/Ui.h"

#include <optional>
#include <vector>

namespace ns {

// The tree's selection as the LOD editing window keeps it.
struct TreeSelection {
    std::vector<int> selection; // node numbers, ascending
    int anchor = -1;            // the first selected node, or the node last copied; -1 none
    bool branchMode = false;    // "Br Mode": selection, copy, paste and delete work on branches
    int rangeStart = -1;        // "Block" mode: -1 off, 0 while it waits for its first node
    int current = 0;            // the current node ("Node:")
};

// Results: paste, replace, add, break and wrap give kEditDone or kEditNothing; delete node also
// kDeleteRefusedGoOn, a refusal after which a block delete may go on.
constexpr int kEditNothing = 0;
constexpr int kDeleteRefusedGoOn = 1;
constexpr int kEditDone = 10;

// What a tree edit works on; the editor builds it from its Workspace and window.
struct TreeEdit {
    LodModel& model;
    NodeClipboard& clipboard;
    WorkingCopy& workingCopy;
    TreeSelection& sel;
    bool& combineVectors; // "Combine Co-position Vectors"
    Ui& ui;
    TreeObserver* tree = nullptr; // the window's tree, refilled by every regeneration
};

// A link of a node: the insertion link of a paste, or the one a node dialog's "+" chose.
enum class LinkField { Ch, Nx, Front, Back, State };
struct NodeLink {
    LinkField field = LinkField::Ch;
    int state = 0; // LinkField::State: the switch state
    bool operator==(const NodeLink&) const = default;
};

// The link field of the node, or nullptr when its kind has no such link. The Root takes no chPtr
// branch: the image keeps nothing beside it.
int* linkField(NodeRecord& node, NodeLink link);
// The link paste node, paste branch and paste block insert behind: nxPtr of a container, chPtr of a
// leaf, the first state of a Switch, frontPtr of a Split; none for another kind or a stateless Switch.
std::optional<NodeLink> insertionLink(const NodeRecord& node);

// ---- Copy and select ----

// Copy node: the clipboard holds node c alone (with its old links); anchor c; sets changed.
void copyNode(TreeEdit& e, int c);
// Copy selection: one copy per selected node, linked as a chain.
void copySelection(TreeEdit& e);
// Block select and copy: node c and everything its links reach, with block-relative links.
bool blockSelectCopy(TreeEdit& e, int c);
// Select branch (branch mode): the run of the chain around c. Beeps when there is none.
bool selectBranch(const LodModel& model, TreeSelection& sel, int c, Ui& ui, TreeObserver* tree = nullptr);

// ---- Paste and replace ----

int pasteNode(TreeEdit& e, int c);
int replaceNode(TreeEdit& e, int c);
int pasteBranch(TreeEdit& e, int c);
// Paste block at the current node: asking about a leading SubTree or DOF, or removing it unasked.
enum class LeadingContainer { Ask, Remove };
int pasteBlock(TreeEdit& e, int c, LeadingContainer leading = LeadingContainer::Ask);
// Paste block at a link a node dialog's "+" chose on the working copy; the working copy is written
// back first.
int pasteBlockAtLink(TreeEdit& e, NodeLink link);

// ---- Delete ----

// 0 refused (a block delete stops), 1 refused (a block delete goes on), 10 deleted.
int deleteNode(TreeEdit& e, int i);
// Deletes the selected nodes from the last to the first; the number deleted.
int deleteSelection(TreeEdit& e);

// ---- Add nodes ("AddNodeDlg") ----

// The dialog's kind list, in its order.
constexpr NodeKind kAddNodeKinds[] = {NodeKind::SubTree, NodeKind::Slot,     NodeKind::DOF, NodeKind::Switch,
                                      NodeKind::Split,   NodeKind::PT,       NodeKind::LP,  NodeKind::CP,
                                      NodeKind::Special, NodeKind::LitString};
// The list's caption of a kind ("Subtree" for a SubTree).
const char* addNodeKindName(NodeKind kind);

struct AddNodesRequest {
    NodeKind kind = NodeKind::SubTree;
    int quantity = 1;
    int pType = 9;
    int nVerts = 3;
    int nVects = 1;
    int nNorms = 1;
    int slot = 0; // "Slot #": also the DOF and the switch number
    Vec3 position;
    float nx = 0, ny = 0, nz = 0, scale = 0;
};

// The dialog's checks in order; shows the first failure.
bool validateAddNodes(const AddNodesRequest& r, Ui& ui);
// Adds the nodes at the link of the working copy's node (the copy is written back first) and shows
// "%d node(s) added successfully.".
int addNodes(TreeEdit& e, NodeLink link, const AddNodesRequest& r);

// ---- Restructure ----

int breakBranch(TreeEdit& e, int c);
// Wraps the selection (one run of one chain of polygon nodes) into a new DOF or SubTree.
int wrapSelection(TreeEdit& e, NodeKind container);

// Change polygon node type of node n: working copy, change, write back, regenerate.
int changeNodeType(TreeEdit& e, int n, NodeKind to);

// ---- The window's buttons ----

// "Cpy": Copy selection in branch mode or with more than one node selected, else Copy node.
void copyCommand(TreeEdit& e);
// "Del": Delete selection in branch mode or with more than one node selected, else Delete node.
int deleteCommand(TreeEdit& e);
// "Cut": copy, then delete.
int cutCommand(TreeEdit& e);
// Tools "Block - Delete": Delete selection, only with more than one node selected.
int blockDeleteCommand(TreeEdit& e);
// "Pst": nothing with an empty clipboard; Paste branch in branch mode or with more than one node in
// the clipboard, else Paste node.
int pasteCommand(TreeEdit& e);
// "Rpl": only with branch mode off and at most one node selected.
int replaceCommand(TreeEdit& e);
// A node dialog's "+": true when it pastes the clipboard block rather than opening "AddNodeDlg".
bool plusPastesBlock(const TreeEdit& e);
// "Sel Nodes => DOF" / "Sel Nodes => Subtree", then for a DOF "Do you want to edit the DOF matrix?":
// true when the DOF editor is to open.
bool wrapCommand(TreeEdit& e, NodeKind container);

// True when every link names a node or is -1 and every node is reached exactly once from the Root.
bool treeIsSound(const LodModel& model);

} // namespace ns
