/*
 * Edit models behind the objective editor's feature, point header and point dialogs. Each model
 * copies its record into fields when built and writes position changes straight back into the
 * state while the dialog is open. It keeps the entry position so that cancel can restore it. Ok or
 * accept copies the other fields and sets the state's changed flag. Step, increment and last
 * offsets live in the shared ObjectiveEditMemory, so they carry over from one dialog to the next.
 * A feature's parents are written into Falcon4.ct first and only then into the loaded copies of
 * its class.
 */
#include "objectives/ItemDialogs.h"

#include "database/ClassTable.h"
#include "objectives/ObjectiveData.h"
#include "objectives/ObjectiveLists.h"
#include "platform/BinaryIo.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ns {

const char* const kFeatureDialogTitle = "Feature (FED) Edit ";
const char* const kHeaderDialogTitle = "Point Header Data Details";
const char* const kPointDialogTitle = "PD Data";
const char* const kPointNotLastText = "This PD is not last in this PHD list.";
const char* const kPointNotLastTitle = "PD Not Last";

namespace {

// Radians per degree, rounded to six significant figures.
constexpr double kDegree = 0.0174533;

// Clamps instead of wrapping, so a heading of 32767 turned clockwise by 10 stays 32767.
int16_t toHeading(int heading) {
    return int16_t(std::clamp(heading, int(std::numeric_limits<int16_t>::min()),
                              int(std::numeric_limits<int16_t>::max())));
}

void step(float& x, float& y, ItemArrow a, float by) {
    switch (a) {
    case ItemArrow::Left:
        x -= by;
        break;
    case ItemArrow::Right:
        x += by;
        break;
    case ItemArrow::Down:
        y -= by;
        break;
    case ItemArrow::Up:
        y += by;
        break;
    }
}

// Offsets typed, or the click point: the new X and Y (and Z for a feature).
void offsetPosition(ObjectiveEditMemory& m, const std::array<float, 3>& typed, float& x, float& y, float* z) {
    // A pending click point sets X and Y outright; the typed offsets, Z and the remembered offsets
    // are all left alone.
    if (m.clickPoint) {
        x = (*m.clickPoint)[0];
        y = (*m.clickPoint)[1];
        return;
    }
    // Remembered so that offsetsView shows them as the defaults next time.
    m.lastOffsets = typed;
    x += typed[0];
    y += typed[1];
    // Only a feature passes z; points have no Z to move.
    if (z) *z += typed[2];
}

} // namespace

OffsetsView offsetsView(const ObjectiveEditMemory& m) {
    // Pasting moves no Z, hence the fixed "0.0"; a click at (12.345, 6.7) shows "12.35" and "
    // 6.70".
    if (m.clickPoint)
        return {"Paste X/Y",
                {formatText("%5.2f", double((*m.clickPoint)[0])),
                 formatText("%5.2f", double((*m.clickPoint)[1])), "0.0"}};
    return {"Apply Offsets",
            {formatText("%5.2f", double(m.lastOffsets[0])), formatText("%5.2f", double(m.lastOffsets[1])),
             formatText("%5.2f", double(m.lastOffsets[2]))}};
}

std::string stepText(float s) {
    // Shown without decimals, e.g. 12.7 as "   13".
    return formatText("%5.0f", double(s));
}

std::string incrementText(int increment) {
    return formatText("%d", increment);
}

// The entry position and heading are kept apart from fields, because editing writes them into the
// record before ok.
FeatureDialogModel::FeatureDialogModel(ObjectiveState& state, int feature, ObjectiveEditMemory& memory)
    : state_(state), index_(feature), memory_(memory) {
    const FeatureEntry& f = this->feature();
    fields.codes = f.fed.codes;
    fields.ctIndex = f.fed.ctIndex;
    fields.unk1 = f.fed.unk1;
    fields.unk2 = f.fed.unk2;
    fields.unk3 = f.fed.unk3;
    fields.value = f.fed.value;
    fields.heading = f.fed.heading;
    fields.x = f.fed.x;
    fields.y = f.fed.y;
    fields.z = f.fed.z;
    for (int i = 0; i < 4; ++i)
        fields.parents[std::size_t(i)] = f.parent(i);
    entryX_ = f.fed.x;
    entryY_ = f.fed.y;
    entryZ_ = f.fed.z;
    entryHeading_ = f.fed.heading;
}

void FeatureDialogModel::storePosition() {
    // Called after every arrow, turn, offset or update, so the feature moves on screen while the
    // dialog is still open.
    FedRecord& fed = state_.features[std::size_t(index_)].fed;
    fed.x = fields.x;
    fed.y = fields.y;
    fed.z = fields.z;
    fed.heading = toHeading(fields.heading);
}

void FeatureDialogModel::arrow(ItemArrow a) {
    step(fields.x, fields.y, a, memory_.step);
    storePosition();
}

void FeatureDialogModel::turn(bool clockwise) {
    // The heading accumulates in fields and is clamped to int16_t, not wrapped into 0..359 as
    // header headings are.
    fields.heading = toHeading(fields.heading + (clockwise ? memory_.increment : -memory_.increment));
    storePosition();
}

