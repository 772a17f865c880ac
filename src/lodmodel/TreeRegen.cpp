#include "lodmodel/TreeRegen.h"

#include <cstdio>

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
    int node;
    Context ctx;
};

} // namespace

std::string nodeLabel(const LodModel& model, int index, NodeKind kind, int dofNumber, int switchNumber,
                      int stateIndex) {
    char buf[96];
    int n = std::snprintf(buf, sizeof buf, "%d.%s", index, kindName(kind));
    std::string label(buf, std::size_t(n));
    if (dofNumber != kNoEnclosing) {
        std::snprintf(buf, sizeof buf, "-d%d", dofNumber);
        label += buf;
    }
    if (switchNumber != kNoEnclosing) {
        // States count down from the last one; without a remembered count the state index is shown.
        int shown = stateIndex;
        if (switchNumber >= 0 && switchNumber < kSwitchNumbers &&
            model.switchStates[switchNumber] > stateIndex)
            shown = model.switchStates[switchNumber] - 1 - stateIndex;
        std::snprintf(buf, sizeof buf, "-s%d.%d", switchNumber, shown);
        label += buf;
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
    std::vector<Pending> stack;
    stack.push_back({0, Context{}});
    auto push = [&](int link, const Context& c) {
        if (isLink(model, link) && newIndex[link] < 0) stack.push_back({link, c});
    };

    while (!stack.empty()) {
        Pending p = stack.back();
        stack.pop_back();
        if (newIndex[p.node] >= 0) continue; // reached twice; keep the first place
        const NodeRecord& n = model.nodes[p.node];
        newIndex[p.node] = int(order.size());
        order.push_back(p.node);
        contexts.push_back(p.ctx);

        NodeKind kind = n.kind();
        // Pushed in reverse: the sibling chain is walked first, then the children in order.
        Context child = p.ctx;
        child.treeParent = p.node;
        switch (kind) {
        case NodeKind::SubTree:
        case NodeKind::Root:
        case NodeKind::DOF:
        case NodeKind::Special:
            child.tableOwner = child.normalOwner = p.node;
            if (kind == NodeKind::DOF) child.dof = n.dofNumber;
            push(n.nxPtr, child);
            break;
        case NodeKind::Split:
            push(n.backPtr, child);
            push(n.frontPtr, child);
            break;
        case NodeKind::Switch:
            child.switchNumber = n.switchNumber;
            for (int k = int(n.states.size()) - 1; k >= 0; --k) {
                child.state = k;
                push(n.states[k], child);
            }
            break;
        default:
            break;
        }
        push(n.chPtr, p.ctx);
    }

    auto translate = [&](int link) { return isLink(model, link) ? newIndex[link] : -1; };
    std::vector<NodeRecord> nodes;
    nodes.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        NodeRecord n = std::move(model.nodes[order[i]]);
        const Context& c = contexts[i];
        NodeKind kind = n.kind();
        int self = int(i);
        n.tableOwner = isTableOwner(kind) ? self : newIndex[c.tableOwner];
        n.normalOwner = (isTableOwner(kind) && kind != NodeKind::Special) ? self : newIndex[c.normalOwner];
        n.chPtr = translate(n.chPtr);
        n.nxPtr = translate(n.nxPtr);
        n.frontPtr = translate(n.frontPtr);
        n.backPtr = translate(n.backPtr);
        for (int& s : n.states)
            s = translate(s);
        nodes.push_back(std::move(n));
    }
    // Labels need the new numbers and the state counts of the whole walk up to each node, which the
    // walk order gives: a Switch always precedes its states.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        NodeRecord& n = nodes[i];
        const Context& c = contexts[i];
        if (n.kind() == NodeKind::Switch && n.switchNumber >= 0 && n.switchNumber < kSwitchNumbers &&
            !n.states.empty() && n.states.size() <= std::size_t(kMaxRememberedStates))
            model.switchStates[n.switchNumber] = int(n.states.size());
        n.label = nodeLabel(model, int(i), n.kind(), c.dof, c.switchNumber, c.state);
    }
    int dropped = count - int(nodes.size());
    model.nodes = std::move(nodes);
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
