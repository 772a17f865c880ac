/*
 * Turns the header's parent records and class entries into dialog texts and back, and drives the
 * parent-setup wizard, the parent install view and the external installer programs. Typed input
 * goes through FieldReader, which checks every field and keeps only the first refusal; values are
 * stored only when no field is refused. The wizard and the install view keep their progress in
 * member state (chosen parent, whether LOD1 is loaded, waiting LOD file names) and change hdr in
 * memory; the header is written only where hdr.save is called. Appending a parent raises
 * parentCount before saving and lowers it again when the save fails.
 */
#include "shell/ParentViews.h"

#include "database/ClassFields.h"
#include "database/DialogTexts.h"
#include "database/LodStore.h"
#include "database/ParentCommands.h"
#include "database/TextureStore.h"
#include "lodediting/ParentFromModel.h"
#include "platform/FileSystem.h"
#include "platform/FolderMemory.h"
#include "platform/NumberText.h"
#include "platform/TextFormat.h"
#include "session/Workspace.h"

#include <cmath>
#include <limits>

namespace ns {

namespace {

// Fixed-width text with six decimals, used for every float a view shows.
std::string f6(float v) {
    return formatText("%10.6f", double(v));
}
std::string d(long long v) {
    return formatText("%lld", v);
}

// One row per entry: its index, then x, y and z. Callers clamp count to the array's capacity
// first.
std::vector<PositionRow> positionRows(const Position* p, int count) {
    std::vector<PositionRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({d(i), f6(p[i].x), f6(p[i].y), f6(p[i].z)});
    return rows;
}

// A parent index has to be below both the header's used count and the fixed capacity kMaxParents
// before any array is indexed with it.
bool validParent(const HdrFile& hdr, int parent) {
    return parent >= 0 && uint32_t(parent) < hdr.parentCount && uint32_t(parent) < kMaxParents;
}

// Typed fields are checked whole before anything is stored.
class FieldReader {
  public:
    // Reading stops at the first field refused. Anything over float's largest value is refused so
    // that the float cast cannot overflow: "1e39" gives "\"Radius\" must be a number." plus the
    // note that nothing was stored.
    std::optional<float> decimal(const std::string& text, const char* field) {
        auto v = parseWholeDecimal(trim(text));
        if (!v || std::fabs(*v) > double(std::numeric_limits<float>::max())) {
            refuse(formatText("\"%s\" must be a number.", field));
            return std::nullopt;
        }
        return float(*v);
    }
    // Both bounds are inclusive: "70000" for Texture Sets, bounded 0 to 65535, is refused with
    // "\"Texture Sets\" must be a whole number from 0 to 65535.".
    std::optional<long long> integer(const std::string& text, const char* field, long long low,
                                     long long high) {
        auto v = parseWholeInteger(trim(text));
        if (!v || *v < low || *v > high) {
            refuse(formatText("\"%s\" must be a whole number from %lld to %lld.", field, low, high));
            return std::nullopt;
        }
        return *v;
    }
    // Only the first refusal is kept, so parsing can carry on through every field while the
    // message names the earliest bad one.
    void refuse(const std::string& why) {
        if (!problem) problem = why + "\nNothing was stored.";
    }
    std::optional<std::string> problem;

