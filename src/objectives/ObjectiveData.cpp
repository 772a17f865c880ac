/*
 * Loads one objective from the game's counted record files (OCD, FED, CT, FCD, PHD, PD) into an
 * ObjectiveState and builds each feature's model from the LOD of its class's Normal parent.
 * SaveObjective writes the state back by rebuilding those files: the objective's feature, header
 * and point blocks are replaced in place, and every stored number that names a record behind a
 * resized block is shifted by the size difference. The same state can also go to and come from a
 * single .leo export file, which carries the objective's records and each feature's LOD number.
 * Loaders build a separate state and move it into the caller's state only once every step has
 * succeeded. Saving stages all changed files in one transaction and then brings the state's own
 * numbers in line with what was written.
 */
#include "objectives/ObjectiveData.h"

#include "database/DatabaseJournal.h"
#include "database/DialogTexts.h"
#include "database/LodStore.h"
#include "lodmodel/LodParser.h"
#include "objectives/ObjectiveRecords.h"
#include "platform/FileSystem.h"
#include "platform/FolderMemory.h"
#include "platform/TextFormat.h"
#include "platform/Transaction.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ns {

const char* const kObjectiveLoadTitle = "Objective File Load Error";
const char* const kObjectiveSaveTitle = "Objective File Save Error";
const char* const kObjectiveLoadFailed = "Objective file load was not successful.";
const char* const kObjectiveSaveFailed = "File save was not successful.";
const char* const kNotAnExportFile = "This file is not an NS-OE export file.";

namespace {

constexpr const char* kLodErrorTitle = "LOD Error";
// The largest record number and record count a file may hold. Counts are stored in two bytes (see
// setCountOf), and record numbers are kept in uint16_t fields.
constexpr int kMaxRecords = 65535;

std::string nameOf(const std::filesystem::path& p) {
    return p.filename().string();
}

// Passes every call on, but shows the node reader's unknown-kind failure in this subsystem's words.
class FeatureModelUi : public Ui {
  public:
    explicit FeatureModelUi(Ui& inner) : inner_(inner) {}
    void message(const std::string& text, const std::string& title, Icon icon) override {
        // Only this exact text is reworded. Every other message, including other node errors,
        // passes through with its own title and icon.
        if (text == "Unknown Node type reached.")
            inner_.message("Invalid node type reached.", kLodErrorTitle, Icon::Error);
        else
            inner_.message(text, title, icon);
    }
    Answer ask(const std::string& t, const std::string& ti, Icon i, Buttons b) override {
        return inner_.ask(t, ti, i, b);
    }
    FileChoice chooseFile(const FileRequest& r) override { return inner_.chooseFile(r); }
    int getNumber(const NumberRequest& r) override { return inner_.getNumber(r); }
    int getLodNumber(int c, int n) override { return inner_.getLodNumber(c, n); }
    std::optional<double> getFilterAngle(double c) override { return inner_.getFilterAngle(c); }
    std::optional<ChosenColor> chooseColor(const ChosenColor& c) override { return inner_.chooseColor(c); }
    std::unique_ptr<Progress> progress(const std::string& c) override { return inner_.progress(c); }
    void beep(Beep b) override { inner_.beep(b); }
    CheckAnswer askRemoveSubtree(CheckQuestion& q) override { return inner_.askRemoveSubtree(q); }

  private:
    Ui& inner_;
};

// Reads a counted file whole; false after a message naming it.
bool readCounted(const std::filesystem::path& path, int size, CountedFile& out, Ui& ui, const char* title) {
    // The record size is set before whole() is asked, so the byte length is judged against this
    // size. Clearing the bytes first means a failed read leaves no earlier file's data behind.
    out.recordSize = size;
    out.bytes.clear();
    if (!readWholeFile(path, out.bytes)) {
        ui.message(formatText("%s could not be read.", nameOf(path).c_str()), title, Icon::Error);
        return false;
    }
    if (!out.whole()) {
        ui.message(formatText("%s is shorter than its record count says.", nameOf(path).c_str()), title,
                   Icon::Error);
        return false;
    }
    return true;
}

// It always returns false, so callers can write `return missingRecord(...)`, or use the comma form
// `missingRecord(...), 1` where the result type differs.
bool missingRecord(Ui& ui, const std::filesystem::path& path, int64_t record, const char* title) {
    ui.message(formatText("%s holds no record %d.", nameOf(path).c_str(), int(record)), title, Icon::Error);
    return false;
}

PhdRecord phdAt(const CountedFile& phd, int j) {
    ByteReader r = phd.record(j);
    return readPhd(r);
}

OcdRecord ocdAt(const CountedFile& ocd, int j) {
    ByteReader r = ocd.record(j);
    return readOcd(r);
}

// The header numbers of the chain from first; false when it loops or leaves the file.
bool followChain(const CountedFile& phd, int first, std::vector<int>& chain) {
    chain.clear();
    // One flag per record. A negative count gives an empty table, and holds() then rejects every
    // number.
    std::vector<char> seen(std::size_t(std::max(phd.count(), 0)), 0);
    int j = first;
    for (;;) {
        // holds(j) is tested before seen is indexed, so a number outside the file never touches
        // the table. For example, 3→4→0 gives {3, 4}, while 3→4→3 fails when it reaches 3 the
        // second time.
        if (!phd.holds(j) || seen[std::size_t(j)]) return false;
        seen[std::size_t(j)] = 1;
        chain.push_back(j);
        int next = phdAt(phd, j).next;
        // A next of 0 ends the chain, so record 0 can only ever appear as the first header.
        if (next == 0) return true;
        j = next;
    }
}

std::string chainFault(int first) {
    return formatText("The point header chain starting at %d in Falcon4.phd loops or leaves the file.",
                      first);
}

void putRecord(std::vector<uint8_t>& out, const uint8_t* data, int size) {
    out.insert(out.end(), data, data + size);
}

// The count sits little-endian in the first two bytes of the file. For example, 300 = 0x012C gives
// bytes 44 and 1. Counts above 65535 would lose their high bits, so callers compare against
// kMaxRecords before calling this.
void setCountOf(std::vector<uint8_t>& bytes, int count) {
    bytes[0] = static_cast<uint8_t>(count);
    bytes[1] = static_cast<uint8_t>(count >> 8);
}

} // namespace

