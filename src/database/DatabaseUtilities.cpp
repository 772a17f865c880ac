/*
 * Maintenance tools over the class table, the class data files and the header. They check entered
 * distance ranges; clamp bubble, deagg and LOD distances; mark classes whose first parent lacks
 * LODs; trim vehicles' NCTR text; and report which classes use a LOD or parent. Tools that write
 * game files first collect every change in memory, then apply them through one Transaction on the
 * database journal and report a failure with reportChangeFailed. clampLodDistances edits the
 * in-memory HdrFile and saves it only when not silent. DbuCounters carries totals across repeated
 * calls.
 */
#include "database/DatabaseUtilities.h"

#include "database/ClassCodeNames.h"
#include "database/ClassFields.h"
#include "database/DatabaseJournal.h"
#include "database/TextureStore.h"
#include "platform/BinaryIo.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"
#include "platform/Transaction.h"

#include <cmath>
#include <cstring>

namespace ns {

namespace {

constexpr int kOcdRecordSize = 54;
constexpr int kDeaggOffset = 24;
constexpr int kVcdRecordSize = 160;
constexpr int kNctrOffset = 23;

// Same layout rule as the class table: a two-byte count, then fixed-size records. For example, the
// deagg of objective record 3 lies at 2 + 54 × 3 + 24 = 188.
uint64_t fieldAt(uint64_t record, int recordSize, int offset) {
    return 2 + uint64_t(recordSize) * record + uint64_t(offset);
}

// A negative class code or File Type matches any value, so (-1, -1) selects every class.
bool matches(const ClassTableEntry& e, int classCode, int fileType) {
    return (classCode < 0 || e.classCode == classCode) && (fileType < 0 || e.fileType == fileType);
}

void missingOrShort(Ui& ui, const std::filesystem::path& file, const std::string& what) {
    ui.message(file.string() + " " + what + "\nNothing was changed.", "Error", Icon::Error);
}

} // namespace

// Checks run in this order and the first problem wins. !(min <= max) also refuses a NaN bound.
// Deagg values must fit a signed 16-bit field, which is how clampBubbleDeagg writes them into
// objective records.
std::optional<RangeRefusal> bubbleDeaggRangeProblem(const DistanceRange& bubble, const DeaggRange& deagg) {
    if (bubble.max == 0)
        return RangeRefusal{
            "Max Bubble distance is zero.  Using this value will cause ALL the Bubble distances "
            "to be set to zero.",
            "Bad Max Bubble Value"};
    if (deagg.max == 0)
        return RangeRefusal{
            "Max Deagg distance is zero.  Using this value will cause ALL the Deagg distances "
            "to be set to zero.",
            "Bad Max Deagg Value"};
    if (!(bubble.min <= bubble.max))
        return RangeRefusal{"The minimum Bubble distance is above the maximum.", "Bad Bubble Range"};
    if (deagg.min < INT16_MIN || deagg.max > INT16_MAX || deagg.min > INT16_MAX || deagg.max < INT16_MIN)
        return RangeRefusal{"Deagg distances run from -32768 to 32767 miles.", "Bad Deagg Range"};
    if (deagg.min > deagg.max)
        return RangeRefusal{"The minimum Deagg distance is above the maximum.", "Bad Deagg Range"};
    return std::nullopt;
}

std::optional<RangeRefusal> lodRangeProblem(const std::array<float, kClassParentSlots>& slotMax,
                                            const DistanceRange& lod1) {
    // !(m > 0) refuses zero, negative and NaN maxima alike. Every slot is checked, whether or not
    // any class uses it.
    for (float m : slotMax)
        if (!(m > 0))
            return RangeRefusal{
                "A Max LOD distance is zero.  Using this value will cause ALL the LOD distances "
                "to be set to zero.",
                "Bad Max LOD Distance Value"};
    if (!(lod1.min > 0) || !(lod1.max > 0))
        return RangeRefusal{
            "LOD1 Max or Min distance is zero.  Using this value will cause LOD1 not be appear "
            "in F4.",
            "Bad LOD1 Distance Value"};
    if (lod1.min > lod1.max)
        return RangeRefusal{"The LOD1 Minimum is above its Maximum.", "Bad LOD1 Distance Value"};
    return std::nullopt;
}

bool clampBubbleDeagg(const ClassTable& classes, const AppSettings& settings, const DbuRanges& ranges,
                      int classCode, int fileType, bool silent, DbuCounters& counters, Ui& ui) {
    // A class code of 0 or more selects the per-class ranges; otherwise the per-type ones apply.
    const DistanceRange& bubble = classCode >= 0 ? ranges.classBubble : ranges.typeBubble;
    const DeaggRange& deagg = classCode >= 0 ? ranges.classDeagg : ranges.typeDeagg;
    const std::filesystem::path ctPath = settings.gameFile("Falcon4.ct");
    const std::filesystem::path ocdPaths[2] = {settings.gameFile("Falcon4.ocd"),
                                               settings.gameFile("Falcon4tree.ocd")};
    std::vector<uint8_t> ct, ocd[2];
    if (!readWholeFile(ctPath, ct)) {
        missingOrShort(ui, ctPath, "could not be read.");
        return false;
    }
    // The tree file is optional. If it is missing, it is skipped with a one-time warning; if it is
    // present but unreadable, the check stops before any change is made.
    bool ocdPresent[2] = {readWholeFile(ocdPaths[0], ocd[0]),
                          fileExists(ocdPaths[1]) && readWholeFile(ocdPaths[1], ocd[1])};
    if (fileExists(ocdPaths[1]) && !ocdPresent[1]) {
        missingOrShort(ui, ocdPaths[1], "could not be read.");
        return false;
    }

    struct Change {
        int file; // 0 Falcon4.ct, 1 Falcon4.ocd, 2 Falcon4tree.ocd
        uint64_t at;
        std::vector<uint8_t> bytes;
    };
    std::vector<Change> changes;
    int deaggChanges = 0, bubbleChanges = 0;
    bool treeSkipped = false;
    for (int k = 0; k < classes.count(); ++k) {
        const ClassTableEntry& e = classes.entries[std::size_t(k)];
        if (!matches(e, classCode, fileType)) continue;
        // Objective classes have their deagg value checked in both objective data files, each at
        // the class's own record index.
        if (e.fileType == FileTypeObjective) {
            for (int f = 0; f < 2; ++f) {
                if (!ocdPresent[f]) {
                    if (f == 1) {
                        treeSkipped = true;
                        continue;
                    }
                    missingOrShort(ui, ocdPaths[f], "could not be read.");
                    return false;
                }
                uint64_t at = fieldAt(e.recordIndex, kOcdRecordSize, kDeaggOffset);
                if (at + 2 > ocd[f].size()) {
                    missingOrShort(ui, ocdPaths[f],
                                   formatText("does not hold record %u of CT %d.", e.recordIndex, k));
                    return false;
                }
                ByteReader r(ocd[f]);
                r.seek(std::size_t(at));
                // The field is read as a signed 16-bit value and the clamped value is written back
                // low byte first; for example, -5 becomes bytes 0xFB 0xFF.
                int16_t miles = int16_t(r.u16());
                int16_t clamped = miles;
                if (miles > deagg.max)
                    clamped = int16_t(deagg.max);
                else if (miles < deagg.min)
                    clamped = int16_t(deagg.min);
                if (clamped == miles) continue;
                changes.push_back(
                    {f + 1, at, {uint8_t(uint16_t(clamped) & 0xff), uint8_t(uint16_t(clamped) >> 8)}});
                ++deaggChanges;
            }
        }
        // Every matching class, of any File Type, has its bubble float at offset 24 of its own CT
        // record. The CT number k locates it, not the record index.
        uint64_t at = fieldAt(uint64_t(k), kClassRecordSize, kClassBubbleOffset);
        if (at + 4 > ct.size()) {
            missingOrShort(ui, ctPath, formatText("does not hold CT %d.", k));
            return false;
        }
        ByteReader r(ct);
        r.seek(std::size_t(at));
        float feet = r.f32();
        float clamped = feet;
        if (feet > bubble.max)
            clamped = bubble.max;
        else if (feet < bubble.min)
            clamped = bubble.min;
        // Unchanged values add no change, so an in-range table writes nothing and opens no
        // journal.
        if (clamped == feet) continue;
        ByteWriter w;
        w.f32(clamped);
        changes.push_back({0, at, w.take()});
        ++bubbleChanges;
    }

    if (!changes.empty()) {
        const std::filesystem::path paths[3] = {ctPath, ocdPaths[0], ocdPaths[1]};
        // Nothing has been written until here. All collected changes go through one Transaction,
        // and on failure the counters are left untouched.
        Transaction change(databaseJournal(databaseFolder(ctPath)));
        bool ok = true;
        for (const Change& c : changes)
            ok = ok && change.overwrite(paths[c.file], c.at, c.bytes);
        if (!ok || !change.commit()) {
            reportChangeFailed(ui, change.error(), ctPath, "Error");
            return false;
        }
    }
    // Counters are totals over every call made with the same DbuCounters, so a series of silent
    // calls can end with one summary message.
    counters.deagg += deaggChanges;
    counters.distance += bubbleChanges;
    // treeMissing makes the missing-tree warning appear only once per set of counters.
    if (treeSkipped && !counters.treeMissing) {
        counters.treeMissing = true;
        ui.message("Falcon4tree.ocd was not found; the Deagg distances were checked in Falcon4.ocd only.",
                   "Deagg and Bubble Distance Check Completed", Icon::Warning);
    }
    if (!silent)
        ui.message(formatText("%d Deagg distances changed.\n%d Bubble distances changed.", counters.deagg,
                              counters.distance),
                   "Deagg and Bubble Distance Check Completed", Icon::Information);
    return true;
}

bool clampLodDistances(const ClassTable& classes, HdrFile& hdr, const DbuRanges& ranges, int classCode,
                       int fileType, bool silent, DbuCounters& counters, Ui& ui) {
    // Edits only the in-memory hdr. A parent shared by several classes is visited once for each
    // class that lists it.
    for (const ClassTableEntry& e : classes.entries) {
        if (!matches(e, classCode, fileType)) continue;
        int previous = -1;
        for (int s = 0; s < kClassParentSlots; ++s) {
            const int p = e.parents[std::size_t(s)];
            // A slot is skipped when its parent is 0, equals the previous slot's parent, lies
            // beyond the header's parent count, or has a slot maximum that is not positive.
            // previous is updated even for skipped slots.
            const bool skip = p == 0 || p == previous || uint32_t(p) >= hdr.parentCount ||
                              !(ranges.slotMax[std::size_t(s)] > 0);
            previous = p;
            if (skip) continue;
            const float slotMax = ranges.slotMax[std::size_t(s)];
            const int n = std::min<int>(hdr.parents[std::size_t(p)].nLOD, kMaxLodRefs);
            if (n == 0) continue;
            auto& lods = hdr.parentData[std::size_t(p)].lods;
            auto set = [&](int i, float v) {
                if (lods[std::size_t(i)].distance != v) counters.lodChanged = true;
                lods[std::size_t(i)].distance = v;
            };
            // Walks from the last LOD down to index 1. Each is clamped to the slot maximum, then,
            // unless it is the last, set to 80% of the next one when not below it. For example,
            // 100, 5000, 4000 with a maximum of 4500: index 2 stays, and index 1 becomes 4500 and
            // then 3200. Only the clamp to the maximum adds to counters.distance.
            for (int i = n - 1; i >= 1; --i) {
                if (lods[std::size_t(i)].distance > slotMax) {
                    set(i, slotMax);
                    ++counters.distance;
                }
                if (i < n - 1 && !(lods[std::size_t(i)].distance < lods[std::size_t(i + 1)].distance))
                    set(i, float(0.8 * double(lods[std::size_t(i + 1)].distance)));
            }
            const float first = lods[0].distance;
            if (first > ranges.lod1.max)
                set(0, ranges.lod1.max);
            else if (first < ranges.lod1.min)
                set(0, ranges.lod1.min);
            const float d0 = lods[0].distance;
            // When LOD1 moved and there are middle LODs, they are spread evenly between it and the
            // last one if that span is at least 10000. For example, 500 to 20500 over five LODs
            // gives 5500, 10500 and 15500.
            if (d0 != first && n > 2) {
                const double span = std::fabs(double(lods[std::size_t(n - 1)].distance) - double(d0));
                if (span >= 10000) {
                    const double step = span / double(n - 1);
                    for (int i = 1; i <= n - 2; ++i)
                        set(i, float(double(d0) + i * step));
                }
            }
        }
    }
    // A silent call neither saves nor reports. The edited distances stay only in hdr, and
    // counters.lodChanged records whether any changed.
    if (silent) return true;
    bool saved = true;
    // The header is saved only when some distance actually changed, but the message is shown
    // either way.
    if (counters.lodChanged) saved = hdr.save(ui);
    ui.message(formatText("%d LOD distances changed.", counters.distance), "LOD Distance Check Completed",
               Icon::Information);
    return saved;
}

std::filesystem::path missingParentReportPath(const AppSettings& settings, int lastFileType) {
    return std::filesystem::path(settings.objectsFolder) /
           ("MissingParent-LOD-" + fileTypeName(lastFileType) + ".txt");
}

bool checkMissingParents(ClassTable& classes, const HdrFile& hdr, const AppSettings& settings, bool viewAll,
                         int lastFileType, bool report, Ui& ui) {
    // The table is reloaded first, so names start again from the class data files without prefixes
    // from an earlier run.
    if (!loadClassTableReporting(classes, settings, ui)) return false;
    std::string text;
    for (int k = 0; k < classes.count(); ++k) {
        ClassTableEntry& e = classes.entries[std::size_t(k)];
        if (!viewAll && e.fileType != lastFileType) continue;
        // Only the first parent slot is checked. A class is marked when that parent is 0 or out of
        // range, has no LODs, or has a first LOD whose number is not positive.
        const int p = e.parents[0];
        const char* reason = nullptr;
        const char* prefix = nullptr;
        if (p == 0 || uint32_t(p) >= hdr.parentCount) {
            reason = "No Parent#";
            prefix = "!P-";
        } else if (hdr.parents[std::size_t(p)].nLOD == 0) {
            reason = "No LODs";
            prefix = "!L-";
        } else if (hdr.parentData[std::size_t(p)].lods[0].lodNumber() <= 0) {
            reason = "No LOD1";
            prefix = "!L1-";
        } else {
            continue;
        }
        // Report lines use the name before its prefix, for example "No LODs 12 - 340 - name".
        if (report) text += formatText("%s %d - %d - %s\n", reason, k, p, e.name.c_str());
        // The prefix marks the class in memory only, and the result is cut to 23 characters.
        e.name = (prefix + e.name).substr(0, kClassNameSize - 1);
    }
    // The report file is written even when no class was found, and then holds no lines.
    if (report && !writeReportFile(missingParentReportPath(settings, lastFileType), text, ui)) return false;
    return true;
}

// Returns the number of vehicle records changed, 0 when no class is a vehicle (the vehicle file is
// then not read), or -1 after showing an error.
int trimNctr(const ClassTable& classes, const AppSettings& settings, Ui& ui) {
    const std::filesystem::path vcd = settings.gameFile("Falcon4.vcd");
    std::vector<uint8_t> bytes;
    bool any = false;
    for (const ClassTableEntry& e : classes.entries)
        any |= e.fileType == FileTypeVehicle;
    if (!any) return 0;
    if (!readWholeFile(vcd, bytes)) {
        missingOrShort(ui, vcd, "could not be read.");
        return -1;
    }
    std::vector<std::pair<uint64_t, NctrText>> changes;
    for (int k = 0; k < classes.count(); ++k) {
        const ClassTableEntry& e = classes.entries[std::size_t(k)];
        if (e.fileType != FileTypeVehicle) continue;
        // The NCTR text is a 5-byte field at offset 23 of the vehicle's 160-byte record.
        uint64_t at = fieldAt(e.recordIndex, kVcdRecordSize, kNctrOffset);
        if (at + 5 > bytes.size()) {
            missingOrShort(ui, vcd, formatText("does not hold record %u of CT %d.", e.recordIndex, k));
            return -1;
        }
        NctrText text{};
        std::memcpy(text.data(), bytes.data() + at, 5);
        // A zero-terminated text of at most five characters.
        std::size_t length = 0;
        while (length < 5 && text[length] != 0)
            ++length;
        std::string s(text.begin(), text.begin() + std::ptrdiff_t(length));
        // Empty texts and texts without any blank are left alone.
        if (s.empty() || s.find(' ') == std::string::npos) continue;
        NctrText trimmed = text;
        // For example, bytes ' ', ' ', 'A', 'B', 0 (length 4, two leading blanks) become 'A', 'B',
        // 0, 0, 0. Bytes after the original terminator are kept, and a text of only blanks becomes
        // zeros.
        std::size_t lead = s.find_first_not_of(' ');
        if (lead == std::string::npos) lead = s.size();
        // Shift left by the leading blanks; the bytes freed at the end become zero.
        for (std::size_t i = 0; i < 5; ++i)
            trimmed[i] = i + lead < length ? text[i + lead] : (i < length ? 0 : text[i]);
        // Any blank left after the shift, inside the text or at its end, becomes a zero byte.
        for (uint8_t& ch : trimmed)
            if (ch == ' ') ch = 0;
        // Only records whose bytes actually differ are written.
        if (trimmed != text) changes.emplace_back(at, trimmed);
    }
    if (!changes.empty()) {
        // All trimmed fields are written in one Transaction on the database journal.
        Transaction change(databaseJournal(databaseFolder(vcd)));
        bool ok = true;
        for (const auto& [at, t] : changes)
            ok = ok && change.overwrite(vcd, at, std::vector<uint8_t>(t.begin(), t.end()));
        if (!ok || !change.commit()) {
            reportChangeFailed(ui, change.error(), vcd, "Error");
            return -1;
        }
    }
    return int(changes.size());
}

// Each data file is read at most once per ClassNames object: tried_ stops a missing file from
// being read again, and files_ holds the bytes. Types without a class data file give an empty name
// rather than a failure. A missing file or a record beyond its end sets problem_ and returns
// nullopt.
std::optional<std::string> ClassNames::nameOf(int fileType, uint32_t record) {
    ClassDataLayout layout = classDataLayout(fileType);
    if (!layout.fileName) return std::string();
    std::size_t t = std::size_t(fileType);
    std::filesystem::path path = settings_.gameFile(layout.fileName);
    if (!tried_[t]) {
        tried_[t] = true;
        std::vector<uint8_t> bytes;
        if (readWholeFile(path, bytes)) files_[t] = std::move(bytes);
    }
    uint64_t at = fieldAt(record, layout.recordSize, layout.nameOffset);
    if (!files_[t] || at + uint64_t(layout.nameLength) > files_[t]->size()) {
        problem_ = files_[t] ? formatText("%s does not hold record %u.", path.string().c_str(), record)
                             : path.string() + " could not be read.";
        return std::nullopt;
    }
    const uint8_t* p = files_[t]->data() + at;
    std::size_t n = 0;
    // The name ends at its first zero byte or after nameLength bytes.
    while (n < std::size_t(layout.nameLength) && p[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

namespace {

// "%s (%d)\n" with the class data name for features, vehicles and weapons, else "CT (%d)\n"; nothing
// when the name could not be read.
std::optional<std::string> reportLine(ClassNames& names, const ClassRecordLinks& record, int k) {
    // Objectives and units are listed by CT number only. The other three types look up their name
    // in their class data file, which can fail.
    if (record.fileType == FileTypeFeature || record.fileType == FileTypeVehicle ||
        record.fileType == FileTypeWeapon) {
        auto name = names.nameOf(record.fileType, record.recordIndex);
        if (!name) return std::nullopt;
        return formatText("%s (%d)\n", name->c_str(), k);
    }
    return formatText("CT (%d)\n", k);
}

// Reads the record links straight from the class table file rather than from a loaded ClassTable,
// and shows a failure here so callers only return.
std::optional<std::vector<ClassRecordLinks>> classLinksReporting(const AppSettings& settings, Ui& ui) {
    auto links = readClassRecordLinks(settings);
    if (!links)
        ui.message(settings.gameFile("Falcon4.ct").string() +
                       " could not be read, or its size does not agree with its record count.",
                   "Error", Icon::Error);
    return links;
}

// Strips line ends so a single report line fits in a message.
std::string withoutLineEnd(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}

} // namespace

// Counts uses of a LOD number across the parents of every CT, returning -1 after a shown error.
// Parents beyond the header's parent count or without LODs are skipped, and at most kMaxLodRefs
// LODs of each are searched. With report on, the break after a match counts and lists each CT
// once. With report off, the continue before it counts each matching parent slot.
int findLodUsers(const HdrFile& hdr, const AppSettings& settings, const std::filesystem::path& workFolder,
                 int lod, bool report, Ui& ui) {
    auto links = classLinksReporting(settings, ui);
    if (!links) return -1;
    ClassNames names(settings);
    std::string text, firstLine;
    int uses = 0;
    for (std::size_t k = 0; k < links->size(); ++k) {
        const ClassRecordLinks& record = (*links)[k];
        for (uint16_t p : record.parents) {
            if (p >= hdr.parentCount || hdr.parents[p].nLOD == 0) continue;
            bool usesLod = false;
            for (int i = 0; i < std::min<int>(hdr.parents[p].nLOD, kMaxLodRefs); ++i)
                usesLod |= hdr.parentData[p].lods[std::size_t(i)].lodNumber() == lod;
            if (!usesLod) continue;
            ++uses;
            if (!report) continue;
            auto l = reportLine(names, record, int(k));
            if (!l) {
                ui.message(names.problem(), "Error", Icon::Error);
                return -1;
            }
            // The first line is kept so that a single use can be named in the message.
            if (firstLine.empty()) firstLine = *l;
            text += *l;
            break;
        }
    }
    if (!report) return uses;
    if (!writeReportFile(workFolder / "LODUsedBy.txt", text, ui)) return -1;
    if (uses == 1)
        ui.message(formatText("LOD #%d used by %s.", lod, withoutLineEnd(firstLine).c_str()), "LOD Used By",
                   Icon::Information);
    else if (uses > 1)
        ui.message(formatText("LOD #%d used by %d CTs.  Report in LODUsedBy.txt", lod, uses), "LOD Used By",
                   Icon::Information);
    else
        ui.message("No CTs found using this LOD.", "Unused LOD Found", Icon::Information);
    return uses;
}

// Unlike findLodUsers there is no break, so a CT that lists the parent in several slots is counted
// and listed once per slot. A parent of 0 matches every slot holding 0.
int findParentUsersReport(const AppSettings& settings, const std::filesystem::path& workFolder, int parent,
                          Ui& ui) {
    auto links = classLinksReporting(settings, ui);
    if (!links) return -1;
    ClassNames names(settings);
    std::string text, firstLine;
    int uses = 0;
    for (std::size_t k = 0; k < links->size(); ++k) {
        const ClassRecordLinks& record = (*links)[k];
        for (uint16_t p : record.parents) {
            if (p != parent) continue;
            ++uses;
            auto l = reportLine(names, record, int(k));
            if (!l) {
                ui.message(names.problem(), "Error", Icon::Error);
                return -1;
            }
            if (firstLine.empty()) firstLine = *l;
            text += *l;
        }
    }
    // The report file is always written before the message, so a failed write returns -1 without a
    // summary.
    if (!writeReportFile(workFolder / "ParentUsedBy.txt", text, ui)) return -1;
    if (uses == 1)
        ui.message(formatText("Parent #%d used by %s.", parent, withoutLineEnd(firstLine).c_str()),
                   "Parent Used By", Icon::Information);
    else if (uses > 1)
        ui.message(formatText("Parent #%d used by %d CTs.  Report in ParentUsedBy.txt", parent, uses),
                   "Parent Used By", Icon::Information);
    else
        ui.message("No CTs found using this Parent.", "Unused Parent Found", Icon::Information);
    return uses;
}

} // namespace ns
