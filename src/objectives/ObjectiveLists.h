#pragma once
// The editor's operations on the three lists (features, point headers, points of the selected header):
// move, copy, cut, delete, paste, replace, add; the first/last marks and the list lines.
#include "database/ObjectDatabase.h"
#include "platform/Ui.h"
#include "session/ObjectiveState.h"

#include <functional>
#include <optional>
#include <string>

namespace ns {

constexpr std::size_t kFeatureClipboardLimit = 512;
constexpr std::size_t kHeaderClipboardLimit = 256;
constexpr std::size_t kPointClipboardLimit = 256;

extern const char* const
    kFeatureLimitText; // "Features limited reached. Only 255 Features (FED) per Objective."
extern const char* const kFeatureLimitTitle; // "Feature Limit Reached"
extern const char* const kPointLimitText;
extern const char* const kPointLimitTitle;

// Every operation works on the active list, beeps and changes nothing without a valid selection, and
// on a change selects the affected item and sets the objective's changed flag. True when it changed.
bool moveItem(ObjectiveState& s, ObjectiveLists& l, bool up, Ui& ui);
bool copyItem(ObjectiveState& s, ObjectiveLists& l, Ui& ui);
bool cutItem(ObjectiveState& s, ObjectiveLists& l, Ui& ui);
bool deleteItem(ObjectiveState& s, ObjectiveLists& l, Ui& ui);
bool pasteItems(ObjectiveState& s, ObjectiveLists& l, Ui& ui);
// Paste with the insertion point given: after item `after`, -1 at the start.
bool pasteItemsAfter(ObjectiveState& s, ObjectiveLists& l, int after, Ui& ui);
bool replaceItem(ObjectiveState& s, ObjectiveLists& l, Ui& ui);
// "Add": a feature asks chooseClass for a class number (nothing: Cancel) and reads its records and model.
bool addItem(const ObjectDatabase& db, ObjectiveState& s, ObjectiveLists& l, Ui& ui,
             const std::function<std::optional<int>()>& chooseClass);
// "Add" of a header or point with the insertion point given (-1: at the start).
bool addAfter(ObjectiveState& s, ObjectiveLists& l, int after, Ui& ui);
// Empties the active list's clipboard.
void clearClipboard(ObjectiveLists& l);
std::size_t clipboardCount(const ObjectiveLists& l);

// First point + 256, last + 512 (a single point both); the low 8 bits kept.
void setPointMarks(PointHeader& h);

// List lines.
std::string featureLine(const ObjectiveState& s, int k);
std::string headerLine(const ObjectiveState& s, int h);
std::string pointLine(const PointHeader& h, int p);

} // namespace ns