// The tree variant is chosen by the flag. PHD, PD, CT and FCD have no tree variant, so both OCD
// files share them.
std::string ocdFileName(bool treeFiles) {
    return treeFiles ? "Falcon4tree.ocd" : "Falcon4.ocd";
}

std::filesystem::path ocdPath(const AppSettings& settings, bool treeFiles) {
    return settings.gameFile(ocdFileName(treeFiles));
}

std::filesystem::path fedPath(const AppSettings& settings, bool treeFiles) {
    return settings.gameFile(treeFiles ? "Falcon4tree.fed" : "Falcon4.fed");
}

// The class record is always copied. The FCD record is read only for file type 1, and any other
// type returns true with just the class record filled.
bool readFeatureClass(const ObjectDatabase& db, int ctIndex, FeatureEntry& feature, Ui& ui) {
    CountedFile ct, fcd;
    auto ctFile = db.settings.gameFile("Falcon4.ct");
    auto fcdFile = db.settings.gameFile("Falcon4.fcd");
    if (!readCounted(ctFile, kCtRecordSize, ct, ui, kObjectiveLoadTitle)) return false;
    if (!ct.holds(ctIndex)) return missingRecord(ui, ctFile, ctIndex, kObjectiveLoadTitle);
    std::memcpy(feature.classRecord.data(), ct.recordData(ctIndex), kCtRecordSize);
    if (feature.fileType() != 1) return true; // the caller refuses it
    if (!readCounted(fcdFile, kFcdRecordSize, fcd, ui, kObjectiveLoadTitle)) return false;
    uint32_t record = feature.fcdNumber();
    // The uint32_t number is compared with kMaxRecords before it is turned into int, so a huge
    // value cannot wrap to a negative record number.
    if (record > uint32_t(kMaxRecords) || !fcd.holds(int(record)))
        return missingRecord(ui, fcdFile, int64_t(record), kObjectiveLoadTitle);
    std::memcpy(feature.fcdRecord.data(), fcd.recordData(int(record)), kFcdRecordSize);
    return true;
}

// Only the first LOD reference of the Normal parent counts. The result is -1 when that parent has
// none.
int normalLodOf(const ObjectDatabase& db, const FeatureEntry& feature) {
    auto refs = db.hdr.lodRefsOf(feature.normalParent());
    if (refs.empty()) return -1;
    return refs.front().lodNumber();
}

bool loadFeatureModel(const ObjectDatabase& db, FeatureEntry& feature, int lodNumber, Ui& ui) {
    if (!db.hdr.holdsLod(lodNumber)) {
        ui.message(formatText("Feature %s has no model: LOD %d is not in the LOD directory.",
                              feature.name().c_str(), lodNumber),
                   kLodErrorTitle, Icon::Error);
        return false;
    }
    std::vector<uint8_t> image;
    if (!readLodImage(db, lodNumber, ui, image)) return false;
    if (image.size() < 4) {
        ui.message("Invalid node number reached.", kLodErrorTitle, Icon::Error);
        return false;
    }
    // The first four bytes are a little-endian node count. For example, 05 00 00 00 gives 5, which
    // must lie in 1..kMaxFeatureNodes.
    uint32_t nodes = uint32_t(image[0]) | (uint32_t(image[1]) << 8) | (uint32_t(image[2]) << 16) |
                     (uint32_t(image[3]) << 24);
    if (nodes < 1 || nodes > uint32_t(kMaxFeatureNodes)) {
        ui.message("Invalid node number reached.", kLodErrorTitle, Icon::Error);
        return false;
    }
    ParseLimits limits;
    limits.maxNodes = kMaxFeatureNodes;
    limits.colorCount = int(db.hdr.colorCount);
    auto model = std::make_shared<LodModel>();
    // Parse errors are reported through the wrapper, so the node reader's unknown-kind text
    // reaches the user as this subsystem's LOD error.
    FeatureModelUi mapped(ui);
    if (!parseLodImage(image, limits, mapped, *model)) return false;
    // The model and its LOD number are set only after a successful parse, so a failure leaves the
    // feature's earlier model in place.
    feature.model = std::move(model);
    feature.lodNumber = lodNumber;
    return true;
}

void ReleaseObjective(ObjectiveState& state) {
    state = ObjectiveState{};
}

