/*
 * Implements the editor's list commands on an objective's features, its point headers and the
 * selected header's points, each switching on ObjectiveLists::active and working on that list's
 * vector. Point headers name features by index through their slots, so every command that
 * reorders, removes or inserts features also rewrites those slots through forEachSlot, keeping
 * each slot on the same feature. Every change to a header's points ends with setPointMarks, so the
 * first and last marks and the point count follow the new order. A change sets
 * ObjectiveState::changed, a missing or invalid selection only beeps, and a size limit shows a
 * warning instead. Three per-list clipboards in ObjectiveLists feed paste and replace.
 */
#include "objectives/ObjectiveLists.h"

#include "objectives/ObjectiveData.h"
#include "objectives/ObjectiveRecords.h"
#include "platform/TextFormat.h"

#include <algorithm>

namespace ns {

const char* const kFeatureLimitText = "Features limited reached. Only 255 Features (FED) per Objective.";
const char* const kFeatureLimitTitle = "Feature Limit Reached";
// Shown when a paste or add would push the selected header past kMaxHeaderPoints points.
const char* const kPointLimitText = "Points limit reached. Only 255 Points (PD) per Point Header.";
const char* const kPointLimitTitle = "Point Limit Reached";

namespace {

using List = ObjectiveLists::List;

// Negative indices are rejected before the unsigned cast, so -1 (no selection) never becomes a
// huge index that could pass the bound.
bool valid(int index, std::size_t size) {
    return index >= 0 && std::size_t(index) < size;
}

// Beeps and reports no change; used wherever the selection or the insertion point is not valid.
bool refuse(Ui& ui) {
    ui.beep(Beep::Default);
    return false;
}

// Null when no header is selected or the selection is out of range, which leaves the Points list
// nothing to work on.
PointHeader* selectedHeader(ObjectiveState& s, ObjectiveLists& l) {
    return valid(l.header, s.headers.size()) ? &s.headers[std::size_t(l.header)] : nullptr;
}

// Header slots follow the features they name.
void forEachSlot(ObjectiveState& s, const std::function<void(uint8_t&)>& f) {
    for (PointHeader& h : s.headers)
        for (uint8_t& slot : h.phd.features)
            f(slot);
}

void changed(ObjectiveState& s) {
    s.changed = true;
}

// Swaps the selected item with its neighbour and moves the selection with it; false at either end,
// e.g. moving item 0 up or the last item down.
template <class T> bool moveIn(std::vector<T>& v, int& sel, bool up) {
    if (!valid(sel, v.size())) return false;
    int other = up ? sel - 1 : sel + 1;
    if (!valid(other, v.size())) return false;
    std::swap(v[std::size_t(sel)], v[std::size_t(other)]);
    sel = other;
    return true;
}

// The selection moves to the item before the erased one, or stays at 0: erasing 3 of 5 selects 2,
// erasing 0 selects the former item 1 now at 0, and an emptied list gets -1.
template <class T> bool eraseAt(std::vector<T>& v, int& sel) {
    if (!valid(sel, v.size())) return false;
    v.erase(v.begin() + sel);
    sel = v.empty() ? -1 : std::max(sel - 1, 0);
    return true;
}

} // namespace

// Clears the upper byte of every point's type first, so marks from an earlier order are dropped
// before the new first and last points are marked.
void setPointMarks(PointHeader& h) {
    for (PdRecord& p : h.points)
        p.type = uint16_t(p.type & 0xFF);
    if (h.points.empty()) return;
    // A single point is both front and back, so it carries both marks.
    h.points.front().type = uint16_t(h.points.front().type | kFirstPointMark);
    h.points.back().type = uint16_t(h.points.back().type | kLastPointMark);
    // The count is capped at kMaxHeaderPoints before it is narrowed to the byte field.
    h.phd.pointCount = uint8_t(std::min<std::size_t>(h.points.size(), kMaxHeaderPoints));
}

bool moveItem(ObjectiveState& s, ObjectiveLists& l, bool up, Ui& ui) {
    switch (l.active) {
    case List::Features: {
        int from = l.feature;
        if (!moveIn(s.features, l.feature, up)) return refuse(ui);
        // Header slots naming either of the two swapped features are exchanged, so each slot still
        // names the same feature: moving feature 3 up turns slots holding 3 into 2 and slots
        // holding 2 into 3.
        uint8_t a = uint8_t(from), b = uint8_t(l.feature);
        forEachSlot(s, [&](uint8_t& slot) {
            if (slot == a)
                slot = b;
            else if (slot == b)
                slot = a;
        });
        break;
    }
    case List::Headers:
        if (!moveIn(s.headers, l.header, up)) return refuse(ui);
        break;
    case List::Points: {
        PointHeader* h = selectedHeader(s, l);
        if (!h || !moveIn(h->points, l.point, up)) return refuse(ui);
        // Reordering changes which point is first and last, so the marks are redone.
        setPointMarks(*h);
        break;
    }
    }
    changed(s);
    return true;
}

bool copyItem(ObjectiveState& s, ObjectiveLists& l, Ui& ui) {
    switch (l.active) {
    case List::Features:
        if (!valid(l.feature, s.features.size())) return refuse(ui);
        // Once the clipboard reaches its limit, further items are not stored.
        if (l.featureClipboard.size() < kFeatureClipboardLimit)
            l.featureClipboard.push_back(s.features[std::size_t(l.feature)]);
        return true;
    case List::Headers:
        if (!valid(l.header, s.headers.size())) return refuse(ui);
        if (l.headerClipboard.size() < kHeaderClipboardLimit)
            l.headerClipboard.push_back(s.headers[std::size_t(l.header)]);
        return true;
    case List::Points: {
        PointHeader* h = selectedHeader(s, l);
        if (!h || !valid(l.point, h->points.size())) return refuse(ui);
        if (l.pointClipboard.size() < kPointClipboardLimit)
            l.pointClipboard.push_back(h->points[std::size_t(l.point)]);
        return true;
    }
    }
    return false;
}

bool deleteItem(ObjectiveState& s, ObjectiveLists& l, Ui& ui) {
    switch (l.active) {
    case List::Features: {
        // Slots naming the deleted feature become kEmptyFeatureSlot and slots above it drop by
        // one: deleting feature 2 empties slots holding 2, turns 5 into 4 and leaves 1 alone.
        int gone = l.feature;
        if (!eraseAt(s.features, l.feature)) return refuse(ui);
        forEachSlot(s, [&](uint8_t& slot) {
            // The empty marker is skipped first, so it is never matched or decremented as an
            // index.
            if (slot == kEmptyFeatureSlot) return;
            if (slot == gone)
                slot = kEmptyFeatureSlot;
            else if (slot > gone)
                --slot;
        });
        break;
    }
    case List::Headers:
        if (!eraseAt(s.headers, l.header)) return refuse(ui);
        // The point selection belonged to the erased header, so it is cleared.
        l.point = -1;
        break;
    case List::Points: {
        PointHeader* h = selectedHeader(s, l);
        if (!h || !eraseAt(h->points, l.point)) return refuse(ui);
        setPointMarks(*h);
        break;
    }
    }
    changed(s);
    return true;
}

bool cutItem(ObjectiveState& s, ObjectiveLists& l, Ui& ui) {
    // Delete runs only after a successful copy, so a cut with no valid selection beeps once and
    // changes nothing.
    return copyItem(s, l, ui) && deleteItem(s, l, ui);
}

bool pasteItems(ObjectiveState& s, ObjectiveLists& l, Ui& ui) {
    // The insertion point is the active list's selection; Points with no selected header give size
    // 0 and leave the refusal to pasteItemsAfter.
    int after = l.active == List::Features ? l.feature : l.active == List::Headers ? l.header : l.point;
    std::size_t size = l.active == List::Features  ? s.features.size()
                       : l.active == List::Headers ? s.headers.size()
                       : selectedHeader(s, l)      ? selectedHeader(s, l)->points.size()
                                                   : 0;
    // An empty list takes the clipboard as the whole list.
    if (size == 0)
        after = -1;
    else if (!valid(after, size))
        return refuse(ui);
    return pasteItemsAfter(s, l, after, ui);
}

bool pasteItemsAfter(ObjectiveState& s, ObjectiveLists& l, int after, Ui& ui) {
    // at is the first index the pasted items take; after = -1 pastes at the start.
    const int at = after + 1;
    switch (l.active) {
    case List::Features: {
        const std::size_t n = l.featureClipboard.size();
        if (n == 0 || at < 0 || std::size_t(at) > s.features.size()) return refuse(ui);
        // The limit is checked before anything moves, so a refused paste changes neither the slots
        // nor the list.
        if (s.features.size() + n > std::size_t(kMaxObjectiveFeatures)) {
            ui.message(kFeatureLimitText, kFeatureLimitTitle, Icon::Warning);
            return false;
        }
        // Slots at or past the insertion index shift up by the number pasted, so they keep naming
        // the same features: pasting 3 at index 2 turns slot 2 into 5 and leaves 1 alone.
        forEachSlot(s, [&](uint8_t& slot) {
            if (slot != kEmptyFeatureSlot && slot >= at) slot = uint8_t(slot + n);
        });
        s.features.insert(s.features.begin() + at, l.featureClipboard.begin(), l.featureClipboard.end());
        // The last pasted item is selected: pasting 3 at index 2 selects 4.
        l.feature = at + int(n) - 1;
        break;
    }
    case List::Headers: {
        if (l.headerClipboard.empty() || at < 0 || std::size_t(at) > s.headers.size()) return refuse(ui);
        // Headers have no count limit here; only the clipboard and the insertion index are
        // checked.
        s.headers.insert(s.headers.begin() + at, l.headerClipboard.begin(), l.headerClipboard.end());
        l.header = at + int(l.headerClipboard.size()) - 1;
        l.point = -1;
        break;
    }
    case List::Points: {
        PointHeader* h = selectedHeader(s, l);
        if (!h || l.pointClipboard.empty() || at < 0 || std::size_t(at) > h->points.size()) return refuse(ui);
        if (h->points.size() + l.pointClipboard.size() > std::size_t(kMaxHeaderPoints)) {
            ui.message(kPointLimitText, kPointLimitTitle, Icon::Warning);
            return false;
        }
        h->points.insert(h->points.begin() + at, l.pointClipboard.begin(), l.pointClipboard.end());
        l.point = at + int(l.pointClipboard.size()) - 1;
        setPointMarks(*h);
        break;
    }
    }
    changed(s);
    return true;
}

// Pastes the clipboard after the selected item and then deletes that item: with item 2 selected
// and 3 items on the clipboard, they land at 3..5, item 2 is erased, they move to 2..4 and item 4
// is selected. For features the delete also empties the slots that named the replaced feature.
bool replaceItem(ObjectiveState& s, ObjectiveLists& l, Ui& ui) {
    int selected = l.active == List::Features ? l.feature : l.active == List::Headers ? l.header : l.point;
    std::size_t size = l.active == List::Features  ? s.features.size()
                       : l.active == List::Headers ? s.headers.size()
                       : selectedHeader(s, l)      ? selectedHeader(s, l)->points.size()
                                                   : 0;
    if (!valid(selected, size)) return refuse(ui);
    if (!pasteItems(s, l, ui)) return false;
    int after = l.active == List::Features ? l.feature : l.active == List::Headers ? l.header : l.point;
    // A reference to the active list's selection, so the next lines can aim the delete at the
    // original item and then reselect.
    int& sel = l.active == List::Features ? l.feature : l.active == List::Headers ? l.header : l.point;
    sel = selected;
    // Cannot be refused: the original index was valid and the paste only inserted after it.
    deleteItem(s, l, ui);
    // The pasted items moved up by one.
    sel = after - 1;
    if (l.active == List::Headers) l.point = -1;
    return true;
}

bool addItem(const ObjectDatabase& db, ObjectiveState& s, ObjectiveLists& l, Ui& ui,
             const std::function<std::optional<int>()>& chooseClass) {
    switch (l.active) {
    case List::Features: {
        // The limit is checked before chooseClass, so a full list never asks for a class.
        if (s.features.size() >= std::size_t(kMaxObjectiveFeatures)) {
            ui.message(kFeatureLimitText, kFeatureLimitTitle, Icon::Warning);
            return false;
        }
        std::optional<int> ct = chooseClass();
        if (!ct) return false;
        FeatureEntry f;
        // The class number must fit the 16-bit ctIndex it is stored in below.
        if (*ct < 0 || *ct > 0xFFFF || !readFeatureClass(db, *ct, f, ui)) return false;
        // Classes of any other file type are refused with a warning; only FED features are added.
        if (f.fileType() != 1) {
            ui.message("Only adding Feature (FED) type objects is supported.", "Selection Error",
                       Icon::Warning);
            return false;
        }
        // The FED record starts blank; its class index and six codes come from bytes 8 to 13 of
        // the class record.
        f.fed = FedRecord{};
        f.fed.ctIndex = uint16_t(*ct);
        for (int i = 0; i < 6; ++i)
            f.fed.codes[std::size_t(i)] = f.classRecord[std::size_t(8 + i)];
        // The model is read at the LOD of the Normal parent's first LOD reference; a class without
        // one (-1) fails with the same message as a failed read.
        int lod = normalLodOf(db, f);
        if (lod < 0 || !loadFeatureModel(db, f, lod, ui)) {
            ui.message("Error loading Feature.", "Load Error", Icon::Warning);
            return false;
        }
        // A new feature is appended at the end rather than after the selection, so no header slot
        // needs shifting.
        s.features.push_back(std::move(f));
        l.feature = int(s.features.size()) - 1;
        break;
    }
    case List::Headers:
        if (!s.headers.empty() && !valid(l.header, s.headers.size())) return refuse(ui);
        // An empty list inserts at the start, otherwise a valid selection is required; addAfter
        // sets the changed flag itself, so these cases return directly.
        return addAfter(s, l, s.headers.empty() ? -1 : l.header, ui);
    case List::Points: {
        PointHeader* h = selectedHeader(s, l);
        if (!h) return refuse(ui);
        if (!h->points.empty() && !valid(l.point, h->points.size())) return refuse(ui);
        return addAfter(s, l, h->points.empty() ? -1 : l.point, ui);
    }
    }
    changed(s);
    return true;
}

bool addAfter(ObjectiveState& s, ObjectiveLists& l, int after, Ui& ui) {
    const int at = after + 1;
    if (l.active == List::Headers) {
        if (at < 0 || std::size_t(at) > s.headers.size()) return refuse(ui);
        // New headers and points are default-constructed.
        s.headers.insert(s.headers.begin() + at, PointHeader{});
        l.header = at;
        l.point = -1;
    } else if (l.active == List::Points) {
        PointHeader* h = selectedHeader(s, l);
        if (!h || at < 0 || std::size_t(at) > h->points.size()) return refuse(ui);
        // A header already at kMaxHeaderPoints gets a warning, not a beep.
        if (h->points.size() >= std::size_t(kMaxHeaderPoints)) {
            ui.message(kPointLimitText, kPointLimitTitle, Icon::Warning);
            return false;
        }
        h->points.insert(h->points.begin() + at, PdRecord{});
        l.point = at;
        setPointMarks(*h);
    } else {
        return refuse(ui);
    }
    changed(s);
    return true;
}

void clearClipboard(ObjectiveLists& l) {
    switch (l.active) {
    case List::Features:
        l.featureClipboard.clear();
        break;
    case List::Headers:
        l.headerClipboard.clear();
        break;
    case List::Points:
        l.pointClipboard.clear();
        break;
    }
}

// Returns 0 for an active value outside the three lists.
std::size_t clipboardCount(const ObjectiveLists& l) {
    switch (l.active) {
    case List::Features:
        return l.featureClipboard.size();
    case List::Headers:
        return l.headerClipboard.size();
    case List::Points:
        return l.pointClipboard.size();
    }
    return 0;
}

// Builds "k)   name", adds " - R" for the runway feature, then "-h,s " for each header slot naming
// it with slots counted from 1: feature 4 held in slot index 0 of header 2 gets "-2,1 ".
std::string featureLine(const ObjectiveState& s, int k) {
    if (!valid(k, s.features.size())) return {};
    const FeatureEntry& f = s.features[std::size_t(k)];
    std::string line = formatText("%d)   %s", k, f.name().c_str());
    if (k == s.runwayFeature()) line += " - R";
    for (std::size_t h = 0; h < s.headers.size(); ++h)
        for (int slot = 0; slot < 6; ++slot)
            if (s.headers[h].phd.features[std::size_t(slot)] == k)
                line += formatText("-%d,%d ", int(h), slot + 1);
    return line;
}

std::string headerLine(const ObjectiveState& s, int h) {
    if (!valid(h, s.headers.size())) return {};
    return formatText("%d) %s", h, listTypeName(s.headers[std::size_t(h)].phd.listType).c_str());
}

std::string pointLine(const PointHeader& h, int p) {
    if (!valid(p, h.points.size())) return {};
    // Masks off the first and last marks, so the type name comes from the low 8 bits only.
    return formatText("%d) %s", p, pointTypeName(h.points[std::size_t(p)].type & 0xFF).c_str());
}

} // namespace ns
