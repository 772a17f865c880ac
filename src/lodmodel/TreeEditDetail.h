#pragma once
// Helpers the tree edits share; not for callers outside lodmodel/.
#include "lodmodel/TreeEdit.h"

#include <cstddef>
#include <vector>

namespace ns::treeedit {

inline void refuse(Ui& ui, const char* text, const char* title, Icon icon = Icon::Error) {
    ui.message(text, title, icon);
}

// Calls fn on every link the node's kind has.
template <class Node, class Fn> void forEachLink(Node& n, Fn fn) {
    fn(n.chPtr);
    switch (n.kind()) {
    case NodeKind::SubTree:
    case NodeKind::Root:
    case NodeKind::DOF:
    case NodeKind::Special:
        fn(n.nxPtr);
        break;
    case NodeKind::Switch:
        for (auto& s : n.states)
            fn(s);
        break;
    case NodeKind::Split:
        fn(n.frontPtr);
        fn(n.backPtr);
        break;
    default:
        break;
    }
}

inline bool isLeaf(NodeKind k) {
    return k == NodeKind::Slot || isPrimitiveNode(k) || k == NodeKind::LitString;
}

// Ends a change: regenerates (refilling the window's tree), sets changed and limits the current
// node to the last one. The selection's numbers are stale afterwards unless keepSelection says the
// numbering did not move.
void finishEdit(TreeEdit& e, bool keepSelection = false);
// After every paste: nothing selected, anchor -1, holdsBlock cleared, the clipboard empty.
void resetClipboardDisplay(TreeEdit& e);
void showSelection(TreeEdit& e);

// For every node, the table owner of the place it stands at (for a container the one around it).
std::vector<int> contextOwners(const LodModel& model);
// The table owner of nodes inserted at the node's link.
int ownerAtLink(const LodModel& model, int node, NodeLink link);
// Entries of the owner's vector table; 0 when the index names no table owner.
std::size_t vectorCount(const LodModel& model, int owner);
// The vertex numbers of a PT, LP, CP (both sides) or LitString all index a table of this size.
bool verticesWithin(const NodeRecord& n, std::size_t vectors);

} // namespace ns::treeedit