// Returns 0 on success and 1 after a message. Because the state is released first, a failed load
// leaves an empty state behind, not the previous objective.
int LoadObjective(ObjectDatabase& db, ObjectiveState& state, int n, Ui& ui) {
    ReleaseObjective(state);
    const char* title = kObjectiveLoadTitle;
    bool tree = db.settings.useTreeFiles;
    // When the tree OCD cannot be read, loading falls back to the normal files and switches the
    // setting off for later loads as well.
    if (tree && !fileReadable(ocdPath(db.settings, true))) {
        db.settings.useTreeFiles = false;
        tree = false;
    }
    CountedFile ocd, fed, ct, fcd, phd, pd;
    auto ocdFile = ocdPath(db.settings, tree);
    if (!readCounted(ocdFile, kOcdRecordSize, ocd, ui, title)) return 1;
    if (!ocd.holds(n)) return missingRecord(ui, ocdFile, n, title), 1;

    ObjectiveState next;
    next.source.kind = ObjectiveSource::Kind::Data;
    next.source.treeFiles = tree;
    next.ocdNumber = n;
    next.ocd = ocdAt(ocd, n);
    // An objective with no features is refused with a warning, before any other file is read.
    int count = next.ocd.featureCount;
    if (count == 0) {
        ui.message(formatText("Objective %d has no features.", n), title, Icon::Warning);
        return 1;
    }

    auto fedFile = fedPath(db.settings, tree);
    if (!readCounted(fedFile, kFedRecordSize, fed, ui, title)) return 1;
    auto ctFile = db.settings.gameFile("Falcon4.ct");
    if (!readCounted(ctFile, kCtRecordSize, ct, ui, title)) return 1;
    auto fcdFile = db.settings.gameFile("Falcon4.fcd");
    if (!readCounted(fcdFile, kFcdRecordSize, fcd, ui, title)) return 1;
    // The objective's features are the count consecutive FED records starting at firstFeature, and
    // each one's class and FCD records are copied in.
    for (int k = 0; k < count; ++k) {
        int e = next.ocd.firstFeature + k;
        if (!fed.holds(e)) return missingRecord(ui, fedFile, e, title), 1;
        FeatureEntry f;
        ByteReader r = fed.record(e);
        f.fed = readFed(r);
        f.on = true;
        // runwayFeature is an index within the objective, not a FED record number.
        f.runway = k == next.ocd.runwayFeature;
        // The class number is checked before the copy, so memcpy never reads past the CT bytes.
        if (!ct.holds(f.fed.ctIndex)) {
            ui.message(formatText("Feature %d names class %d, beyond the class table (Falcon4.ct).", k,
                                  int(f.fed.ctIndex)),
                       title, Icon::Error);
            return 1;
        }
        std::memcpy(f.classRecord.data(), ct.recordData(f.fed.ctIndex), kCtRecordSize);
        uint32_t record = f.fcdNumber();
        if (record > uint32_t(kMaxRecords) || !fcd.holds(int(record)))
            return missingRecord(ui, fcdFile, int64_t(record), title), 1;
        std::memcpy(f.fcdRecord.data(), fcd.recordData(int(record)), kFcdRecordSize);
        next.features.push_back(std::move(f));
    }

    // A first header of 0 means the objective has no point headers, so PHD and PD are read only
    // otherwise.
    if (next.ocd.firstHeader != 0) {
        auto phdFile = db.settings.gameFile("Falcon4.phd");
        auto pdFile = db.settings.gameFile("Falcon4.pd");
        if (!readCounted(phdFile, kPhdRecordSize, phd, ui, title)) return 1;
        if (!readCounted(pdFile, kPdRecordSize, pd, ui, title)) return 1;
        std::vector<int> chain;
        if (!followChain(phd, next.ocd.firstHeader, chain)) {
            ui.message(chainFault(next.ocd.firstHeader), title, Icon::Error);
            return 1;
        }
        for (int j : chain) {
            PointHeader h;
            h.phd = phdAt(phd, j);
            // Each header's points are pointCount consecutive PD records starting at its
            // firstPoint.
            for (int i = 0; i < h.phd.pointCount; ++i) {
                int p = h.phd.firstPoint + i;
                if (!pd.holds(p)) return missingRecord(ui, pdFile, p, title), 1;
                ByteReader r = pd.record(p);
                h.points.push_back(readPd(r));
            }
            next.headers.push_back(std::move(h));
        }
    }

    // Every feature must yield a model, and one missing LOD fails the whole load.
    for (FeatureEntry& f : next.features) {
        int lod = normalLodOf(db, f);
        if (lod < 0) {
            ui.message(formatText("Feature %s has no model: its class's Normal parent %d holds no LOD.",
                                  f.name().c_str(), int(f.normalParent())),
                       kLodErrorTitle, Icon::Error);
            return 1;
        }
        if (!loadFeatureModel(db, f, lod, ui)) return 1;
    }
    state = std::move(next);
    return 0;
}

