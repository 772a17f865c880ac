#pragma once
// Tree regeneration: renumbers the nodes in reading order after a structural change, recomputes labels
// and table owners, and tells an observer (the LOD editing window's tree) what to show.
#include "lodmodel/LodModel.h"

#include <string>
#include <vector>

namespace ns {

class TreeObserver {
  public:
    virtual ~TreeObserver() = default;
    virtual void treeCleared() {}
    // Nodes arrive in reading order; treeParent is the item the node is nested under (its container,
    // Switch or Split; -1 for the Root). Siblings share their first node's tree parent.
    virtual void nodeAdded(int index, int treeParent, const std::string& label) {
        (void)index, (void)treeParent, (void)label;
    }
    virtual void treeFilled(int nodeCount) { (void)nodeCount; }
    // The nodes a tree edit shows selected (ascending), after the tree was filled or before a question.
    virtual void selectionShown(const std::vector<int>& nodes) { (void)nodes; }
};

// What the reading-order walk knows at a node: the table owners above it (node indices), the DOF and
// switch numbers it lies in, its state index and the node it is nested under.
struct TreeContext {
    int tableOwner = 0;
    int normalOwner = 0;
    int dof = kNoEnclosing;
    int switchNumber = kNoEnclosing;
    int state = 0;
    int treeParent = -1;

    // The context the node at index gives its children; siblings keep this one, a state sets its index.
    TreeContext enclosedBy(const NodeRecord& n, int index) const;
};

// Sets the owners, the remembered state count of a Switch and the label of the node numbered index in
// reading order, whose context (owners already in that numbering) is c. The walk must reach a Switch
// before its states, as reading order does.
void placeNode(LodModel& model, NodeRecord& n, int index, const TreeContext& c);

// Walks from node 0 in reading order, renumbers, recomputes labels, owners and the per-switch-number
// state counts, translates every link and drops nodes the walk did not reach. Links that name no node
// or the Root are cleared. Returns the number of nodes dropped.
int regenerateTree(LodModel& model, TreeObserver* observer = nullptr);

// "%d.%s" with the "-d" and "-s" suffixes of the walk context.
std::string nodeLabel(const LodModel& model, int index, NodeKind kind, int dofNumber, int switchNumber,
                      int stateIndex);

} // namespace ns
