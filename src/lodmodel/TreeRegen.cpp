#include "lodmodel/TreeRegen.h"

#include "lodmodel/LodWalk.h"
#include <string>

namespace ns {

namespace {

struct Pending {
    int node = 0;
    TreeContext ctx;
};

} // namespace

TreeContext TreeContext::enclosedBy(const NodeRecord& n, int index) const {
    TreeContext child = *this;
    child.treeParent = index;
    NodeKind kind = n.kind();
    if (isTableOwner(kind)) child.tableOwner = child.normalOwner = index;
    if (kind == NodeKind::DOF) child.dof = n.dofNumber;
    if (kind == NodeKind::Switch) child.switchNumber = n.switchNumber;
    return child;
}

void placeNode(LodModel& model, NodeRecord& n, int index, const TreeContext& c) {
    NodeKind kind = n.kind();
    n.tableOwner = isTableOwner(kind) ? index : c.tableOwner;
    n.normalOwner = (isTableOwner(kind) && kind != NodeKind::Special) ? index : c.normalOwner;
    if (kind == NodeKind::Switch && n.switchNumber >= 0 && n.switchNumber < kSwitchNumbers &&
        !n.states.empty() && n.states.size() <= std::size_t(kMaxRememberedStates))
        model.switchStates[n.switchNumber] = int(n.states.size());
    n.label = nodeLabel(model, index, kind, c.dof, c.switchNumber, c.state);
}

std::string nodeLabel(const LodModel& model, int index, NodeKind kind, int dofNumber, int switchNumber,
                      int stateIndex) {
    // Built by appending rather than formatting: every node of every parse gets one.
    std::string label = std::to_string(index);
    label += '.';
    label += kindName(kind);
    if (dofNumber != kNoEnclosing) {
        label += "-d";
        label += std::to_string(dofNumber);
    }
    if (switchNumber != kNoEnclosing) {
        // States count down from the last one; without a remembered count the state index is shown.
        int shown = stateIndex;
        if (switchNumber >= 0 && switchNumber < kSwitchNumbers &&
            model.switchStates[switchNumber] > stateIndex)
            shown = model.switchStates[switchNumber] - 1 - stateIndex;
        label += "-s";
        label += std::to_string(switchNumber);
        label += '.';
        label += std::to_string(shown);
    }
    return label;
}

int regenerateTree(LodModel& model, TreeObserver* observer) {
    const int count = model.nodeCount();
    if (observer) observer->treeCleared();
    model.switchStates.fill(0);
    if (count == 0) {
        if (observer) observer->treeFilled(0);
        return 0;
    }

    std::vector<int> newIndex(count, -1);
    std::vector<int> order;
    std::vector<TreeContext> contexts;
    order.reserve(count);
    contexts.reserve(count);
    ReadingOrderWalk<Pending> walk(Pending{0, TreeContext{}});
    Pending p;
    while (walk.next(p)) {
        if (newIndex[p.node] >= 0) continue; // reached twice; keep the first place
        const NodeRecord& n = model.nodes[p.node];
        newIndex[p.node] = int(order.size());
        order.push_back(p.node);
        contexts.push_back(p.ctx);

        // Siblings share the node's context; children get the one the node opens.
        const TreeContext child = p.ctx.enclosedBy(n, p.node);
        walk.follow(n, [&](int link, LinkRole role, int state, Pending& pending) {
            if (!isLink(model, link) || newIndex[link] >= 0) return false;
            pending.node = link;
            pending.ctx = role == LinkRole::Sibling ? p.ctx : child;
            if (role == LinkRole::State) pending.ctx.state = state;
            return true;
        });
    }

    // Contexts name nodes by their old numbers; from here on by the new ones.
    auto translate = [&](int link) { return isLink(model, link) ? newIndex[link] : -1; };
    for (TreeContext& c : contexts) {
        c.tableOwner = newIndex[c.tableOwner];
        c.normalOwner = newIndex[c.normalOwner];
        if (c.treeParent >= 0) c.treeParent = newIndex[c.treeParent];
    }
    // Right after a parse the nodes are already in reading order: then nothing needs to move.
    bool inPlace = int(order.size()) == count;
    for (std::size_t i = 0; inPlace && i < order.size(); ++i)
        inPlace = order[i] == int(i);
    if (!inPlace) {
        std::vector<NodeRecord> nodes;
        nodes.reserve(order.size());
        for (int old : order)
            nodes.push_back(std::move(model.nodes[old]));
        model.nodes = std::move(nodes);
    }
    // In the new order a Switch precedes its states, as placeNode needs.
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        translateLinks(model.nodes[i], translate);
        placeNode(model, model.nodes[i], int(i), contexts[i]);
    }
    int dropped = count - int(order.size());
    if (observer) {
        for (std::size_t i = 0; i < model.nodes.size(); ++i) {
            observer->nodeAdded(int(i), contexts[i].treeParent, model.nodes[i].label);
        }
        observer->treeFilled(model.nodeCount());
    }
    return dropped;
}

} // namespace ns