// Writes the state as objective n. Returns SaveRefused after a message, and nothing is written
// then. Otherwise it returns SavedObjective, or SavedWithoutFeatures when the state has no
// features. With writeClassRecords, each feature's class and FCD records also go back into
// Falcon4.ct and Falcon4.fcd.
int SaveObjective(ObjectDatabase& db, ObjectiveState& state, int n, Ui& ui, bool writeClassRecords) {
    const char* title = kObjectiveSaveTitle;
    const bool tree = state.source.treeFiles;
    const int newF = int(state.features.size());
    const int newH = int(state.headers.size());
    const int newP = state.totalPoints();
    // The per-objective limits are checked before any file is read.
    if (newF > kMaxObjectiveFeatures) {
        ui.message("Features limited reached. Only 255 Features (FED) per Objective.", title, Icon::Error);
        return SaveRefused;
    }
    for (const PointHeader& h : state.headers)
        if (int(h.points.size()) > kMaxHeaderPoints) {
            ui.message("Points limit reached. Only 255 Points (PD) per Point Header.", title, Icon::Error);
            return SaveRefused;
        }

    auto ocdFile = ocdPath(db.settings, tree);
    auto otherFile = ocdPath(db.settings, !tree);
    auto fedFile = fedPath(db.settings, tree);
    auto phdFile = db.settings.gameFile("Falcon4.phd");
    auto pdFile = db.settings.gameFile("Falcon4.pd");
    auto ctFile = db.settings.gameFile("Falcon4.ct");
    auto fcdFile = db.settings.gameFile("Falcon4.fcd");
    CountedFile ocd, other, fed, phd, pd, ct, fcd;
    if (!readCounted(ocdFile, kOcdRecordSize, ocd, ui, title)) return SaveRefused;
    // Both OCD files point into the one Falcon4.phd, so both follow its moves.
    bool hasOther = fileExists(otherFile);
    if (hasOther && !readCounted(otherFile, kOcdRecordSize, other, ui, title)) return SaveRefused;
    if (!readCounted(fedFile, kFedRecordSize, fed, ui, title)) return SaveRefused;
    if (!readCounted(phdFile, kPhdRecordSize, phd, ui, title)) return SaveRefused;
    if (!readCounted(pdFile, kPdRecordSize, pd, ui, title)) return SaveRefused;
    if (writeClassRecords) {
        if (!readCounted(ctFile, kCtRecordSize, ct, ui, title)) return SaveRefused;
        if (!readCounted(fcdFile, kFcdRecordSize, fcd, ui, title)) return SaveRefused;
    }
    if (!ocd.holds(n)) return missingRecord(ui, ocdFile, n, title), SaveRefused;

    auto refuse = [&](const std::string& text) {
        ui.message(text, title, Icon::Error);
        return SaveRefused;
    };
    auto misplaced = [&](const std::filesystem::path& file) {
        return refuse(
            formatText("The records of objective %d in %s are not where its numbers say. Nothing was "
                       "saved.",
                       n, nameOf(file).c_str()));
    };

    const OcdRecord old = ocdAt(ocd, n);
    // H is the old first header, F0 the old feature count and E the old first FED record.
    const int H = old.firstHeader, F0 = old.featureCount, E = old.firstFeature;

    // Point headers: the old block, or where a first block goes.
    std::vector<int> chain;
    int Hpos = 0, L0 = 0, P = 0, P0 = 0;
    // The old headers must be numbered consecutively from H, and their points must form one run
    // from P; otherwise the in-place replacement is refused. For example, chain 10→11→12 with
    // point counts 2, 0, 3 and first points 40, 42, 42 gives L0 = 3, P = 40 and P0 = 5.
    if (H != 0) {
        if (!followChain(phd, H, chain)) return refuse(chainFault(H));
        for (std::size_t i = 0; i < chain.size(); ++i)
            if (chain[i] != H + int(i)) return misplaced(phdFile);
        Hpos = H;
        L0 = int(chain.size());
        P = phdAt(phd, H).firstPoint;
        for (int j : chain) {
            PhdRecord h = phdAt(phd, j);
            if (h.firstPoint != P + P0) return misplaced(phdFile);
            P0 += h.pointCount;
        }
        if (P + P0 > pd.count()) return misplaced(pdFile);
    } else {
        Hpos = 1;
        P = 0;
        for (int m = n - 1; m >= 0; --m) {
            int first = ocdAt(ocd, m).firstHeader;
            if (first == 0) continue;
            std::vector<int> before;
            if (!followChain(phd, first, before)) return refuse(chainFault(first));
            Hpos = *std::max_element(before.begin(), before.end()) + 1;
            P = 0;
            for (int j : before) {
                PhdRecord h = phdAt(phd, j);
                P = std::max(P, int(h.firstPoint) + int(h.pointCount));
            }
            break;
        }
        if (P > pd.count()) return misplaced(pdFile);
    }
    // The ends are the first records behind the old blocks; the deltas are signed. For example,
    // Hpos = 10, L0 = 3 and newH = 5 give oldEndH = 13 and dH = 2, so headers 13 and up move to 15
    // and up.
    const int oldEndH = Hpos + L0, oldEndP = P + P0;
    const int dH = newH - L0, dP = newP - P0;
    // When the objective had no headers and gets none, PHD and PD are left exactly as read.
    const bool touchHeaders = L0 > 0 || newH > 0;

    // Features: the old block, or behind the nearest earlier objective with features.
    int Epos = E;
    // With no old features, the new block goes right after the nearest earlier objective that has
    // features, or at record 0 when there is none. Otherwise it stays at E.
    if (F0 == 0) {
        Epos = 0;
        for (int m = n - 1; m >= 0; --m) {
            OcdRecord o = ocdAt(ocd, m);
            if (o.featureCount == 0) continue;
            Epos = o.firstFeature + o.featureCount;
            break;
        }
    }
    if (Epos + F0 > fed.count()) return misplaced(fedFile);
    const int oldEndE = Epos + F0, dF = newF - F0;

    auto tooMany = [&](const std::filesystem::path& file) {
        return refuse(
            formatText("%s would hold more than 65535 records. Nothing was saved.", nameOf(file).c_str()));
    };
    if (fed.count() + dF > kMaxRecords) return tooMany(fedFile);
    // A first block may lie beyond a file that holds only the spare record 0, or nothing yet.
    const int phdBase = touchHeaders ? std::max(phd.count(), Hpos) : phd.count();
    if (phdBase + dH > kMaxRecords) return tooMany(phdFile);
    if (pd.count() + dP > kMaxRecords) return tooMany(pdFile);

    // Numbers into the files shift exactly when what they name moved.
    bool overflow = false;
    // Numbers below `from`, which include those inside the old block, stay as they are, while
    // numbers at or past it move by `by`. For example, from = 20 and by = -2 turn 25 into 23 and
    // leave 15 alone. A result outside 0..65535 only raises the flag, which is checked before
    // anything is staged.
    auto shifted = [&](int value, int from, int by) {
        if (by == 0 || value < from) return value;
        int v = value + by;
        if (v < 0 || v > kMaxRecords) overflow = true;
        return v;
    };
    // 0 means no header, so it is never shifted.
    auto shiftHeader = [&](int value) { return value == 0 ? 0 : shifted(value, oldEndH, dH); };

    // The OCD file in use.
    const int newFirstHeader = newH > 0 ? Hpos : 0;
    std::vector<uint8_t> ocdOut(ocd.trimmed());
    // The saved objective's record comes from the state, given its new block numbers and runway
    // index; every other objective's numbers are shifted.
    for (int m = 0; m < ocd.count(); ++m) {
        OcdRecord o = ocdAt(ocd, m);
        if (m == n) {
            o = state.ocd;
            o.firstHeader = uint16_t(newFirstHeader);
            o.firstFeature = uint16_t(newF > 0 ? Epos : E);
            o.featureCount = uint8_t(newF);
            o.runwayFeature = state.runwayFeature();
        } else {
            o.firstHeader = uint16_t(shiftHeader(o.firstHeader));
            // An objective with no features and a first feature of 0 keeps the 0.
            if (o.featureCount > 0 || o.firstFeature != 0)
                o.firstFeature = uint16_t(shifted(o.firstFeature, oldEndE, dF));
        }
        ByteWriter w;
        writeOcd(w, o);
        // Records start after the two count bytes, so record m lies at 2 + m × record size.
        std::memcpy(ocdOut.data() + 2 + std::size_t(kOcdRecordSize) * m, w.buffer().data(), kOcdRecordSize);
    }
    std::vector<uint8_t> otherOut;
    // The other OCD names FED records of its own file, so only its header numbers shift. Its
    // record n, if it pointed at the same old block, takes the new first header.
    if (hasOther) {
        otherOut = other.trimmed();
        for (int m = 0; m < other.count(); ++m) {
            OcdRecord o = ocdAt(other, m);
            if (m == n && H != 0 && o.firstHeader == H)
                o.firstHeader = uint16_t(newFirstHeader);
            else
                o.firstHeader = uint16_t(shiftHeader(o.firstHeader));
            ByteWriter w;
            writeOcd(w, o);
            std::memcpy(otherOut.data() + 2 + std::size_t(kOcdRecordSize) * m, w.buffer().data(),
                        kOcdRecordSize);
        }
    }

    // FED: the records before the block, the objective's, the rest.
    std::vector<uint8_t> fedOut(2);
    // The FED count is written first, followed by the records before the block, the state's
    // features, and the records after the old block.
    setCountOf(fedOut, fed.count() + dF);
    for (int j = 0; j < Epos; ++j)
        putRecord(fedOut, fed.recordData(j), kFedRecordSize);
    for (const FeatureEntry& f : state.features) {
        ByteWriter w;
        writeFed(w, f.fed);
        fedOut.insert(fedOut.end(), w.buffer().begin(), w.buffer().end());
    }
    for (int j = oldEndE; j < fed.count(); ++j)
        putRecord(fedOut, fed.recordData(j), kFedRecordSize);

    // PHD and PD.
    std::vector<uint8_t> phdOut = phd.trimmed(), pdOut = pd.trimmed();
    if (touchHeaders) {
        auto keptHeader = [&](int j) {
            // A number past the old file gives a zero record, which fills the gap before a first
            // block.
            PhdRecord h = j < phd.count() ? phdAt(phd, j) : PhdRecord{0, 0, 0, {}, 0, 0, 0, 0, 0, 0, 0, 0};
            // Record 0 is spare: no chain starts or runs through it.
            if (j > 0) {
                h.next = uint16_t(shiftHeader(h.next));
                h.firstPoint = uint16_t(shifted(h.firstPoint, oldEndP, dP));
            }
            ByteWriter w;
            writePhd(w, h);
            return w.take();
        };
        const int before = Hpos, total = phdBase + dH;
        phdOut.assign(2, 0);
        setCountOf(phdOut, total);
        for (int j = 0; j < before; ++j) {
            auto rec = keptHeader(j);
            phdOut.insert(phdOut.end(), rec.begin(), rec.end());
        }
        int point = P;
        // New headers are given owner n, point counts from their lists, consecutive first points
        // from P, and next links to the following number. For example, Hpos = 10 with three
        // headers gives nexts 11, 12 and 0.
        for (int i = 0; i < newH; ++i) {
            PhdRecord h = state.headers[std::size_t(i)].phd;
            h.owner = uint16_t(n);
            h.pointCount = uint8_t(state.headers[std::size_t(i)].points.size());
            h.firstPoint = uint16_t(point);
            h.next = uint16_t(i + 1 < newH ? Hpos + i + 1 : 0);
            point += h.pointCount;
            ByteWriter w;
            writePhd(w, h);
            phdOut.insert(phdOut.end(), w.buffer().begin(), w.buffer().end());
        }
        for (int j = oldEndH; j < phdBase; ++j) {
            auto rec = keptHeader(j);
            phdOut.insert(phdOut.end(), rec.begin(), rec.end());
        }
        // These new block ends cannot pass through `shifted`, so they are checked here.
        if (Hpos + newH > kMaxRecords || P + newP > kMaxRecords) overflow = true;

        pdOut.assign(2, 0);
        // PD is rebuilt the same way: the points before P, the state's points in header order,
        // then the points behind the old run.
        setCountOf(pdOut, pd.count() + dP);
        for (int j = 0; j < P; ++j)
            putRecord(pdOut, pd.recordData(j), kPdRecordSize);
        for (const PointHeader& h : state.headers)
            for (const PdRecord& p : h.points) {
                ByteWriter w;
                writePd(w, p);
                pdOut.insert(pdOut.end(), w.buffer().begin(), w.buffer().end());
            }
        for (int j = oldEndP; j < pd.count(); ++j)
            putRecord(pdOut, pd.recordData(j), kPdRecordSize);
    }
    // This check runs before the transaction is opened, so an overflow leaves every file
    // untouched.
    if (overflow) return refuse("A record number would pass 65535. Nothing was saved.");

    // The class records of a replaced objective.
    std::vector<uint8_t> ctOut, fcdOut;
    // Both record numbers are checked again, because the state may name classes that the files
    // read here do not hold.
    if (writeClassRecords) {
        ctOut = ct.bytes;
        fcdOut = fcd.bytes;
        for (const FeatureEntry& f : state.features) {
            if (!ct.holds(f.fed.ctIndex)) return missingRecord(ui, ctFile, f.fed.ctIndex, title), SaveRefused;
            uint32_t record = f.fcdNumber();
            if (record > uint32_t(kMaxRecords) || !fcd.holds(int(record)))
                return missingRecord(ui, fcdFile, int64_t(record), title), SaveRefused;
            std::memcpy(ctOut.data() + 2 + std::size_t(kCtRecordSize) * f.fed.ctIndex, f.classRecord.data(),
                        kCtRecordSize);
            std::memcpy(fcdOut.data() + 2 + std::size_t(kFcdRecordSize) * record, f.fcdRecord.data(),
                        kFcdRecordSize);
        }
    }

    // Every file that changes is replaced in one transaction.
    Transaction change(databaseJournal(std::filesystem::path(db.settings.objectsFolder)));
    // Becomes true once any file differs from what was read.
    bool any = false;
    auto stage = [&](const std::filesystem::path& file, const std::vector<uint8_t>& was,
                     const std::vector<uint8_t>& now) {
        // An unchanged file is not staged at all.
        if (was == now) return true;
        any = true;
        return change.replaceFile(file, now);
    };
    bool staged =
        stage(ocdFile, ocd.bytes, ocdOut) && (!hasOther || stage(otherFile, other.bytes, otherOut)) &&
        stage(fedFile, fed.bytes, fedOut) && stage(phdFile, phd.bytes, phdOut) &&
        stage(pdFile, pd.bytes, pdOut) &&
        (!writeClassRecords || (stage(ctFile, ct.bytes, ctOut) && stage(fcdFile, fcd.bytes, fcdOut)));
    // When nothing differs, no commit is attempted and the save still succeeds.
    if (!staged || (any && !change.commit())) {
        // The failure is reported against the LOD directory's path, or against the OCD file when
        // that path is empty.
        reportChangeFailed(ui, change.error(), db.hdr.path.empty() ? ocdFile : db.hdr.path, title);
        return SaveRefused;
    }
    // The state takes the numbers just written, so the next save finds its blocks where its
    // numbers say; this mirrors the header loop above.
    state.ocdNumber = n;
    state.ocd.firstHeader = uint16_t(newFirstHeader);
    state.ocd.firstFeature = uint16_t(newF > 0 ? Epos : E);
    state.ocd.featureCount = uint8_t(newF);
    state.ocd.runwayFeature = state.runwayFeature();
    int point = P;
    for (int i = 0; i < newH; ++i) {
        PhdRecord& h = state.headers[std::size_t(i)].phd;
        h.owner = uint16_t(n);
        h.pointCount = uint8_t(state.headers[std::size_t(i)].points.size());
        h.firstPoint = uint16_t(point);
        h.next = uint16_t(i + 1 < newH ? Hpos + i + 1 : 0);
        point += h.pointCount;
    }
    state.changed = false;
    return newF > 0 ? SavedObjective : SavedWithoutFeatures;
}

