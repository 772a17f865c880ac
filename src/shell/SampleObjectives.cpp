/*
 * Builds the sample's objective data in memory, writes it out as the FED, PHD and PD files,
 * patches the objective fields of the two OCD files, and adds two tiles and a tile script.
 * sampleObjectives describes four objectives as features and headers. addSampleObjectives walks
 * them in order, appending one FED record per feature, one PHD record per header and one PD record
 * per point, and notes in each objective's OCD record where its features and headers start. Each
 * of the three writers begins with a two-byte count that is filled in only after all records are
 * written. The OCD files must already exist with at least one record per objective, and the first
 * file that fails to write stops the rest.
 */
#include "shell/SampleObjectives.h"

#include "objectives/ObjectiveRecords.h"
#include "objectives/Pcx.h"
#include "objectives/TileLayout.h"
#include "platform/FileSystem.h"

#include <cmath>
#include <cstring>
#include <filesystem>

namespace ns {

namespace {

// CT numbers of the sample's feature classes.
constexpr uint16_t kCrate = 1, kHangar = 14, kTower = 15, kRunway = 16;

// One feature of an objective: its class number, the six codes copied into its FED record, its
// position and its heading.
struct SampleFeature {
    uint16_t ct;
    std::array<uint8_t, 6> codes;
    float x, y;
    int16_t heading;
};

// One point list of an objective. listType goes to the PHD record. slots are its six feature
// slots: kNone marks an unused slot, and the other values stay below the objective's feature count
// in each sample. heading sets the stored sine and cosine. pointType is ORed into every point's
// type.
struct SampleHeader {
    uint8_t listType;
    std::array<uint8_t, 6> slots;
    uint16_t heading;
    uint8_t pointType;
    std::vector<std::array<float, 2>> points;
};

// runway is copied to the OCD record's runway-feature byte. It is kNone where the objective has
// none, and 1 for the airbase, whose feature 1 is the runway.
struct SampleObjective {
    std::vector<SampleFeature> features;
    std::vector<SampleHeader> headers;
    uint8_t runway;
};

constexpr std::array<uint8_t, 6> kCrateCodes{3, 2, 1, 1, 1, 0}, kHangarCodes{3, 2, 2, 1, 1, 0},
    kTowerCodes{3, 2, 3, 1, 1, 0}, kRunwayCodes{3, 2, 4, 1, 1, 0};
// The same empty marker serves for unused header slots and for an objective without a runway
// feature.
constexpr uint8_t kNone = kEmptyFeatureSlot;

// The four objectives in OCD record order. Their index k becomes each header's owner and picks the
// OCD record that is patched.
std::vector<SampleObjective> sampleObjectives() {
    // The last header has no slots and no points. It still yields a PHD record, with a point count
    // of 0 and a firstPoint equal to the next PD index.
    SampleObjective airbase{
        {{kHangar, kHangarCodes, -300, 200, 0},
         {kRunway, kRunwayCodes, 0, 0, 90},
         {kTower, kTowerCodes, 250, 300, 45},
         {kCrate, kCrateCodes, -150, -250, 180},
         {kHangar, kHangarCodes, -300, 500, 0},
         {kCrate, kCrateCodes, 400, -350, 270}},
        {{8, {1, kNone, kNone, kNone, kNone, kNone}, 90, 8, {{-900, 40}, {900, 40}, {900, -40}, {-900, -40}}},
         {1,
          {0, 4, kNone, kNone, kNone, kNone},
          0,
          3,
          {{-800, 0}, {-800, 150}, {-300, 150}, {-300, 350}, {0, 350}}},
         {4, {3, kNone, kNone, kNone, kNone, kNone}, 0, 4, {{600, 600}, {650, 620}}},
         {6, {5, kNone, kNone, kNone, kNone, kNone}, 180, 6, {{-600, -500}, {500, -500}}},
         {0, {kNone, kNone, kNone, kNone, kNone, kNone}, 0, 0, {}}},
        1};
    SampleObjective farAirbase{
        {{kCrate, kCrateCodes, 0, 0, 0}, {kTower, kTowerCodes, 120, -80, 270}},
        {{4, {1, kNone, kNone, kNone, kNone, kNone}, 270, 4, {{150, -60}, {180, -90}}}},
        kNone};
    SampleObjective bridge{{{kCrate, kCrateCodes, -50, 0, 0}, {kTower, kTowerCodes, 60, 20, 90}},
                           {{11, {0, 1, kNone, kNone, kNone, kNone}, 90, 11, {{-100, 30}, {100, 30}}}},
                           kNone};
    // The depot has no headers, so its OCD firstHeader stays 0, the spare PHD record.
    SampleObjective depot{{{kCrate, kCrateCodes, 0, 0, 0},
                           {kCrate, kCrateCodes, 20, 0, 0},
                           {kHangar, kHangarCodes, 0, 80, 180}},
                          {},
                          kNone};
    return {airbase, farAirbase, bridge, depot};
}

// Stores a record count little-endian in the first two bytes, where each writer put a placeholder
// u16(0). Counts above 65535 lose their high bits.
void setCount(std::vector<uint8_t>& bytes, std::size_t count) {
    bytes[0] = uint8_t(count);
    bytes[1] = uint8_t(count >> 8);
}

// A tile: a chequer of two colours of its own.
PcxImage sampleTile(int seed) {
    PcxImage img;
    img.width = img.height = 32;
    img.pixels.resize(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            img.pixels[std::size_t(y * 32 + x)] = uint8_t(((x / 8 + y / 8) & 1) + 2 * seed);
    // The palette does not depend on the seed, so both tiles share it. Example: i=3 gives red 120,
    // green 225 and blue 145.
    for (int i = 0; i < 256; ++i) {
        img.palette[std::size_t(3 * i)] = uint8_t(120 + (i * 40) % 120);
        img.palette[std::size_t(3 * i + 1)] = uint8_t(150 + (i * 25) % 100);
        img.palette[std::size_t(3 * i + 2)] = uint8_t(100 + (i * 15) % 80);
    }
    return img;
}

} // namespace

bool addSampleObjectives(ObjectDatabase& db, Ui& ui) {
    const auto objectives = sampleObjectives();
    ByteWriter fed, phd, pd;
    // Placeholder counts, overwritten by setCount once every record is known.
    fed.u16(0);
    phd.u16(0);
    pd.u16(0);
    phd.bytes(std::array<uint8_t, kPhdRecordSize>{}.data(), kPhdRecordSize); // record 0 stays spare
    // phds starts at 1 because of the spare record, so a firstHeader of 0 can stand for no
    // headers.
    std::size_t feds = 0, phds = 1, pds = 0;
    std::vector<OcdRecord> records;
    for (std::size_t k = 0; k < objectives.size(); ++k) {
        const SampleObjective& o = objectives[k];
        OcdRecord r;
        r.featureCount = uint8_t(o.features.size());
        r.runwayFeature = o.runway;
        // Features of all objectives are laid end to end, so firstFeature is the running count:
        // airbase 0, farAirbase 6, bridge 8, depot 10.
        r.firstFeature = uint16_t(feds);
        // Headers get firstHeader values in the same way: airbase 1 (records 1..5), farAirbase 6,
        // bridge 7.
        r.firstHeader = o.headers.empty() ? 0 : uint16_t(phds);
        for (const SampleFeature& f : o.features) {
            FedRecord e;
            e.ctIndex = f.ct;
            std::copy(f.codes.begin(), f.codes.end(), e.codes.begin());
            e.x = f.x;
            e.y = f.y;
            e.heading = f.heading;
            writeFed(fed, e);
            ++feds;
        }
        for (std::size_t h = 0; h < o.headers.size(); ++h) {
            const SampleHeader& s = o.headers[h];
            PhdRecord p;
            p.owner = uint16_t(k);
            p.listType = s.listType;
            p.pointCount = uint8_t(s.points.size());
            p.features = s.slots;
            p.heading = s.heading;
            // The heading is converted to radians by 0.0174533. Heading 90 stores a sine of about
            // 1 and a cosine of about 0.
            p.sine = float(std::sin(s.heading * 0.0174533));
            p.cosine = float(std::cos(s.heading * 0.0174533));
            p.firstPoint = uint16_t(pds);
            // Chains an objective's headers: each PHD record points at the next record's index,
            // and the last gets 0. For the airbase, records 1..4 point at 2..5 and record 5 ends
            // the chain.
            p.next = h + 1 < o.headers.size() ? uint16_t(phds + 1) : 0;
            writePhd(phd, p);
            ++phds;
            for (std::size_t i = 0; i < s.points.size(); ++i) {
                PdRecord q;
                q.x = s.points[i][0];
                q.y = s.points[i][1];
                // The first and last points carry extra marks. A one-point list would carry both
                // marks, and a header with no points writes no PD record.
                q.type = uint16_t(s.pointType | (i == 0 ? kFirstPointMark : 0) |
                                  (i + 1 == s.points.size() ? kLastPointMark : 0));
                writePd(pd, q);
                ++pds;
            }
        }
        records.push_back(r);
    }
    // Counts for this data: 13 FED records, 8 PHD records counting the spare one, and 17 PD
    // records.
    setCount(fed.buffer(), feds);
    setCount(phd.buffer(), phds);
    setCount(pd.buffer(), pds);

    // The same FED bytes go to both FED files.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {{"Falcon4.fed", fed.buffer()},
                                                                       {"Falcon4tree.fed", fed.buffer()},
                                                                       {"Falcon4.phd", phd.buffer()},
                                                                       {"Falcon4.pd", pd.buffer()}};
    // The objective fields of both OCD files (names and the rest come from the class step).
    for (const char* name : {"Falcon4.ocd", "Falcon4tree.ocd"}) {
        std::vector<uint8_t> ocd;
        // Each OCD file must hold at least one record per objective past its two-byte count. A
        // missing or short file stops the step before anything is written.
        if (!readWholeFile(db.settings.gameFile(name), ocd) ||
            ocd.size() < 2 + kOcdRecordSize * records.size()) {
            ui.message(std::string("Could not read ") + name + ".", "Error", Icon::Error);
            return false;
        }
        for (std::size_t k = 0; k < records.size(); ++k) {
            // Only six bytes of each record change: the little-endian firstHeader at 26,
            // featureCount at 50, runwayFeature at 51 and the little-endian firstFeature at 52.
            // The rest of the record is kept as read.
            uint8_t* at = ocd.data() + 2 + kOcdRecordSize * k;
            at[26] = uint8_t(records[k].firstHeader);
            at[27] = uint8_t(records[k].firstHeader >> 8);
            at[50] = records[k].featureCount;
            at[51] = records[k].runwayFeature;
            at[52] = uint8_t(records[k].firstFeature);
            at[53] = uint8_t(records[k].firstFeature >> 8);
        }
        files.emplace_back(name, ocd);
    }
    // Two cells of the layout name the tiles, and tileScript turns the layout into the script
    // text.
    TileLayout tiles;
    tiles.at(2, 2) = "Tile22.pcx";
    tiles.at(1, 2) = "Tile12.pcx";
    files.emplace_back("Tile22.pcx", writePcx(sampleTile(0)));
    files.emplace_back("Tile12.pcx", writePcx(sampleTile(1)));
    std::string script = tileScript(tiles);
    files.emplace_back("AirbaseTiles.txt", std::vector<uint8_t>(script.begin(), script.end()));
    // Files are written in list order. A failure returns at once, and the files written before it
    // stay.
    for (const auto& [name, bytes] : files) {
        auto path = std::filesystem::path(db.settings.objectsFolder) / name;
        if (!writeFileAtomic(path, bytes)) {
            ui.message("Could not write " + path.string() + ".", "Error", Icon::Error);
            return false;
        }
    }
    return true;
}

} // namespace ns