void FeatureDialogModel::applyOffsets(const std::array<float, 3>& typed) {
    offsetPosition(memory_, typed, fields.x, fields.y, &fields.z);
    storePosition();
}

void FeatureDialogModel::updatePosition() {
    storePosition();
}

std::optional<int> FeatureDialogModel::parentToShow(int slot) {
    // Only slots 0 to 3 that hold a parent of at least 1 can be shown; the dialog is accepted
    // first, which also marks the state changed.
    if (slot < 0 || slot > 3 || fields.parents[std::size_t(slot)] < 1) return std::nullopt;
    accept();
    return fields.parents[std::size_t(slot)];
}

bool FeatureDialogModel::updateParents(ObjectDatabase& db, Ui& ui) {
    const uint16_t ct = feature().fed.ctIndex;
    const auto path = db.settings.gameFile("Falcon4.ct");
    std::vector<uint8_t> bytes;
    int count = 0;
    // The whole table is checked first; a damaged one is not written into.
    if (!readWholeFile(path, bytes) || classTableShape(bytes, count) != ClassLoaded || ct >= count) {
        ui.message(formatText("The parents of class %d could not be written: %s is missing or damaged.",
                              int(ct), path.string().c_str()),
                   "Error", Icon::Error);
        return false;
    }
    // The parents are stored low byte first: parent 0x0123 becomes the bytes 0x23, 0x01.
    std::array<uint8_t, kCtRecordSize> record = feature().classRecord;
    for (int i = 0; i < 4; ++i) {
        record[std::size_t(kClassParentsOffset + 2 * i)] = uint8_t(fields.parents[std::size_t(i)]);
        record[std::size_t(kClassParentsOffset + 2 * i + 1)] = uint8_t(fields.parents[std::size_t(i)] >> 8);
    }
    // The offset skips 2 leading bytes and ct whole records. Only the 2 * kClassParentSlots parent
    // bytes are copied, so the rest of the record in the file stays as read.
    const std::size_t at = 2 + std::size_t(kCtRecordSize) * ct + kClassParentsOffset;
    std::copy_n(record.begin() + kClassParentsOffset, 2 * kClassParentSlots,
                bytes.begin() + std::ptrdiff_t(at));
    // The copies in memory change only after the file is written, so a failed write leaves file
    // and state matching.
    if (!writeFileAtomic(path, bytes)) {
        ui.message(formatText("Could not write %s.", path.string().c_str()), "Error", Icon::Error);
        return false;
    }
    // Every copy of the class follows, so that a later replace writes no stale parents.
    for (FeatureEntry& f : state_.features)
        if (f.fed.ctIndex == ct)
            for (int i = 0; i < 4; ++i)
                f.setParent(i, fields.parents[std::size_t(i)]);
    // The database table is updated only when ct indexes one of its entries.
    if (ct < db.classes.entries.size())
        for (int i = 0; i < 4; ++i)
            db.classes.entries[ct].parents[std::size_t(i)] = fields.parents[std::size_t(i)];
    return true;
}

std::optional<int> FeatureDialogModel::normalLod(const ObjectDatabase& db) const {
    // With no normal parent there is no model to load; a LOD the header does not hold counts as
    // none as well.
    if (feature().normalParent() == 0) return std::nullopt;
    int lod = normalLodOf(db, feature());
    if (lod < 0 || !db.hdr.holdsLod(lod)) return std::nullopt;
    return lod;
}

bool FeatureDialogModel::reload(const ObjectDatabase& db, Ui& ui) {
    accept();
    FeatureEntry& f = state_.features[std::size_t(index_)];
    // The old model is dropped first; when the load fails the feature stays without one, with
    // lodNumber -1.
    f.model.reset();
    std::optional<int> lod = normalLod(db);
    // The load works on a copy, so the entry is replaced only by a load that succeeded.
    FeatureEntry loaded = f;
    // The reader's own message says what was wrong; the dialog's says which command failed.
    if (!lod || !loadFeatureModel(db, loaded, *lod, ui)) {
        f.lodNumber = -1;
        ui.message("Error loading Feature.", "Load Error", Icon::Warning);
        return false;
    }
    f = std::move(loaded);
    return true;
}

std::optional<int> FeatureDialogModel::textureLod(const ObjectDatabase& db, Ui& ui) const {
    std::optional<int> lod = normalLod(db);
    if (!lod) ui.beep(Beep::Default);
    return lod;
}

std::optional<int> FeatureDialogModel::viewerLod(const ObjectDatabase& db, Ui& ui) const {
    std::optional<int> lod = normalLod(db);
    // Unlike textureLod, the viewer also refuses LOD 0.
    if (!lod || *lod < 1) {
        ui.beep(Beep::Default);
        return std::nullopt;
    }
    return lod;
}