// The layout is: signature, OCD number (a negative number is written as 0), tree flag, feature,
// header and point counts, the OCD record, all FED records, then all class records, all FCD
// records, the headers and points when there are any, and one u32 LOD number per feature.
std::vector<uint8_t> exportBytes(const ObjectiveState& state) {
    ByteWriter w;
    const int headers = int(state.headers.size());
    w.u32(kExportSignature);
    w.u32(uint32_t(std::max(state.ocdNumber, 0)));
    w.u32(state.source.treeFiles ? 1 : 0);
    w.u32(uint32_t(state.features.size()));
    w.u32(uint32_t(headers));
    w.u32(uint32_t(state.totalPoints()));
    OcdRecord ocd = state.ocd;
    // The header flag says whether headers follow: 0 exactly when there are none.
    ocd.firstHeader = headers == 0 ? 0 : (ocd.firstHeader != 0 ? ocd.firstHeader : 1);
    ocd.featureCount = uint8_t(state.features.size());
    ocd.runwayFeature = state.runwayFeature();
    writeOcd(w, ocd);
    for (const FeatureEntry& f : state.features)
        writeFed(w, f.fed);
    for (const FeatureEntry& f : state.features)
        w.bytes(f.classRecord.data(), f.classRecord.size());
    for (const FeatureEntry& f : state.features)
        w.bytes(f.fcdRecord.data(), f.fcdRecord.size());
    if (headers > 0) {
        for (int i = 0; i < headers; ++i) {
            PhdRecord h = state.headers[std::size_t(i)].phd;
            h.pointCount = uint8_t(state.headers[std::size_t(i)].points.size());
            // Inside the export, next only marks the chain's end. parseExportBytes checks that the
            // last header alone has 0.
            h.next = uint16_t(i + 1 < headers ? i + 1 : 0);
            writePhd(w, h);
        }
        for (const PointHeader& h : state.headers)
            for (const PdRecord& p : h.points)
                writePd(w, p);
    }
    for (const FeatureEntry& f : state.features)
        w.u32(uint32_t(f.lodNumber));
    return w.take();
}

