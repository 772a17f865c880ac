/*
 * Builds an objects folder for the objective tests: three feature classes with models, a fourth
 * class, and a set of objectives written record by record into the OCD, FED, PHD and PD files.
 * defaultObjectives produces the specs. The constructor writes the class table and class data,
 * then calls writeObjectives. writeObjectives lays each objective's features, headers and points
 * out contiguously and links them by record index. snapshot, recordU16 and recordCount let tests
 * read the files back after an edit.
 */
#include "objectives/ObjectiveFixture.h"

#include "platform/BinaryIo.h"

#include <filesystem>

namespace ns::test {

std::vector<ObjectiveSpec> defaultObjectives() {
    std::vector<ObjectiveSpec> all;
    // Varying k gives one to three features and zero to two headers; k = 7, for example, has two
    // features, headers of one and two points, and runway 1. The ten objectives total 19 features,
    // 10 headers and 13 points.
    for (int k = 0; k < 10; ++k) {
        ObjectiveSpec o;
        for (int f = 0; f < k % 3 + 1; ++f)
            o.features.push_back({f % 3, 10.0f * k + f, -5.0f * f, 0.5f * f, int16_t(10 * f + k)});
        for (int h = 0; h < (k + 1) % 3; ++h) {
            HeaderSpec hs;
            hs.listType = h == 0 ? 1 : 4;
            hs.slots[0] = 0;
            hs.heading = uint16_t(30 * h + k);
            for (int p = 0; p < 1 + h; ++p)
                hs.points.push_back({float(k * 100 + p), float(-p), uint16_t(3 + p)});
            o.headers.push_back(hs);
        }
        o.runway = k == 7 ? 1 : 255;
        all.push_back(o);
    }
    return all;
}

ObjectiveFixture::ObjectiveFixture(const std::vector<ObjectiveSpec>& specs) : objectives(specs) {
    // LODs 0..2 are the three feature models; parents 0..2 use them.
    writeDatabase({{rootImage(4, 2, 0, 1)}, {rootImage(5, 1, 0, 2)}, {rootImage(3, 3, 0, 3)}},
                  {{0}, {1}, {2}});
    // Classes 0..2 are file type 1 and point at records 0..2 and at the three model parents; class
    // 3 has file type 3 and record 7.
    std::vector<ClassSpec> classes(4);
    for (int k = 0; k < 3; ++k) {
        // The second code is k + 1, so a feature added from class 2 reads back codes {3, 3, 1, 1,
        // 1, 0, 0, 0}.
        classes[std::size_t(k)].codes = {uint8_t(3), uint8_t(k + 1), 1, 1, 1, 0};
        classes[std::size_t(k)].parents = {uint16_t(k), uint16_t(k), 0, 0, 0, 0, 0};
        classes[std::size_t(k)].fileType = 1;
        classes[std::size_t(k)].recordIndex = uint32_t(k);
    }
    classes[3].fileType = 3;
    classes[3].recordIndex = 7;
    writeBytes(objects / "Falcon4.ct", classTableBytes(classes));
    writeBytes(objects / "Falcon4.fcd", classDataBytes(1, {"Hangar", "Tower", "Runway Strip"}));
    writeObjectives();
}

void ObjectiveFixture::writeObjectives() {
    const int n = int(objectives.size());
    ByteWriter ocd, fed, phd, pd;
    // PHD counting starts at 1 for the spare zero record, so index 0 never names a real header and
    // can stand for no headers in the OCD and for the end of a header chain.
    int fedCount = 0, phdCount = 1, pdCount = 0;
    for (const ObjectiveSpec& o : objectives) {
        fedCount += int(o.features.size());
        phdCount += int(o.headers.size());
        for (const HeaderSpec& h : o.headers)
            pdCount += int(h.points.size());
    }
    ocd.u16(uint32_t(n));
    fed.u16(uint32_t(fedCount));
    phd.u16(uint32_t(phdCount));
    pd.u16(uint32_t(pdCount));
    // 28 bytes matches the PHD record written below: 2+1+1+6+2+4+4+2+2+1+1+2.
    phd.bytes(std::vector<uint8_t>(28, 0).data(), 28); // the spare record 0
    int nextFed = 0, nextPhd = 1, nextPd = 0;
    for (int k = 0; k < n; ++k) {
        const ObjectiveSpec& o = objectives[std::size_t(k)];
        // Each OCD record is 54 bytes: id, 20-byte name, two u16s, first PHD index, 20 filler
        // bytes, a u16, feature count, runway byte, first FED index.
        ocd.u16(uint32_t(1000 + k));
        std::string name = "Objective " + std::to_string(k);
        name.resize(20, '\0');
        ocd.bytes(name.data(), 20);
        ocd.u16(0xBEEF);
        ocd.u16(uint32_t(100 + k));
        // With the default specs objective 0 gets PHD 1 and FED 0, and objective 1 gets PHD 2 and
        // FED 1.
        ocd.u16(o.headers.empty() ? 0 : uint32_t(nextPhd));
        for (int i = 0; i < 20; ++i)
            ocd.u8(uint32_t(i + k));
        ocd.u16(0x1234);
        ocd.u8(uint32_t(o.features.size()));
        ocd.u8(o.runway);
        ocd.u16(o.features.empty() ? 0 : uint32_t(nextFed));
        // Each FED record is 32 bytes; code byte 1 is ct + 1, matching the class table's second
        // code.
        for (const FeatureSpec& f : o.features) {
            fed.u16(uint32_t(f.ct));
            fed.u16(0x11);
            for (int i = 0; i < 8; ++i)
                fed.u8(uint32_t(i == 1 ? f.ct + 1 : i));
            fed.u16(77);
            fed.u16(0x22);
            fed.f32(f.x);
            fed.f32(f.y);
            fed.f32(f.z);
            fed.u16(uint16_t(f.heading));
            fed.u16(0x33);
            ++nextFed;
        }
        for (std::size_t h = 0; h < o.headers.size(); ++h) {
            const HeaderSpec& hs = o.headers[h];
            phd.u16(uint32_t(k));
            phd.u8(uint32_t(hs.listType));
            phd.u8(uint32_t(hs.points.size()));
            for (uint8_t s : hs.slots)
                phd.u8(s);
            phd.u16(hs.heading);
            phd.f32(0.25f);
            phd.f32(0.75f);
            phd.u16(uint32_t(nextPd));
            phd.u16(uint32_t(40 + k));
            phd.u8(uint32_t(h));
            phd.u8(2);
            // Incrementing before the link makes it name the following record, and the last header
            // writes 0; objective 1's headers link 2 -> 3 -> 0.
            ++nextPhd;
            phd.u16(h + 1 < o.headers.size() ? uint32_t(nextPhd) : 0);
            // PD records are 12 bytes; the header's first-point index was written before these
            // increments.
            for (const PointSpec& p : hs.points) {
                pd.f32(p.x);
                pd.f32(p.y);
                pd.u16(p.type);
                pd.u16(9);
                ++nextPd;
            }
        }
    }
    // The tree variants get byte-identical copies.
    writeBytes(objects / "Falcon4.ocd", ocd.buffer());
    writeBytes(objects / "Falcon4tree.ocd", ocd.buffer());
    writeBytes(objects / "Falcon4.fed", fed.buffer());
    writeBytes(objects / "Falcon4tree.fed", fed.buffer());
    writeBytes(objects / "Falcon4.phd", phd.buffer());
    writeBytes(objects / "Falcon4.pd", pd.buffer());
}

std::map<std::string, std::vector<uint8_t>> ObjectiveFixture::snapshot() const {
    std::map<std::string, std::vector<uint8_t>> all;
    // Only regular files are kept, keyed by bare file name, so the map orders them by name.
    for (const auto& e : std::filesystem::directory_iterator(objects))
        if (e.is_regular_file()) all[e.path().filename().string()] = readBytes(e.path());
    return all;
}

uint16_t recordU16(const std::vector<uint8_t>& file, int recordSize, int record, int offset) {
    // The 2 skips the leading u16 count; recordSize 32, record 1, offset 0 reads byte 34, the ct
    // of the second FED record.
    std::size_t at = 2 + std::size_t(recordSize) * std::size_t(record) + std::size_t(offset);
    // Out-of-range reads give 0xFFFF rather than failing.
    if (at + 2 > file.size()) return 0xFFFF;
    return uint16_t(file[at] | (file[at + 1] << 8));
}

int recordCount(const std::vector<uint8_t>& file) {
    // -1 marks a file too short to hold the count.
    return file.size() < 2 ? -1 : file[0] | (file[1] << 8);
}

} // namespace ns::test
