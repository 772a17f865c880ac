#pragma once
// The one reading-order walk over a LOD tree and the one link translation. The parser walks the image by
// byte offsets, the tree regeneration the model by node indices, the writer's layout the model once more;
// all of them take a node's links from forEachLink.
#include "lodmodel/LodModel.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace ns {

// What a link is to the node that holds it.
enum class LinkRole { Sibling, Child, Front, Back, State };

// Calls fn(link, role, stateIndex) for every link the node's kind holds, in reading order: the sibling
// chain (chPtr) first, then the children in order (a table owner's nxPtr; a Split's front, then back; a
// Switch's states in order, stateIndex counting them). Links are passed as held (-1 for none).
template <class Fn> void forEachLink(const NodeRecord& n, Fn&& fn) {
    fn(n.chPtr, LinkRole::Sibling, 0);
    switch (n.kind()) {
    case NodeKind::SubTree:
    case NodeKind::Root:
    case NodeKind::DOF:
    case NodeKind::Special:
        fn(n.nxPtr, LinkRole::Child, 0);
        break;
    case NodeKind::Split:
        fn(n.frontPtr, LinkRole::Front, 0);
        fn(n.backPtr, LinkRole::Back, 0);
        break;
    case NodeKind::Switch:
        for (std::size_t k = 0; k < n.states.size(); ++k)
            fn(n.states[k], LinkRole::State, static_cast<int>(k));
        break;
    default:
        break;
    }
}

// Every link field of a node, whatever its kind (chPtr, nxPtr, frontPtr, backPtr, the states), for the
// one translation of links from one numbering to another: each becomes map(link).
template <class Map> void translateLinks(NodeRecord& n, Map&& map) {
    n.chPtr = map(n.chPtr);
    n.nxPtr = map(n.nxPtr);
    n.frontPtr = map(n.frontPtr);
    n.backPtr = map(n.backPtr);
    for (int& s : n.states)
        s = map(s);
}

// The reading-order walk: pending entries on an explicit stack, starting with the first. After a node
// is visited, follow() queues its links so that they come off in reading order: the whole sibling chain
// first, then the children in order, each child with its own sub-tree.
template <class Pending> class ReadingOrderWalk {
  public:
    explicit ReadingOrderWalk(Pending first) { stack_.push_back(std::move(first)); }

    // The next entry, or false when the walk is done.
    bool next(Pending& out) {
        if (stack_.empty()) return false;
        out = std::move(stack_.back());
        stack_.pop_back();
        return true;
    }

    // Queues the links of n: pending(link, role, stateIndex, out) fills the entry of a link and says
    // whether it is to be followed at all.
    template <class MakePending> void follow(const NodeRecord& n, MakePending&& pending) {
        const std::size_t first = stack_.size();
        forEachLink(n, [&](int link, LinkRole role, int state) {
            Pending p{};
            if (pending(link, role, state, p)) stack_.push_back(std::move(p));
        });
        // Queued in reading order; the stack gives them back last first.
        std::reverse(stack_.begin() + std::ptrdiff_t(first), stack_.end());
    }

  private:
    std::vector<Pending> stack_;
};

} // namespace ns