// The write goes through writeFileAtomic, and a failure shows the save message and returns false.
bool writeExportFile(const ObjectiveState& state, const std::filesystem::path& path, Ui& ui) {
    if (!writeFileAtomic(path, exportBytes(state))) {
        ui.message(kObjectiveSaveFailed, kObjectiveSaveTitle, Icon::Error);
        return false;
    }
    return true;
}

// badSignature is true only when the first four bytes are missing or differ from the signature.
// Every other false means a damaged file. `out`, `lods` and `treeFlag` are left as they were
// unless it succeeds, though `lods` may already have been cleared.
bool parseExportBytes(const std::vector<uint8_t>& bytes, ObjectiveState& out, bool& treeFlag,
                      std::vector<int>& lods, bool& badSignature) {
    ByteReader r(bytes);
    badSignature = false;
    uint32_t signature = r.u32();
    if (r.isShort() || signature != kExportSignature) {
        badSignature = true;
        return false;
    }
    uint32_t ocdNumber = r.u32(), tree = r.u32(), features = r.u32(), headers = r.u32(), points = r.u32();
    // Feature counts above the objective limit and OCD numbers above 65535 are refused before
    // anything is sized.
    if (r.isShort() || features > uint32_t(kMaxObjectiveFeatures) || ocdNumber > uint32_t(kMaxRecords))
        return false;
    ObjectiveState s;
    s.source.kind = ObjectiveSource::Kind::ExportFile;
    s.source.treeFiles = tree != 0;
    s.ocdNumber = int(ocdNumber);
    s.ocd = readOcd(r);
    // Every record must be there before anything is reserved for it.
    const uint64_t featureBytes = uint64_t(features) * (kFedRecordSize + kCtRecordSize + kFcdRecordSize + 4);
    if (r.isShort() || r.remaining() < featureBytes) return false;
    s.features.resize(features);
    for (FeatureEntry& f : s.features)
        f.fed = readFed(r);
    for (FeatureEntry& f : s.features)
        r.bytes(f.classRecord.data(), f.classRecord.size());
    for (FeatureEntry& f : s.features)
        r.bytes(f.fcdRecord.data(), f.fcdRecord.size());
    if (s.ocd.firstHeader != 0 && headers != 0) {
        // The headers, points and the LOD numbers that follow must all fit in the remaining bytes
        // before the headers are resized.
        if (r.remaining() <
            uint64_t(headers) * kPhdRecordSize + uint64_t(points) * kPdRecordSize + 4 * features)
            return false;
        s.headers.resize(headers);
        uint64_t sum = 0;
        for (uint32_t i = 0; i < headers; ++i) {
            PointHeader& h = s.headers[i];
            h.phd = readPhd(r);
            // The chain ends at exactly the count.
            if ((h.phd.next == 0) != (i + 1 == headers)) return false;
            sum += h.phd.pointCount;
        }
        // The header counts must add up to the stored point total.
        if (sum != points) return false;
        for (PointHeader& h : s.headers) {
            h.points.resize(h.phd.pointCount);
            for (PdRecord& p : h.points)
                p = readPd(r);
        }
    }
    lods.clear();
    // Reads past the end are caught by the isShort check right after the loop.
    for (uint32_t k = 0; k < features; ++k)
        lods.push_back(r.i32());
    if (r.isShort()) return false;
    for (uint32_t k = 0; k < features; ++k) {
        s.features[k].runway = k == s.ocd.runwayFeature;
        s.features[k].lodNumber = lods[k];
    }
    treeFlag = tree != 0;
    out = std::move(s);
    return true;
}

