#pragma once
// Undo and redo of the LOD editing window: snapshots of the model taken after each change. A snapshot
// shares every node that equals the node at the same place in the snapshot before it, so a step that
// touches a few nodes costs little more than a pointer per node.
#include "lodmodel/LodModel.h"

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace ns {

constexpr std::size_t kHistorySteps = 100;
// Bytes kept for undo and redo: 100 steps that renumber a 10 000-node model (about 7 MB each) fit.
constexpr std::size_t kHistoryBudget = std::size_t(1) << 30;

struct ModelSnapshot {
    std::vector<std::shared_ptr<const NodeRecord>> nodes;
    std::array<int, kSwitchNumbers> switchStates{};
    float viewExtent = 0;
    std::size_t bytes = 0; // what the snapshot added to memory when it was taken
};

// Every field of two nodes equal (float fields compared as values).
bool sameNode(const NodeRecord& a, const NodeRecord& b);
// Bytes one node occupies with its tables (an estimate that counts every owned element).
std::size_t nodeBytes(const NodeRecord& node);

class EditHistory {
  public:
    explicit EditHistory(std::size_t steps = kHistorySteps, std::size_t budget = kHistoryBudget)
        : steps_(steps), budget_(budget) {}

    // Forgets every step; the model as it is now is the base (another model was loaded).
    void reset(const LodModel& model);
    // Records the model as a step when it differs from the last state; true when it did.
    bool commit(const LodModel& model);
    // Puts the model back one step (or forward again); the model is marked changed.
    bool undo(LodModel& model);
    bool redo(LodModel& model);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    std::size_t undoSteps() const { return undo_.size(); }
    std::size_t redoSteps() const { return redo_.size(); }
    // Bytes held by every kept state, the current one included.
    std::size_t bytes() const { return bytes_; }

  private:
    ModelSnapshot snapshotOf(const LodModel& model) const;
    static void restore(const ModelSnapshot& s, LodModel& model);
    void trim();
    std::size_t release(ModelSnapshot& s);

    std::size_t steps_, budget_;
    ModelSnapshot current_;
    std::deque<ModelSnapshot> undo_, redo_;
    std::size_t bytes_ = 0;
    bool based_ = false;
};

} // namespace ns