  private:
    // Only spaces and tabs are trimmed. A field of nothing but blanks becomes the empty string.
    static std::string trim(const std::string& s) {
        std::size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    }
};

// LOD numbers typed in a row must lie from -1073741824 to 1073741823, so they fit the int passed
// to LodRef::fromLodNumber.
constexpr long long kLodNumberLow = -(1LL << 30), kLodNumberHigh = (1LL << 30) - 1;

struct HitboxInput {
    const std::string *radius, *maxX, *minX, *maxY, *minY, *maxZ, *minZ;
};

// All seven fields are parsed before anything is stored. r is written only when none of them was
// refused, so a partial hitbox never reaches the record.
bool readHitbox(FieldReader& in, const HitboxInput& t, ParentRecord& r) {
    auto radius = in.decimal(*t.radius, "Radius");
    auto maxX = in.decimal(*t.maxX, "X Maximum"), minX = in.decimal(*t.minX, "X Minimum");
    auto maxY = in.decimal(*t.maxY, "Y Maximum"), minY = in.decimal(*t.minY, "Y Minimum");
    auto maxZ = in.decimal(*t.maxZ, "Z Maximum"), minZ = in.decimal(*t.minZ, "Z Minimum");
    if (in.problem) return false;
    r.radius = *radius;
    r.maxX = *maxX;
    r.minX = *minX;
    r.maxY = *maxY;
    r.minY = *minY;
    r.maxZ = *maxZ;
    r.minZ = *minZ;
    return true;
}

constexpr const char* kLoadFailedText = "Model failed to load.  Aborting.";
constexpr const char* kLoadFailedTitle = "Model Load Error";

} // namespace

// ---- ParentDlg ----

ParentViewTexts parentViewTexts(const HdrFile& hdr, int parent, const ClassTable& classes,
                                const AppSettings& settings, int ct) {
    // Class-based distances are filled even when the parent is invalid. An invalid parent returns
    // with only those texts set.
    ParentViewTexts t;
    if (ct >= 0 && ct < classes.count()) {
        const ClassTableEntry& e = classes.entries[std::size_t(ct)];
        // The deaggregation distance is read only for objective class entries. The record index is
        // clamped to INT32_MAX before the int cast.
        if (e.fileType == FileTypeObjective)
            if (auto miles =
                    readDeaggDistance(settings, int(std::min<uint32_t>(e.recordIndex, INT32_MAX)), false))
                t.deagg = d(*miles);
        if (auto feet = readBubbleDistance(settings, ct)) t.bubble = formatText("%10.0f", double(*feet));
    }
    if (!validParent(hdr, parent)) return t;
    const ParentRecord& r = hdr.parents[std::size_t(parent)];
    const ParentData& data = hdr.parentData[std::size_t(parent)];
    t.parent = d(parent);
    t.radius = f6(r.radius);
    t.maxX = f6(r.maxX);
    t.minX = f6(r.minX);
    t.maxY = f6(r.maxY);
    t.minY = f6(r.minY);
    t.maxZ = f6(r.maxZ);
    t.minZ = f6(r.minZ);
    t.textureSets = d(r.textureSets);
    t.dynamics = d(r.dynamicCount);
    t.iUnk1 = d(r.iUnk1);
    t.iUnk2 = d(r.iUnk2);
    t.nLOD = d(r.nLOD);
    t.nDOF = d(r.nDOF);
    t.nSwitch = d(r.nSwitch);
    t.nSlot = d(r.nSlot);
    // Only rows below nLOD get texts and are marked in use. The other rows keep their default,
    // empty state.
    for (int i = 0; i < int(kMaxLodRefs); ++i)
        if (i < r.nLOD)
            t.rows[std::size_t(i)] = {true, d(data.lods[std::size_t(i)].lodNumber()),
                                      f6(data.lods[std::size_t(i)].distance)};
    t.dynamicRows = positionRows(data.dynamics.data(), std::min<int>(r.dynamicCount, kMaxDynamics));
    t.slotRows = positionRows(data.slots.data(), std::min<int>(r.nSlot, kMaxSlots));
    return t;
}

// The two braces leave the LOD and distance arrays empty; the loop then copies them from the
// view's rows.
ParentFieldInput parentFieldInput(const ParentViewTexts& t) {
    ParentFieldInput in{t.radius, t.maxX,        t.minX,     t.maxY,  t.minY,  t.maxZ,
                        t.minZ,   t.textureSets, t.dynamics, t.iUnk1, t.iUnk2, t.nLOD,
                        t.nDOF,   t.nSwitch,     t.nSlot,    {},      {}};
    for (std::size_t i = 0; i < kMaxLodRefs; ++i) {
        in.lod[i] = t.rows[i].lod;
        in.distance[i] = t.rows[i].distance;
    }
    return in;
}

std::optional<std::string> applyParentInput(ParentRecord& record, ParentData& data,
                                            const ParentFieldInput& input) {
    // The edits go into copies of the record and the LOD array, which are assigned back only at
    // the end. For example, with nLOD "3" and "abc" in row 2's distance, the call returns the
    // Distance message and both record and data stay as they were.
    FieldReader in;
    ParentRecord r = record;
    if (!readHitbox(
            in, {&input.radius, &input.maxX, &input.minX, &input.maxY, &input.minY, &input.maxZ, &input.minZ},
            r))
        return in.problem;
    auto textureSets = in.integer(input.textureSets, "Texture Sets", 0, 65535);
    auto dynamics = in.integer(input.dynamics, "Dynamics", 0, kMaxDynamics);
    auto iUnk1 = in.integer(input.iUnk1, "iUnk1", 0, 65535);
    auto iUnk2 = in.integer(input.iUnk2, "iUnk2", 0, 65535);
    auto nLOD = in.integer(input.nLOD, "nLOD", 0, kMaxLodRefs);
    auto nDOF = in.integer(input.nDOF, "nDOF", 0, 255);
    auto nSwitch = in.integer(input.nSwitch, "nSwitch", 0, 255);
    auto nSlot = in.integer(input.nSlot, "nSlot", 0, kMaxSlots);
    if (in.problem) return in.problem;
    std::array<LodRef, kMaxLodRefs> lods = data.lods;
    // Only the first nLOD rows are read. The LOD references past them keep their earlier values in
    // the copy.
    for (int i = 0; i < int(*nLOD); ++i) {
        auto n = in.integer(input.lod[std::size_t(i)], "LOD #", kLodNumberLow, kLodNumberHigh);
        auto dist = in.decimal(input.distance[std::size_t(i)], "Distance");
        if (in.problem) return in.problem;
        lods[std::size_t(i)] = {LodRef::fromLodNumber(int(*n)), *dist};
    }
    r.textureSets = uint16_t(*textureSets);
    r.dynamicCount = uint16_t(*dynamics);
    r.iUnk1 = uint16_t(*iUnk1);
    r.iUnk2 = uint16_t(*iUnk2);
    r.nLOD = uint8_t(*nLOD);
    r.nDOF = uint8_t(*nDOF);
    r.nSwitch = uint8_t(*nSwitch);
    r.nSlot = uint8_t(*nSlot);
    record = r;
    data.lods = lods;
    return std::nullopt;
}

// Checks the index, applies the typed fields and then saves. A refusal is shown as a warning and
// stops the call before the save.
bool updateParentView(HdrFile& hdr, int parent, const ParentFieldInput& input, Ui& ui) {
    if (!validParent(hdr, parent)) {
        ui.message(parentNumberProblem(hdr, parent), "Error", Icon::Error);
        return false;
    }
    if (auto problem =
            applyParentInput(hdr.parents[std::size_t(parent)], hdr.parentData[std::size_t(parent)], input)) {
        ui.message(*problem, "Parent Record", Icon::Warning);
        return false;
    }
    return hdr.save(ui);
}

namespace {

// Returns true when it refuses, after the warning, so that callers return at once. Refusal happens
// when every kMaxParents slot is used.
bool refuseFullHeader(const HdrFile& hdr, Ui& ui) {
    if (hdr.parentCount < kMaxParents) return false;
    ui.message(formatText("The header holds %u parent records, as many as it can; no parent was appended.",
                          kMaxParents),
               "Parent Appended", Icon::Warning);
    return true;
}

// Points the first of the class's slots that names `from` at `to` and writes the class's seven parents.
// False when the class file could not be written (said so; the entry is put back).
bool pointClassAt(ClassTable& classes, const AppSettings& settings, int ct, int from, int to, Ui& ui) {
    // Out-of-range class entries are not an error: nothing is changed and the call reports
    // success. If no slot names `from`, the result is also true and nothing is written.
    if (ct < 0 || ct >= classes.count()) return true;
    ClassTableEntry& e = classes.entries[std::size_t(ct)];
    for (uint16_t& p : e.parents) {
        if (p != from) continue;
        p = uint16_t(to);
        if (writeClassParents(classes, settings, ct)) return true;
        // The slot is put back before the message, so the in-memory class entry stays the same as
        // the file that could not be written.
        p = uint16_t(from);
        ui.message(settings.gameFile("Falcon4.ct").string() + formatText(" could not be written; CT %d still "
                                                                         "names parent %d.",
                                                                         ct, from),
                   "Error", Icon::Error);
        return false;
    }
    return true;
}

} // namespace

std::optional<int> appendParentFromView(HdrFile& hdr, ClassTable& classes, const AppSettings& settings,
                                        int parent, int ct, Ui& ui) {
    if (!validParent(hdr, parent)) {
        ui.message(parentNumberProblem(hdr, parent), "Error", Icon::Error);
        return std::nullopt;
    }
    if (refuseFullHeader(hdr, ui)) return std::nullopt;
    Answer copy =
        ui.ask("A new Parent Record will be appended to the HDR file.\nCopy current data to new parent "
               "record?",
               "Parent Appended", Icon::Question, Buttons::YesNo);
    // The new record goes at the first unused index. Because refuseFullHeader passed, that index
    // is below kMaxParents.
    const int added = int(hdr.parentCount);
    if (copy == Answer::Yes) {
        hdr.parents[std::size_t(added)] = hdr.parents[std::size_t(parent)];
        hdr.parentData[std::size_t(added)] = hdr.parentData[std::size_t(parent)];
    } else {
        hdr.parents[std::size_t(added)] = ParentRecord{};
        hdr.parentData[std::size_t(added)] = ParentData{};
    }
    // The count is raised before the save so that the new record is written, and it is lowered
    // again if the save fails.
    hdr.parentCount += 1;
    if (!hdr.save(ui)) {
        hdr.parentCount -= 1;
        return std::nullopt;
    }
    int current = parent;
    // Only a blank new record is linked to the class, and only then does the view move to it. A
    // copy leaves the view on the source parent. Whether pointClassAt succeeds does not change the
    // result.
    if (copy != Answer::Yes) {
        pointClassAt(classes, settings, ct, parent, added, ui);
        current = added;
    }
    // parentCount minus one is the index `added`.
    ui.message(formatText("Parent Record# %d has been appended to the HDR file.", int(hdr.parentCount) - 1),
               "Parent Appended", Icon::Information);
    return current;
}

// The row must be inside both the record's nLOD and the capacity. Rows outside them return nothing
// without a message.
std::optional<int> parentRowLod(const HdrFile& hdr, int parent, int row, Ui& ui) {
    if (!validParent(hdr, parent) || row < 0 || row >= hdr.parents[std::size_t(parent)].nLOD ||
        row >= int(kMaxLodRefs))
        return std::nullopt;
    int n = hdr.parentData[std::size_t(parent)].lods[std::size_t(row)].lodNumber();
    // LOD numbers below zero or at or past lodCount do not name a directory entry. With lodCount
    // 40, for example, #40 is refused and the range shown is 0 to 39.
    if (n < 0 || uint32_t(n) >= hdr.lodCount) {
        ui.message(formatText("LOD #%d is not in the LOD directory (0 to %d).", n, int(hdr.lodCount) - 1),
                   "Error", Icon::Warning);
        return std::nullopt;
    }
    return n;
}

// Only the first LOD is used. Every failure, whether a bad parent, no LODs or a number outside the
// directory, ends in the same beep without a message.
std::optional<int> parentTextureLod(const HdrFile& hdr, int parent, Ui& ui) {
    if (validParent(hdr, parent) && hdr.parents[std::size_t(parent)].nLOD > 0) {
        int n = hdr.parentData[std::size_t(parent)].lods[0].lodNumber();
        if (n >= 0 && uint32_t(n) < hdr.lodCount) return n;
    }
    ui.beep(Beep::Default);
    return std::nullopt;
}

bool importParentFromView(HdrFile& hdr, int parent, SettingsStore& store, const std::string& workFolder,
                          Ui& ui) {
    // The current record is exported first only when the user answers Yes. The import runs either
    // way.
    if (ui.ask("Save the current Parent Record?", "Save Current Parent", Icon::Question, Buttons::YesNo) ==
        Answer::Yes)
        exportParentDat(hdr, parent, store, workFolder, ui);
    // Only a return value of 1 from importParentDat counts as success.
    return importParentDat(hdr, parent, store, workFolder, ui) == 1;
}

// ---- HelpTestSetup ----

namespace {

// A LOD of the directory typed in a wizard step, or -1 to append one from a file. Nothing when cancelled
// or refused.
std::optional<int> wizardLod(Workspace& ws, Ui& ui) {
    // -1 asks to append a LOD from a file; appendLod in Wizard mode then returns the new directory
    // number.
    int n = ui.getNumber(numberRequest(NumberMode::LodOrAppend));
    if (n == kNumberCancelled) return std::nullopt;
    if (n == -1) {
        AppendResult appended = appendLod(ws, ui, AppendMode::Wizard);
        if (!appended.ok) return std::nullopt;
        return appended.lodNumber;
    }
    return n;
}

// The distance dialog's answer; below 1 (and Cancel where it counts as an answer) 10000.
std::optional<int> wizardDistance(Ui& ui, bool cancelEnds) {
    // For example, 0 becomes 10000 and 2500 stays 2500. With cancelEnds false, the cancel value
    // passes through the same rule as a typed number.
    int v = ui.getNumber(numberRequest(NumberMode::LodDistance));
    if (v == kNumberCancelled && cancelEnds) return std::nullopt;
    return v < 1 ? 10000 : v;
}

} // namespace

// Cancelling ends the step. Every other number, -1 included, is passed to useParent.
bool SetupWizard::selectParent(Workspace& ws, Ui& ui) {
    int n = ui.getNumber(numberRequest(NumberMode::ParentOrAppend));
    return n != kNumberCancelled && useParent(ws.hdr, n, ui);
}

bool SetupWizard::useParent(HdrFile& hdr, int n, Ui& ui) {
    // -1 appends a blank parent with one texture set. The count rises in memory only: nothing is
    // saved here, and updateParent or addTextures writes the header later.
    if (n == -1) {
        if (refuseFullHeader(hdr, ui)) return false;
        n = int(hdr.parentCount);
        hdr.parents[std::size_t(n)] = ParentRecord{};
        hdr.parents[std::size_t(n)].textureSets = 1;
        hdr.parentData[std::size_t(n)] = ParentData{};
        hdr.parentCount += 1;
    } else if (!validParent(hdr, n)) {
        ui.message(parentNumberProblem(hdr, n), "Model Database Setup", Icon::Warning);
        return false;
    }
    parent_ = n;
    parentText = d(n);
    return true;
}

// A parent must have been chosen first; parent_ still out of range stops the step at once.
bool SetupWizard::selectLod1(Workspace& ws, Ui& ui) {
    if (!validParent(ws.hdr, parent_)) return false;
    auto n = wizardLod(ws, ui);
    if (!n) return false;
    return useLod1Asking(ws, *n, ui);
}

// The distance is asked only after LOD1 has loaded. If the user cancels, the first row's distance
// keeps what it already had, because useLod1 is called without one.
bool SetupWizard::useLod1Asking(Workspace& ws, int lod, Ui& ui) {
    if (!useLod1(ws, lod, std::nullopt, ui)) return false;
    auto distance = wizardDistance(ui, true);
    if (distance) ws.hdr.parentData[std::size_t(parent_)].lods[0].distance = float(*distance);
    return true;
}

bool SetupWizard::useLod1(Workspace& ws, int lod, std::optional<int> distance, Ui& ui) {
    if (!validParent(ws.hdr, parent_)) return false;
    if (lod < 0 || uint32_t(lod) >= ws.hdr.lodCount) {
        ui.message(
            formatText("LOD #%d is not in the LOD directory (0 to %d).", lod, int(ws.hdr.lodCount) - 1),
            "Model Database Setup", Icon::Warning);
        return false;
    }
    // Loading puts the LOD into ws.doc.model. The DOF and switch counts below are taken from that
    // model.
    if (!loadLodByNumber(ws, lod, parent_, ui)) {
        ui.message(kLoadFailedText, kLoadFailedTitle, Icon::Error);
        return false;
    }
    ParentRecord& r = ws.hdr.parents[std::size_t(parent_)];
    ParentData& data = ws.hdr.parentData[std::size_t(parent_)];
    DofSwitchCounts counts = modelDofSwitchCounts(ws.doc.model);
    r.nSwitch = uint8_t(counts.switches);
    r.nDOF = uint8_t(counts.dofs);
    // LOD1 resets nLOD to 1, so any LoRez rows added before no longer count and their text is
    // cleared.
    r.nLOD = 1;
    data.lods[0].reference = LodRef::fromLodNumber(lod);
    lod1Text = d(lod);
    lod1Set_ = true;
    loRezText.clear();
    // Same rule as wizardDistance: a distance below 1 is stored as 10000.
    if (distance) data.lods[0].distance = float(*distance < 1 ? 10000 : *distance);
    return true;
}

// Needs LOD1 to be set and the parent to be valid. A full parent gets a warning.
std::optional<int> SetupWizard::loRezSlot(const HdrFile& hdr, Ui& ui) const {
    if (!lod1Set_ || !validParent(hdr, parent_)) return std::nullopt;
    // The next slot follows the parent's LODs, so a new LOD1 starts the LoRez slots again.
    const int k = hdr.parents[std::size_t(parent_)].nLOD;
    if (k < int(kMaxLodRefs)) return k;
    ui.message(formatText("The parent already has %u LODs, as many as it can hold; no LoRez LOD was added.",
                          kMaxLodRefs),
               "Model Database Setup", Icon::Warning);
    return std::nullopt;
}

bool SetupWizard::addLoRez(Workspace& ws, Ui& ui) {
    // The slot is checked before any dialog, so a full parent refuses without asking for a LOD.
    if (!loRezSlot(ws.hdr, ui)) return false;
    auto n = wizardLod(ws, ui);
    if (!n) return false;
    // With cancelEnds false wizardDistance always returns a value, so the dereference has
    // something to read.
    return addLoRezLod(ws, *n, *wizardDistance(ui, false), ui);
}

bool SetupWizard::addLoRezLod(Workspace& ws, int lod, int distance, Ui& ui) {
    auto slot = loRezSlot(ws.hdr, ui);
    if (!slot) return false;
    if (lod < 0 || uint32_t(lod) >= ws.hdr.lodCount) {
        ui.message(
            formatText("LOD #%d is not in the LOD directory (0 to %d).", lod, int(ws.hdr.lodCount) - 1),
            "Model Database Setup", Icon::Warning);
        return false;
    }
    const int k = *slot;
    if (distance < 1) distance = 10000;
    ParentRecord& r = ws.hdr.parents[std::size_t(parent_)];
    ParentData& data = ws.hdr.parentData[std::size_t(parent_)];
    // The new row goes at index k and nLOD becomes k + 1, so each call appends after the last row.
    data.lods[std::size_t(k)] = {LodRef::fromLodNumber(lod), float(distance)};
    r.nLOD = uint8_t(k + 1);
    // When LOD1 still has the default 10000, it gets the LoRez distance divided by the row count,
    // in integer arithmetic. For example, k = 1 with distance 3000 sets LOD1 to 1500; k = 2 with
    // 3001 gives 1000.
    if (data.lods[0].distance == 10000.0f) data.lods[0].distance = float(distance / (k + 1));
    loRezText = formatText("(%d) %d", k + 1, lod);
    return true;
}

bool SetupWizard::updateParent(Workspace& ws, Ui& ui) {
    // Requires LOD1 to be chosen and a model to be loaded, because the hitbox and slots are
    // measured from ws.doc.model.
    if (!lod1Set_ || !validParent(ws.hdr, parent_) || ws.doc.model.empty()) return false;
    ParentRecord& r = ws.hdr.parents[std::size_t(parent_)];
    ParentData& data = ws.hdr.parentData[std::size_t(parent_)];
    hitboxFromModel(ws.doc.model, r);
    slotsFromModel(ws.doc.model, r, data);
    // The "Updated" text is set only after the header has been written.
    if (!ws.hdr.save(ui)) return false;
    updateText = "Updated";
    return true;
}

bool SetupWizard::addTextures(Workspace& ws, Ui& ui) {
    // CountOnly mode returns how many BMPs were handled. That count is shown, and the header is
    // then saved.
    Result<int> handled = appendTexturesCommand(ws, ui, TextureAppendMode::CountOnly);
    if (!handled) return false;
    texturesText = formatText("%d BMPs", *handled);
    return ws.hdr.save(ui);
}

// ---- ParentInstallDlg ----

std::string parentTypeName(int slot) {
    // Slots 0 to 5 have names. Every other slot, negatives included, is "Both Destroy".
    static const char* const names[] = {"Normal",    "Repaired",  "Damaged",
                                        "Destroyed", "L Destroy", "R Destroy"};
    return slot >= 0 && slot < 6 ? names[slot] : "Both Destroy";
}

InstallFieldInput installFieldInput(const InstallViewTexts& t) {
    InstallFieldInput in;
    in.name = t.name;
    in.radius = t.radius;
    in.maxX = t.maxX;
    in.minX = t.minX;
    in.maxY = t.maxY;
    in.minY = t.minY;
    in.maxZ = t.maxZ;
    in.minZ = t.minZ;
    in.textureSets = t.textureSets;
    in.dynamics = t.dynamics;
    in.nLOD = t.nLOD;
    in.nDOF = t.nDOF;
    in.nSwitch = t.nSwitch;
    in.nSlot = t.nSlot;
    in.lod = t.lod;
    in.lodFile = t.lodFile;
    in.distance = t.distance;
    return in;
}

// A row still waits when it has a file name but has not been installed; installLods clears the
// name once the file is in the directory.
bool ParentInstallView::rowsWaiting(int nLOD) const {
    for (int i = 0; i < std::min<int>(nLOD, kMaxLodRefs); ++i)
        if (!names_[std::size_t(i)].empty()) return true;
    return false;
}

void ParentInstallView::fill(Workspace& ws, Current cur) {
    InstallViewTexts t;
    t.ct = d(cur.ct);
    t.parentType = parentTypeName(cur.slot);
    if (cur.ct >= 0 && cur.ct < ws.classes.count()) t.name = ws.classes.entries[std::size_t(cur.ct)].name;
    const ParentRecord& r = ws.hdr.parents[std::size_t(cur.parent)];
    const ParentData& data = ws.hdr.parentData[std::size_t(cur.parent)];
    t.parent = d(cur.parent);
    t.radius = f6(r.radius);
    t.maxX = f6(r.maxX);
    t.minX = f6(r.minX);
    t.maxY = f6(r.maxY);
    t.minY = f6(r.minY);
    t.maxZ = f6(r.maxZ);
    t.minZ = f6(r.minZ);
    t.textureSets = d(r.textureSets);
    // The texture count is shown only once LOD1 is loaded and the count is known. Otherwise the
    // field is empty.
    t.nTexture = lod1Loaded_ && nTexture_ >= 0 ? d(nTexture_) : std::string();
    t.dynamics = d(r.dynamicCount);
    t.nLOD = d(r.nLOD);
    t.nDOF = d(r.nDOF);
    t.nSwitch = d(r.nSwitch);
    t.nSlot = d(r.nSlot);
    for (std::size_t i = 0; i < kMaxLodRefs; ++i) {
        if (int(i) < r.nLOD) {
            const LodRef& ref = data.lods[i];
            // A reference of -1 marks a row whose LOD file is waiting to be installed. It is shown
            // as "-1" and not turned into a LOD number.
            t.lod[i] = ref.reference == -1 ? "-1" : d(ref.lodNumber());
            t.distance[i] = f6(ref.distance);
            t.lodFile[i] = names_[i];
        } else {
            // Rows past nLOD are shown as -1, and their waiting file names are dropped, so only
            // rows in use keep a name.
            t.lod[i] = "-1";
            names_[i].clear();
        }
    }
    t.dynamicRows = positionRows(data.dynamics.data(), std::min<int>(r.dynamicCount, kMaxDynamics));
    t.slotRows = positionRows(data.slots.data(), std::min<int>(r.nSlot, kMaxSlots));
    texts_ = std::move(t);
}

bool ParentInstallView::open(Workspace& ws, Current cur, Ui& ui) {
    // A parent of 0 or below first appends a new record through newParentRecord. That call stops
    // the open when the header is full or cannot be saved.
    if (cur.parent <= 0 && !newParentRecord(ws, cur, ui, true)) return false;
    // A parent past the used count is accepted only after an IHR import has enabled installing,
    // because the import may name a record that updateHeader has not created yet.
    if (cur.parent < 0 || uint32_t(cur.parent) >= kMaxParents ||
        (uint32_t(cur.parent) >= ws.hdr.parentCount && !installEnabled_)) {
        ui.message(parentNumberProblem(ws.hdr, cur.parent), "Error", Icon::Error);
        return false;
    }
    fill(ws, cur);
    return true;
}

bool ParentInstallView::takeFields(Workspace& ws, Current cur, const InstallFieldInput& input, Ui& ui) {
    if (cur.parent < 0 || uint32_t(cur.parent) >= kMaxParents) return false;
    FieldReader in;
    // The record, LOD array and file names are all parsed into copies. The view's state changes
    // only after every field has passed.
    ParentRecord r = ws.hdr.parents[std::size_t(cur.parent)];
    std::array<LodRef, kMaxLodRefs> lods = ws.hdr.parentData[std::size_t(cur.parent)].lods;
    LodFileNames names = names_;
    // The return value is not needed: a refused hitbox leaves in.problem set, and that blocks the
    // storing below.
    readHitbox(
        in, {&input.radius, &input.maxX, &input.minX, &input.maxY, &input.minY, &input.maxZ, &input.minZ}, r);
    auto textureSets = in.integer(input.textureSets, "Texture Sets", 0, 65535);
    auto dynamics = in.integer(input.dynamics, "Dynamics", 0, kMaxDynamics);
    auto nLOD = in.integer(input.nLOD, "nLOD", 0, kMaxLodRefs);
    auto nSwitch = in.integer(input.nSwitch, "nSwitch", 0, 255);
    auto nDOF = in.integer(input.nDOF, "nDOF", 0, 255);
    auto nSlot = in.integer(input.nSlot, "nSlot", 0, kMaxSlots);
    // LOD rows are read only when the counts passed, because nLOD bounds the loop.
    if (!in.problem)
        for (int i = 0; i < int(*nLOD); ++i) {
            auto n = in.integer(input.lod[std::size_t(i)], "LOD #", kLodNumberLow, kLodNumberHigh);
            auto dist = in.decimal(input.distance[std::size_t(i)], "Distance");
            const std::string& file = input.lodFile[std::size_t(i)];
            // An empty file name is allowed and means no file waits in that row. Non-empty names
            // must pass lodFileNameProblem.
            if (!file.empty()) {
                std::string problem = lodFileNameProblem(file);
                if (!problem.empty()) in.refuse("\"LOD File\": " + problem);
            }
            if (in.problem) break;
            lods[std::size_t(i)] = {LodRef::fromLodNumber(int(*n)), *dist};
            names[std::size_t(i)] = file;
        }
    if (in.problem) {
        ui.message(*in.problem, "Parent Record", Icon::Warning);
        return false;
    }
    // Texture Sets of 0 is stored as 1. Nothing is saved here: the record changes in memory only.
    r.textureSets = uint16_t(*textureSets == 0 ? 1 : *textureSets);
    r.dynamicCount = uint16_t(*dynamics);
    r.nLOD = uint8_t(*nLOD);
    r.nSwitch = uint8_t(*nSwitch);
    r.nDOF = uint8_t(*nDOF);
    r.nSlot = uint8_t(*nSlot);
    ws.hdr.parents[std::size_t(cur.parent)] = r;
    ws.hdr.parentData[std::size_t(cur.parent)].lods = lods;
    names_ = names;
    if (cur.ct >= 0 && cur.ct < ws.classes.count())
        ws.classes.entries[std::size_t(cur.ct)].name = input.name.substr(0, kClassNameMax);
    return true;
}

bool ParentInstallView::loadLod1(Workspace& ws, Current cur, Ui& ui) {
    const ParentData& data = ws.hdr.parentData[std::size_t(cur.parent)];
    const int32_t ref = data.lods[0].reference;
    // If row 1 neither references the directory nor holds a waiting file, there is nothing to
    // load, and the current model is left alone.
    if (ref == -1 && names_[0].empty()) return false;
    // The old model is released before loading, so after a failure no model is loaded and
    // lod1Loaded_ stays false.
    releaseModel(ws.doc.model);
    lod1Loaded_ = false;
    bool ok = false;
    // A waiting LOD1 is loaded from the path chosen in openRow. The file size is clamped to 0
    // through UINT32_MAX to fit the source's field.
    if (ref == -1) {
        if (lod1Path_.empty()) return false;
        ws.doc.source = LodSource::file(
            lod1Path_, uint32_t(std::max<int64_t>(0, std::min<int64_t>(fileSizeOf(lod1Path_), UINT32_MAX))));
        ws.doc.currentParent = cur.parent;
        ok = loadExternalModel(ws, ui);
    } else {
        const int n = data.lods[0].lodNumber();
        ok = n >= 0 && uint32_t(n) < ws.hdr.lodCount && loadLodByNumber(ws, n, cur.parent, ui);
    }
    if (!ok) {
        ui.message(kLoadFailedText, kLoadFailedTitle, Icon::Error);
        return false;
    }
    ParentRecord& r = ws.hdr.parents[std::size_t(cur.parent)];
    // The texture count comes from the first node. An empty model gives 0.
    nTexture_ = ws.doc.model.empty() ? 0 : int(ws.doc.model.nodes[0].textures.size());
    // A record with texture sets is set back to exactly one. A record with 0 keeps 0.
    if (r.textureSets != 0) r.textureSets = 1;
    DofSwitchCounts counts = modelDofSwitchCounts(ws.doc.model);
    foundDofs_ = counts.dofs;
    foundSwitches_ = counts.switches;
    lod1Loaded_ = true;
    return true;
}

bool ParentInstallView::openRow(Workspace& ws, Current cur, const InstallFieldInput& input, int row, Ui& ui) {
    // The typed fields are taken first so that fill below does not overwrite the user's edits. A
    // refused field stops the row.
    if (row < 0 || row >= int(kMaxLodRefs) || !takeFields(ws, cur, input, ui)) return false;
    // CheckOnly mode only lets the user pick and check a file. Adding it to the directory is left
    // to installLods.
    AppendResult chosen = appendLod(ws, ui, AppendMode::CheckOnly);
    if (!chosen.ok) return false;
    const std::filesystem::path file(chosen.path);
    const std::string name = file.filename().string();
    std::string problem = lodFileNameProblem(name);
    if (!problem.empty()) {
        ui.message(problem, "Error", Icon::Warning);
        return false;
    }
    // "Install LOD's" takes the file from F4P Files.
    ws.store.write("Paths", "F4P Files", withTrailingSeparator(file.parent_path().string()));
    ParentRecord& r = ws.hdr.parents[std::size_t(cur.parent)];
    ParentData& data = ws.hdr.parentData[std::size_t(cur.parent)];
    // Choosing a row past the end adds empty rows to fill the gap. For example, with nLOD 1 and
    // row 3, rows 1 and 2 become {-1, 0} and nLOD becomes 4.
    if (r.nLOD < row + 1) {
        for (int i = r.nLOD; i < row; ++i)
            data.lods[std::size_t(i)] = {-1, 0};
        r.nLOD = uint8_t(row + 1);
    }
    // The row is marked as waiting for its file, which installLods later appends by this name.
    data.lods[std::size_t(row)].reference = -1;
    names_[std::size_t(row)] = name;
    // Row 0 is LOD1, so it is loaded at once from the chosen path so that the counts and the
    // hitbox can be taken from it.
    if (row == 0) {
        lod1Path_ = chosen.path;
        loadLod1(ws, cur, ui);
    }
    fill(ws, cur);
    return true;
}

bool ParentInstallView::writeIhr(Workspace& ws, Current cur, const InstallFieldInput& input, Ui& ui) {
    if (!takeFields(ws, cur, input, ui)) return false;
    IhrHead head;
    if (cur.ct >= 0 && cur.ct < ws.classes.count())
        head.className = ws.classes.entries[std::size_t(cur.ct)].name;
    head.ct = cur.ct;
    head.slot = cur.slot;
    head.parent = cur.parent;
    // The header fields come from the class entry and the current choice. Only a return value of 1
    // counts as written. The view is refilled whether or not the export worked.
    bool ok = exportParentIhr(ws.hdr, head, names_, ws.store, ws.settings.startFolder, ui) == 1;
    fill(ws, cur);
    return ok;
}

bool ParentInstallView::importIhr(Workspace& ws, Current cur, Ui& ui) {
    LodFileNames names;
    auto head = importParentIhr(ws.hdr, ws.classes, names, ws.store, ws.settings.startFolder, ui);
    if (!head) return false;
    takeImport(ws, cur, *head, names);
    return true;
}

void ParentInstallView::takeImport(Workspace& ws, Current cur, const IhrHead& head,
                                   const LodFileNames& names) {
    names_ = names;
    // cur is a copy, so the imported parent, class and slot are used only for this fill.
    cur.parent = head.parent;
    cur.ct = head.ct;
    cur.slot = head.slot;
    // The old LOD1 path is dropped and installing is enabled for the imported rows, which open's
    // range check and installLods both need.
    lod1Path_.clear();
    lod1Loaded_ = false;
    installEnabled_ = true;
    fill(ws, cur);
}

bool ParentInstallView::updateHeader(Workspace& ws, Current cur, const InstallFieldInput& input, Ui& ui) {
    if (!takeFields(ws, cur, input, ui)) return false;
    HdrFile& hdr = ws.hdr;
    // A waiting row would be saved with reference -1, so the save is refused until installLods has
    // run.
    if (rowsWaiting(hdr.parents[std::size_t(cur.parent)].nLOD)) {
        ui.message(
            "Some LOD's wait to be installed: press \"Install LOD's\" before \"Update KO.hdr\".\nThe header "
            "was not saved.",
            "Update KO.hdr", Icon::Warning);
        return false;
    }
    const uint32_t oldCount = hdr.parentCount;
    // For example, with 10 parents and cur.parent 12, records 10 and 11 are cleared and the count
    // becomes 13.
    if (uint32_t(cur.parent) >= hdr.parentCount) {
        // The records between the old end and this parent hold nothing of an earlier header.
        for (uint32_t p = hdr.parentCount; p < uint32_t(cur.parent); ++p) {
            hdr.parents[p] = ParentRecord{};
            hdr.parentData[p] = ParentData{};
        }
        hdr.parentCount = uint32_t(cur.parent) + 1;
    }
    if (!hdr.save(ui)) {
        // Only the count is restored after a failed save. The records cleared above stay cleared.
        hdr.parentCount = oldCount;
        return false;
    }
    fill(ws, cur);
    return true;
}

bool ParentInstallView::newParentRecord(Workspace& ws, Current cur, Ui& ui, bool opening) {
    HdrFile& hdr = ws.hdr;
    if (refuseFullHeader(hdr, ui)) return false;
    const int added = int(hdr.parentCount);
    hdr.parents[std::size_t(added)] = ParentRecord{};
    hdr.parentData[std::size_t(added)] = ParentData{};
    hdr.parentCount += 1;
    if (!hdr.save(ui)) {
        hdr.parentCount -= 1;
        return false;
    }
    // The class slot that names the current parent is pointed at the new record; a negative parent
    // searches for 0.
    pointClassAt(ws.classes, ws.settings, cur.ct, cur.parent < 0 ? 0 : cur.parent, added, ui);
    ui.message(
        formatText("Parent Record# %d has been appended to the HDR file.\n CT and HDR files updated.", added),
        "Parent Appended", Icon::Information);
    cur.parent = added;
    // open fills the view itself after this call, so filling here is skipped when opening.
    if (!opening) fill(ws, cur);
    return true;
}

bool ParentInstallView::updateFromLod1(Workspace& ws, Current cur, FromLod1 what, Ui& ui) {
    (void)ui;
    ParentRecord& r = ws.hdr.parents[std::size_t(cur.parent)];
    ParentData& data = ws.hdr.parentData[std::size_t(cur.parent)];
    // Row 1 has to hold something, a directory reference or a waiting file, and LOD1 has to be
    // loaded from it.
    const bool slot1Holds = r.nLOD > 0 && (data.lods[0].reference != -1 || !names_[0].empty());
    if (!slot1Holds || !lod1Loaded_) return false;
    switch (what) {
    case FromLod1::Data:
        // Uses the counts remembered when LOD1 was loaded, not a new count from the model.
        r.nSwitch = uint8_t(foundSwitches_);
        r.nDOF = uint8_t(foundDofs_);
        break;
    case FromLod1::Hitbox:
        hitboxFromModel(ws.doc.model, r);
        break;
    case FromLod1::Slots:
        slotsFromModel(ws.doc.model, r, data);
        break;
    }
    fill(ws, cur);
    return true;
}

bool ParentInstallView::installLods(Workspace& ws, Current cur, Ui& ui) {
    if (!installEnabled_) return false;
    ParentRecord& r = ws.hdr.parents[std::size_t(cur.parent)];
    ParentData& data = ws.hdr.parentData[std::size_t(cur.parent)];
    bool all = true;
    for (int i = 0; i < std::min<int>(r.nLOD, kMaxLodRefs); ++i) {
        std::string& name = names_[std::size_t(i)];
        // Rows that already reference the directory, and rows with no waiting file name, are
        // skipped.
        if (data.lods[std::size_t(i)].reference > -1 || name.empty()) continue;
        AppendResult appended = appendLod(ws, ui, AppendMode::Install, name);
        // A failed row keeps its name and its -1 reference, so it still waits and a later call
        // retries it.
        if (!appended.ok) {
            all = false;
            ui.message(formatText("The LOD file %s was not installed; row %d still waits for it.",
                                  name.c_str(), i + 1),
                       "Install LOD's", Icon::Warning);
            continue;
        }
        data.lods[std::size_t(i)].reference = LodRef::fromLodNumber(appended.lodNumber);
        name.clear();
    }
    // Installing stays enabled until one pass installs every waiting row.
    if (all) installEnabled_ = false;
    // LOD1 is reloaded when the first row's reference is above zero, so the model matches the
    // installed file.
    if (data.lods[0].reference > 0) loadLod1(ws, cur, ui);
    fill(ws, cur);
    return all;
}

// ---- startInstaller ----

namespace {

std::string installerName(InstallerKind kind) {
#ifdef _WIN32
    return kind == InstallerKind::Models ? "Kitmounter.exe" : "Skinmounter.exe";
#else
    return kind == InstallerKind::Models ? "Kitmounter" : "Skinmounter";
#endif
}

// The program in the folder: the plain name, or the name with ".exe" when that is what is there.
std::filesystem::path installerIn(const std::string& folder, InstallerKind kind) {
    // The plain name is tried first; the name with ".exe" is used only when the plain one cannot
    // be read.
    std::filesystem::path plain = std::filesystem::path(folder) / installerName(kind);
    if (fileReadable(plain)) return plain;
    std::filesystem::path exe = plain;
    exe += ".exe";
    return fileReadable(exe) ? exe : plain;
}

std::string withoutTrailingSeparator(std::string folder) {
    // Trailing separators are removed but one character is always kept, so "C:/x/" becomes "C:/x"
    // and "/" stays "/".
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

} // namespace

bool startInstaller(InstallerKind kind, const AppSettings& settings, SettingsStore& store, Ui& ui,
                    const ProcessStarter& starter) {
    auto folder = store.read("Paths", "Utilities");
    // The stored folder is checked by looking for the Models installer whatever kind is asked for.
    // The folder is asked for only when that check fails, and the answer is stored for later
    // calls.
    if (!folder || folder->empty() || !fileReadable(installerIn(*folder, InstallerKind::Models))) {
        FileRequest r;
        r.title = "Locate Installer Programs";
#ifdef _WIN32
        r.filters = {{"Installers", "*.exe"}};
        r.presetName = "*.exe";
#else
        // Programs carry no extension here; the dialog lists executable files instead.
        r.filters = {{"Installers", "*"}};
        r.presetName = installerName(InstallerKind::Models);
        r.executablesOnly = true;
#endif
        r.initialFolder = settings.startFolder;
        FileChoice choice = ui.chooseFile(r);
        // A cancel without an error code returns quietly. A non-zero code is reported first.
        if (!choice.ok || choice.paths.empty()) {
            if (choice.errorCode != 0)
                ui.message(formatText("File error# %d", choice.errorCode), "Error", Icon::Error);
            return false;
        }
        folder = withTrailingSeparator(folderPart(choice.path()));
        store.write("Paths", "Utilities", *folder);
    }
    FileRequest source;
    source.mode = FileRequest::Mode::Open;
    if (kind == InstallerKind::Models) {
        source.title = "Select Models Folder";
        source.filters = {{"Models File", "*.lod"}};
        source.presetName = "*.lod";
    } else {
        source.title = "Select Textures Folder";
        source.filters = {{"Tex File   ", "*.bmp"}};
        source.presetName = "*.bmp";
    }
    // The source folder is chosen by picking one of its .lod or .bmp files; only the file's folder
    // is used.
    FileChoice chosen = chooseFileReporting(ui, store, "F4P Files", source, settings.startFolder);
    if (!chosen.ok) return false;
    const std::string sourceFolder = withoutTrailingSeparator(folderPart(chosen.path()));
    const std::string program = installerIn(*folder, kind).string();
    // The installer is given "-", the source folder, "-" and the objects folder, and it runs in
    // the source folder.
    ProcessRequest request{
        program, {"-", sourceFolder, "-", withoutTrailingSeparator(settings.objectsFolder)}, sourceFolder};
    int error = 0;
    // The starter returns false when the program could not be started, and fills in the error code
    // shown in the message.
    if (starter(request, error)) return true;
    ui.message(formatText("Error starting %s. Error Code: %d", program.c_str(), error), "Error", Icon::Error);
    return false;
}

} // namespace ns