// A failure leaves both the state and the tree setting as they were. On success, the file's tree
// flag becomes the setting, and the export path is remembered for saveObjectiveAsLoaded.
bool readExportFile(ObjectDatabase& db, const std::filesystem::path& path, ObjectiveState& state, Ui& ui) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes)) {
        ui.message(kObjectiveLoadFailed, kObjectiveLoadTitle, Icon::Error);
        return false;
    }
    ObjectiveState next;
    bool tree = false, badSignature = false;
    std::vector<int> lods;
    if (!parseExportBytes(bytes, next, tree, lods, badSignature)) {
        if (badSignature)
            ui.message(kNotAnExportFile, "Objective File Error", Icon::Error);
        else
            ui.message(kObjectiveLoadFailed, kObjectiveLoadTitle, Icon::Error);
        return false;
    }
    // lods has exactly one number per feature, since parseExportBytes filled both with the same
    // count.
    for (std::size_t k = 0; k < next.features.size(); ++k)
        if (!loadFeatureModel(db, next.features[k], lods[k], ui)) {
            ui.message(kObjectiveLoadFailed, kObjectiveLoadTitle, Icon::Error);
            return false;
        }
    next.source.exportPath = path.string();
    db.settings.useTreeFiles = tree;
    state = std::move(next);
    return true;
}

