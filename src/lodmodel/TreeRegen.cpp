#include "lodmodel/TreeRegen.h"

#include "lodmodel/LodWalk.h"
#include <string>

namespace ns {

namespace {

struct Context {
    int tableOwner = 0;
    int normalOwner = 0;
    int dof = kNoEnclosing;
    int switchNumber = kNoEnclosing;
    int state = 0;
    int treeParent = -1;
};

struct Pending {
    int node = 0;
    Context ctx;
};

} // namespace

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
    std::vector<Context> contexts;
    order.reserve(count);
    contexts.reserve(count);
    ReadingOrderWalk<Pending> walk(Pending{0, Context{}});
    Pending p;
    while (walk.next(p)) {
        if (newIndex[p.node] >= 0) continue; // reached twice; keep the first place
        const NodeRecord& n = model.nodes[p.node];
        newIndex[p.node] = int(order.size());
        order.push_back(p.node);
        contexts.push_back(p.ctx);

        NodeKind kind = n.kind();
        // Siblings share the node's context; children get the one the node opens.
        Context child = p.ctx;
        child.treeParent = p.node;
        if (isTableOwner(kind)) child.tableOwner = child.normalOwner = p.node;
        if (kind == NodeKind::DOF) child.dof = n.dofNumber;
        if (kind == NodeKind::Switch) child.switchNumber = n.switchNumber;
        walk.follow(n, [&](int link, LinkRole role, int state, Pending& pending) {
            if (!isLink(model, link) || newIndex[link] >= 0) return false;
            pending.node = link;
            pending.ctx = role == LinkRole::Sibling ? p.ctx : child;
            if (role == LinkRole::State) pending.ctx.state = state;
            return true;
        });
    }

    auto translate = [&](int link) { return isLink(model, link) ? newIndex[link] : -1; };
    auto place = [&](NodeRecord& n, std::size_t i) {
        const Context& c = contexts[i];
        NodeKind kind = n.kind();
        int self = int(i);
        n.tableOwner = isTableOwner(kind) ? self : newIndex[c.tableOwner];
        n.normalOwner = (isTableOwner(kind) && kind != NodeKind::Special) ? self : newIndex[c.normalOwner];
        translateLinks(n, translate);
    };
    // Right after a parse the nodes are already in reading order: then nothing needs to move.
    bool inPlace = int(order.size()) == count;
    for (std::size_t i = 0; inPlace && i < order.size(); ++i)
        inPlace = order[i] == int(i);
    if (inPlace) {
        for (std::size_t i = 0; i < order.size(); ++i)
            place(model.nodes[i], i);
    } else {
        std::vector<NodeRecord> nodes;
        nodes.reserve(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            NodeRecord n = std::move(model.nodes[order[i]]);
            place(n, i);
            nodes.push_back(std::move(n));
        }
        model.nodes = std::move(nodes);
    }
    // Labels need the new numbers and the state counts of the whole walk up to each node, which the
    // walk order gives: a Switch always precedes its states.
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        NodeRecord& n = model.nodes[i];
        const Context& c = contexts[i];
        if (n.kind() == NodeKind::Switch && n.switchNumber >= 0 && n.switchNumber < kSwitchNumbers &&
            !n.states.empty() && n.states.size() <= std::size_t(kMaxRememberedStates))
            model.switchStates[n.switchNumber] = int(n.states.size());
        n.label = nodeLabel(model, int(i), n.kind(), c.dof, c.switchNumber, c.state);
    }
    int dropped = count - int(order.size());
    if (observer) {
        for (std::size_t i = 0; i < model.nodes.size(); ++i) {
            int parent = contexts[i].treeParent;
            observer->nodeAdded(int(i), parent < 0 ? -1 : newIndex[parent], model.nodes[i].label);
        }
        observer->treeFilled(model.nodeCount());
    }
    return dropped;
}

} // namespace ns
