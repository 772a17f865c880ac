/*
 * Opens a class file, seeks to one fixed-width field of one record, and reads or overwrites that
 * field in place, leaving the rest of the file untouched. fieldAt gives the byte position. openAt
 * refuses any record whose field would run past the end of the file. readClassRecordLinks instead
 * reads all of Falcon4.ct at once, after classTableShape has accepted its size.
 */
#include "database/ClassFields.h"

#include "platform/BinaryIo.h"
#include "platform/FileSystem.h"

#include <algorithm>

namespace ns {

namespace {

constexpr int kObjectiveRecordSize = 54;
constexpr int kDeaggOffset = 24;
constexpr int kVehicleRecordSize = 160;
constexpr int kNctrOffset = 23;

uint64_t fieldAt(int record, int recordSize, int offset) {
    // Records start after the file's first 2 bytes. The deagg field of objective record 3 lies at
    // 2 + 54 × 3 + 24 = 188.
    return 2 + uint64_t(recordSize) * uint64_t(record) + uint64_t(offset);
}

// Opens the file positioned at a field that lies wholly inside it.
bool openAt(BinaryFile& f, const std::filesystem::path& path, BinaryFile::Mode mode, int record,
            int recordSize, int offset, int width) {
    // A negative record is refused before the file is opened. The size check ensures that all
    // width bytes of the field exist, so a write never extends the file.
    if (record < 0 || !f.open(path, mode)) return false;
    uint64_t at = fieldAt(record, recordSize, offset);
    return at + uint64_t(width) <= f.size() && f.seek(at);
}

std::filesystem::path ocdPath(const AppSettings& settings, bool treeFile) {
    // treeFile chooses Falcon4tree.ocd over Falcon4.ocd; both share the same record layout.
    return settings.gameFile(treeFile ? "Falcon4tree.ocd" : "Falcon4.ocd");
}

} // namespace

std::optional<float> readBubbleDistance(const AppSettings& settings, int ctNumber) {
    BinaryFile f;
    if (!openAt(f, settings.gameFile("Falcon4.ct"), BinaryFile::Mode::Read, ctNumber, kClassRecordSize,
                kClassBubbleOffset, 4))
        return std::nullopt;
    return f.f32();
}

bool writeBubbleDistance(const AppSettings& settings, int ctNumber, float feet) {
    BinaryFile f;
    if (!openAt(f, settings.gameFile("Falcon4.ct"), BinaryFile::Mode::Update, ctNumber, kClassRecordSize,
                kClassBubbleOffset, 4))
        return false;
    f.putF32(feet);
    // The write counts as done only if closing the file succeeds.
    return f.close();
}

std::optional<int16_t> readDeaggDistance(const AppSettings& settings, int record, bool treeFile) {
    BinaryFile f;
    if (!openAt(f, ocdPath(settings, treeFile), BinaryFile::Mode::Read, record, kObjectiveRecordSize,
                kDeaggOffset, 2))
        return std::nullopt;
    return f.i16();
}

bool writeDeaggDistance(const AppSettings& settings, int record, bool treeFile, int16_t miles) {
    BinaryFile f;
    if (!openAt(f, ocdPath(settings, treeFile), BinaryFile::Mode::Update, record, kObjectiveRecordSize,
                kDeaggOffset, 2))
        return false;
    // Written as an unsigned 16-bit value with the same bits, so negative distances keep their
    // encoding.
    f.putU16(static_cast<uint16_t>(miles));
    return f.close();
}

std::optional<NctrText> readNctr(const AppSettings& settings, int record) {
    BinaryFile f;
    if (!openAt(f, settings.gameFile("Falcon4.vcd"), BinaryFile::Mode::Read, record, kVehicleRecordSize,
                kNctrOffset, 5))
        return std::nullopt;
    NctrText text{};
    f.bytes(text.data(), text.size());
    return text;
}

bool writeNctr(const AppSettings& settings, int record, const NctrText& text) {
    BinaryFile f;
    if (!openAt(f, settings.gameFile("Falcon4.vcd"), BinaryFile::Mode::Update, record, kVehicleRecordSize,
                kNctrOffset, 5))
        return false;
    f.putBytes(text.data(), text.size());
    return f.close();
}

std::optional<std::vector<ClassRecordLinks>> readClassRecordLinks(const AppSettings& settings) {
    std::vector<uint8_t> bytes;
    int count = 0;
    // Only a table that classTableShape reports as ClassLoaded is read; the count it sets sizes
    // the result.
    if (!readWholeFile(settings.gameFile("Falcon4.ct"), bytes) ||
        classTableShape(bytes, count) != ClassLoaded)
        return std::nullopt;
    ByteReader r(bytes);
    std::vector<ClassRecordLinks> links(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        ClassRecordLinks& l = links[static_cast<std::size_t>(k)];
        // Each record is reached by seeking to its field. The parent slots are read in order, and
        // the file-type byte is followed directly by the 32-bit record index.
        r.seek(fieldAt(k, kClassRecordSize, kClassParentsOffset));
        for (auto& p : l.parents)
            p = r.u16();
        r.seek(fieldAt(k, kClassRecordSize, kClassFileTypeOffset));
        l.fileType = r.u8();
        l.recordIndex = r.u32();
    }
    return links;
}

} // namespace ns