namespace {
// The store key under which chooseFileRemembered keeps the last export folder.
constexpr const char* kExportFolderKey = "OE Export Files";

FileRequest exportRequest(FileRequest::Mode mode) {
    FileRequest r;
    r.mode = mode;
    r.title = mode == FileRequest::Mode::Save ? "Save Objective To A File" : "Load Exported Objective";
    r.filters = {{"Export File", "*.leo"}};
    r.presetName = "*.leo";
    // Opening needs an existing file; saving may name a new one.
    r.mustExist = mode != FileRequest::Mode::Save;
    return r;
}

FileChoice chooseExport(ObjectDatabase& db, Ui& ui, bool saving) {
    FileChoice choice = chooseFileRemembered(
        ui, db.store, kExportFolderKey,
        exportRequest(saving ? FileRequest::Mode::Save : FileRequest::Mode::Open), db.settings.startFolder);
    // An error code is shown, but the choice is still returned, so the checks below decide the
    // outcome.
    if (choice.errorCode != 0)
        ui.message(formatText(saving ? "File save error# %d" : "File open error# %d", choice.errorCode),
                   "Error", Icon::Error);
    // An empty path counts as a cancel.
    if (!choice.ok || choice.path().empty()) choice.ok = false;
    return choice;
}
} // namespace

bool ExportObjective(ObjectDatabase& db, ObjectiveState& state, Ui& ui) {
    if (!state.loaded()) return false;
    FileChoice choice = chooseExport(db, ui, true);
    if (!choice.ok) return false;
    std::string path = choice.path();
    // Appends .leo when the extension differs, so "a.txt" becomes "a.txt.leo".
    if (std::filesystem::path(path).extension().string() != ".leo") path += ".leo";
    return writeExportFile(state, path, ui);
}

bool ImportObjective(ObjectDatabase& db, ObjectiveState& state, Ui& ui) {
    FileChoice choice = chooseExport(db, ui, false);
    if (!choice.ok) return false;
    return readExportFile(db, choice.path(), state, ui);
}

bool ReplaceObjective(ObjectDatabase& db, ObjectiveState& state, Ui& ui,
                      const std::function<std::optional<int>()>& chooseOcd) {
    // Only an objective loaded from an export file can replace an OCD record, and it brings its
    // class records with it.
    if (state.source.kind != ObjectiveSource::Kind::ExportFile) return false;
    std::optional<int> n = chooseOcd();
    if (!n) return false;
    if (SaveObjective(db, state, *n, ui, true) == SaveRefused) return false;
    ui.beep(Beep::Default);
    return true;
}

// An export-loaded objective goes back to its file without asking; a data-loaded one goes back to
// its own OCD number. Any other kind returns false.
bool saveObjectiveAsLoaded(ObjectDatabase& db, ObjectiveState& state, Ui& ui) {
    if (state.source.kind == ObjectiveSource::Kind::ExportFile) {
        if (!writeExportFile(state, state.source.exportPath, ui)) return false;
        state.changed = false;
        return true;
    }
    if (state.source.kind != ObjectiveSource::Kind::Data) return false;
    return SaveObjective(db, state, state.ocdNumber, ui) != SaveRefused;
}

PendingObjective pendingObjective(ObjectDatabase& db, ObjectiveState& state, Ui& ui) {
    PendingObjective p;
    p.changed = state.loaded() && state.changed;
    // The lambdas hold references, so the returned object must not outlive db, state or ui.
    p.save = [&db, &state, &ui] { return saveObjectiveAsLoaded(db, state, ui); };
    p.discard = [&state] { state.changed = false; };
    return p;
}

namespace {
// Degrees into 0..359 for any whole angle.
int wrapDegrees(long long degrees) {
    // For example, -90 gives 270 and 725 gives 5.
    long long d = degrees % 360;
    return int(d < 0 ? d + 360 : d);
}
} // namespace

void rotateObjective(ObjectiveState& state, int degrees) {
    // 0.0174533 is the degrees-to-radians factor. With these signs a point turns clockwise, so 90°
    // takes (1, 0) to about (0, -1), and the headings grow by the same angle.
    const double a = double(wrapDegrees(degrees)) * 0.0174533;
    const double c = std::cos(a), s = std::sin(a);
    auto turn = [&](float& x, float& y) {
        double nx = x * c + y * s, ny = -x * s + y * c;
        x = float(nx);
        y = float(ny);
    };
    for (FeatureEntry& f : state.features) {
        f.fed.heading = int16_t(wrapDegrees(static_cast<long long>(f.fed.heading) + degrees));
        turn(f.fed.x, f.fed.y);
    }
    for (PointHeader& h : state.headers) {
        // Header headings are wrapped to 0..359, and their stored sine and cosine are recomputed
        // to match.
        int heading = wrapDegrees(static_cast<long long>(h.phd.heading) + degrees);
        h.phd.heading = uint16_t(heading);
        h.phd.sine = float(std::sin(heading * 0.0174533));
        h.phd.cosine = float(std::cos(heading * 0.0174533));
        for (PdRecord& p : h.points)
            turn(p.x, p.y);
    }
    // Any nonzero angle marks the objective changed, even 360 where nothing moves.
    if (degrees != 0) state.changed = true;
}

bool RotateObjective(ObjectiveState& state, Ui& ui) {
    if (!state.loaded()) return false;
    // A cancelled angle request returns false and leaves the objective untouched.
    std::optional<int> angle = ui.getAngle(numberRequest(NumberMode::Angle));
    if (!angle) return false;
    rotateObjective(state, *angle);
    return true;
}

} // namespace ns
