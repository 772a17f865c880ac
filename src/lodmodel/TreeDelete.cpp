// Delete node and delete selection. A deleted node's place passes to the node that follows it: its
// chPtr successor, or its only branch.
#include "lodmodel/TreeEdit.h"
#include "lodmodel/TreeEditDetail.h"

#include <algorithm>

namespace ns {

using namespace treeedit;

namespace {

constexpr const char* kDeleteError = "Delete Error";
constexpr const char* kNotNow = "You can not delete this node at this time.";

// Removes entry i: links to it pass to replacement (-1 none), links above it move down by one.
void removeEntry(LodModel& m, int i, int replacement) {
    for (NodeRecord& n : m.nodes)
        forEachLink(n, [&](int& link) {
            if (link == i) link = replacement;
        });
    m.nodes.erase(m.nodes.begin() + i);
    for (NodeRecord& n : m.nodes)
        forEachLink(n, [&](int& link) {
            if (link > i) --link;
        });
}

// Delete node without regeneration; the result as deleteNode() gives it.
int deleteEntry(TreeEdit& e, int i) {
    LodModel& m = e.model;
    if (i < 0 || i >= m.nodeCount()) {
        e.ui.beep(Beep::Default);
        return kEditNothing;
    }
    const NodeRecord& n = m.nodes[i];
    const NodeKind k = n.kind();
    const bool successor = isLink(m, n.chPtr);
    auto refused = [&](const char* text, int result) {
        refuse(e.ui, text, kDeleteError);
        return result;
    };
    int replacement = successor ? n.chPtr : -1;
    if (k == NodeKind::Root) return refused("You can not delete the Root node.", kEditNothing);
    if (isTableOwner(k) && isLink(m, n.nxPtr)) {
        if (e.sel.anchor != -1 && e.sel.anchor != i) return refused(kNotNow, kEditNothing);
        // Its children would have no place: only one node can take the deleted one's.
        if (successor) return refused(kNotNow, kDeleteRefusedGoOn);
        replacement = n.nxPtr;
    } else if (k == NodeKind::Switch) {
        const bool anyBranch =
            std::any_of(n.states.begin(), n.states.end(), [&](int s) { return isLink(m, s); });
        if (anyBranch && (n.states.size() > 1 || successor)) return refused(kNotNow, kDeleteRefusedGoOn);
        if (!successor && anyBranch) replacement = n.states[0];
    } else if (k == NodeKind::Split) {
        if (isLink(m, n.frontPtr))
            return refused(
                "You can not delete this node at this time.  You must delete all nodes from the Ptr1 "
                "branch first.",
                kEditNothing);
        if (successor && isLink(m, n.backPtr))
            return refused("You can not delete all nodes from the chPtr branch first.", kDeleteRefusedGoOn);
        if (!successor && isLink(m, n.backPtr)) replacement = n.backPtr;
    }
    removeEntry(m, i, replacement);
    return kEditDone;
}

} // namespace

int deleteNode(TreeEdit& e, int i) {
    int result = deleteEntry(e, i);
    if (result == kEditDone) finishEdit(e);
    return result;
}

int deleteSelection(TreeEdit& e) {
    std::vector<int> nodes = e.sel.selection;
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    if (nodes.empty()) return 0;
    e.sel.anchor = nodes.front();
    int deleted = 0;
    // From the last: each node's successors and children, later in the table, go before it.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        int result = deleteEntry(e, *it);
        if (result == kEditDone)
            ++deleted;
        else if (result == kEditNothing)
            break;
    }
    // The node before the first one deleted; never above the Root.
    e.sel.current = std::max(0, e.sel.anchor - 1);
    e.sel.selection.clear();
    if (deleted > 0) finishEdit(e);
    e.sel.anchor = -1;
    showSelection(e);
    return deleted;
}

} // namespace ns
