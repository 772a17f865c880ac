#pragma once
// Small node trees for the tree editing tests, a compact picture of a tree, and the check every tree
// edit test makes afterwards.
#include "lodmodel/TreeEdit.h"
#include "support/ScriptedUi.h"

#include <string>
#include <vector>

namespace ns::test {

// A PT named by its colour number ("p<colour>" in the picture) over the given vertex numbers.
NodeRecord leaf(int name, std::vector<int32_t> vertices = {0});
// n vectors (k, 2k, 3k) for k from 0.
VectorTable someVectors(int n);

// The tree in reading order: chains separated by spaces, a container's children in "( )", a Split's
// branches as "[front|back]", a Switch's states as "{s0|s1}". Names: R Root, S SubTree, D<n> DOF,
// Sp Special, W<n> Switch, X Split, slot<n>, L LitString, p/c/l<colour> PT/CP/LP.
std::string picture(const LodModel& model);
// Index of the PT, CP or LP named by its colour; -1 if none.
int named(const LodModel& model, int name);

// Regeneration in the edit dropped nothing (the model holds expected nodes), the tree is sound,
// regenerating again changes nothing, and the model writes and parses back identically.
void expectSound(const LodModel& model, int expectedNodes);

// Everything a tree edit works on, with a ScriptedUi and a tree that records what it was shown.
struct TreeRecorder : TreeObserver {
    int fills = 0;
    std::vector<std::string> labels;
    std::vector<int> shownSelection;
    void treeCleared() override { labels.clear(); }
    void nodeAdded(int, int, const std::string& label) override { labels.push_back(label); }
    void treeFilled(int) override { ++fills; }
    void selectionShown(const std::vector<int>& nodes) override { shownSelection = nodes; }
};

struct Editor {
    explicit Editor(LodModel m) : model(std::move(m)) {}
    LodModel model;
    NodeClipboard clipboard;
    WorkingCopy workingCopy;
    TreeSelection sel;
    bool combineVectors = true;
    ScriptedUi ui;
    TreeRecorder tree;
    TreeEdit edit{model, clipboard, workingCopy, sel, combineVectors, ui, &tree};

    void select(std::vector<int> nodes) {
        sel.selection = nodes;
        sel.anchor = nodes.empty() ? -1 : nodes.front();
    }
    // The one message shown since the last call (fails the test otherwise), then forgets the calls.
    UiCall onlyMessage();
};

} // namespace ns::test