void FeatureDialogModel::accept() {
    // Parents are not copied here; only updateParents writes them.
    FedRecord& fed = state_.features[std::size_t(index_)].fed;
    fed.codes = fields.codes;
    fed.ctIndex = fields.ctIndex;
    fed.unk1 = fields.unk1;
    fed.unk2 = fields.unk2;
    fed.unk3 = fields.unk3;
    fed.value = fields.value;
    storePosition();
    state_.changed = true;
}

void FeatureDialogModel::cancel() {
    // Only position and heading are restored, since these are the fields written into the record
    // while editing.
    FedRecord& fed = state_.features[std::size_t(index_)].fed;
    fed.x = entryX_;
    fed.y = entryY_;
    fed.z = entryZ_;
    fed.heading = entryHeading_;
}

void setHeaderHeading(PhdRecord& phd, int heading) {
    // The sine and cosine are stored beside the heading; 90 gives a sine of about 1 and a cosine
    // near 0.
    phd.heading = uint16_t(heading);
    phd.sine = float(std::sin(heading * kDegree));
    phd.cosine = float(std::cos(heading * kDegree));
}

HeaderDialogModel::HeaderDialogModel(ObjectiveState& state, int header)
    : state_(state), index_(header), entry_(state.headers[std::size_t(header)].phd) {
    fields.textureId = entry_.textureId;
    fields.heading = entry_.heading;
    fields.listType = entry_.listType;
    fields.runwayNumber = entry_.runwayNumber;
    fields.lrBuilding = entry_.lrBuilding;
    fields.features = entry_.features;
}

void HeaderDialogModel::updateHeading() {
    // The heading is clamped before storing: 400 becomes 359 and -5 becomes 0.
    setHeaderHeading(state_.headers[std::size_t(index_)].phd, std::clamp(fields.heading, 0, 359));
}

void HeaderDialogModel::ok() {
    PointHeader& h = state_.headers[std::size_t(index_)];
    h.phd.textureId = fields.textureId;
    h.phd.listType = fields.listType;
    h.phd.runwayNumber = fields.runwayNumber;
    h.phd.lrBuilding = fields.lrBuilding;
    h.phd.features = fields.features;
    setHeaderHeading(h.phd, std::clamp(fields.heading, 0, 359));
    setPointMarks(h);
    state_.changed = true;
}

void HeaderDialogModel::cancel() {
    PhdRecord& phd = state_.headers[std::size_t(index_)].phd;
    phd.heading = entry_.heading;
    phd.sine = entry_.sine;
    phd.cosine = entry_.cosine;
}

PointDialogModel::PointDialogModel(ObjectiveState& state, int header, int point, ObjectiveEditMemory& memory)
    : state_(state), header_(header), point_(point), memory_(memory) {
    const PdRecord& p = target();
    // The low byte is the point type. First is taken only when last is not set, so the two are
    // never both on in fields.
    fields.type = uint8_t(p.type & 0xFF);
    fields.x = p.x;
    fields.y = p.y;
    fields.flag = p.flag;
    fields.last = (p.type & kLastPointMark) != 0;
    fields.first = !fields.last && (p.type & kFirstPointMark) != 0;
    entryX_ = p.x;
    entryY_ = p.y;
}

PdRecord& PointDialogModel::target() {
    return state_.headers[std::size_t(header_)].points[std::size_t(point_)];
}

void PointDialogModel::arrow(ItemArrow a) {
    step(fields.x, fields.y, a, memory_.step);
    updatePosition();
}

void PointDialogModel::applyOffsets(const std::array<float, 3>& typed) {
    offsetPosition(memory_, typed, fields.x, fields.y, nullptr);
    updatePosition();
}

bool PointDialogModel::setLast(bool on, Ui& ui) {
    if (!on) {
        fields.last = false;
        return true;
    }
    const auto& points = state_.headers[std::size_t(header_)].points;
    // Only the final point of the header's list may be marked last; any other point gets a message
    // and stays unmarked.
    if (std::size_t(point_) + 1 != points.size()) {
        ui.message(kPointNotLastText, kPointNotLastTitle, Icon::Information);
        fields.last = false;
        return false;
    }
    fields.last = true;
    fields.first = false;
    return true;
}

void PointDialogModel::setFirst(bool on) {
    fields.first = on;
    if (on) fields.last = false;
}

void PointDialogModel::updatePosition() {
    PdRecord& p = target();
    p.x = fields.x;
    p.y = fields.y;
}

void PointDialogModel::ok() {
    PdRecord& p = target();
    p.x = fields.x;
    p.y = fields.y;
    p.flag = fields.flag;
    // The high byte of type is kept and the low byte replaced: 0x8005 with type 7 gives 0x8007.
    p.type = uint16_t((p.type & 0xFF00) | fields.type);
    setPointMarks(state_.headers[std::size_t(header_)]);
    state_.changed = true;
}

void PointDialogModel::cancel() {
    // Only X and Y are restored, since arrows and offsets write only these while the dialog is
    // open.
    PdRecord& p = target();
    p.x = entryX_;
    p.y = entryY_;
}

} // namespace ns
