/*
 * Turns the class table into the object browser's rows and edit texts, and parses edited texts
 * back into a class entry. listedClasses filters by file type, BrowserSort orders the rows and
 * classFieldTexts fills the edit fields. The update functions check every field with leadingNumber
 * and an inclusive range before storing any of them. They then write the table and put the entry
 * back as it was when the write fails. The thumbnail helpers map a parent number through the
 * header to its first LOD and a PNG named after that LOD number.
 */
#include "shell/BrowserModel.h"

#include "database/ClassCodeNames.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace ns {

namespace {

std::string decimal(long long v) {
    return std::to_string(v);
}

// Three-way comparison that lowercases each byte through unsigned char, since tolower on a
// negative char is undefined. On a common prefix the shorter string sorts first, so "ab" comes
// before "AbC".
int compareNoCase(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int x = std::tolower(static_cast<unsigned char>(a[i]));
        int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Parent numbers are stored in 16 bits.
constexpr long long kMaxParentNumber = 65535;

// One field to check: the label used in the refusal text, a pointer to the typed text (not owned,
// so it must outlive the check) and the inclusive low and high bounds.
struct FieldRule {
    const char* label;
    const std::string* text;
    long long low, high;
};

std::optional<std::string> checkField(const FieldRule& rule, long long& value) {
    auto v = leadingNumber(*rule.text);
    if (!v || *v < rule.low || *v > rule.high) {
        return formatText("%s must be a number from %lld to %lld.", rule.label, rule.low, rule.high);
    }
    value = *v;
    return std::nullopt;
}

} // namespace

// Rows keep table order and carry the entry's index as ct, so a later sort or lookup can reach the
// entry again. With viewAll off, only entries whose fileType equals the filter's remain.
std::vector<BrowserRow> listedClasses(const ClassTable& table, const BrowserFilter& filter) {
    std::vector<BrowserRow> rows;
    for (int k = 0; k < table.count(); ++k) {
        const ClassTableEntry& e = table.entries[static_cast<std::size_t>(k)];
        if (filter.viewAll || e.fileType == filter.fileType) rows.push_back({k, e.name});
    }
    return rows;
}

void BrowserSort::click(std::vector<BrowserRow>& rows, int column) {
    // The direction is read before sorting and flipped after, so the first click sorts ascending.
    // stable_sort keeps the previous order among equal keys, so sorting by name after sorting by
    // ct leaves same-named classes in ct order.
    bool up = ascending;
    std::stable_sort(rows.begin(), rows.end(), [&](const BrowserRow& a, const BrowserRow& b) {
        int c =
            column == ColumnName ? compareNoCase(a.name, b.name) : (a.ct < b.ct ? -1 : (a.ct > b.ct ? 1 : 0));
        // Descending uses c > 0 rather than negating c < 0, which keeps a strict weak ordering
        // when keys are equal.
        return up ? c < 0 : c > 0;
    });
    ascending = !ascending;
}

// Domain, class code, mode and file type go through their text helpers, and the other numbers are
// shown as plain decimal. On update, leadingNumber reads only the leading number of each text.
ClassFieldTexts classFieldTexts(const ClassTableEntry& e) {
    ClassFieldTexts t;
    t.name = e.name;
    t.domain = domainText(e.domain);
    t.classCode = classCodeText(e.classCode);
    t.type = decimal(e.type);
    t.subtype = decimal(e.subtype);
    t.specific = decimal(e.specific);
    t.mode = modeText(e.mode);
    t.fileType = fileTypeText(e.fileType);
    t.altIndex = decimal(e.altIndex);
    t.record = decimal(e.recordIndex);
    for (int s = 0; s < kClassParentSlots; ++s)
        t.parents[static_cast<std::size_t>(s)] = decimal(e.parents[static_cast<std::size_t>(s)]);
    return t;
}

// Positional aggregate initialisation, so this order must match DataFieldInput's member order;
// name and parents are left out.
DataFieldInput dataFieldInput(const ClassFieldTexts& t) {
    return {t.domain, t.classCode, t.type, t.subtype, t.specific, t.mode, t.fileType, t.altIndex, t.record};
}

// Skips leading spaces and tabs, then calls strtoll in base 10, which also takes a sign and
// ignores trailing text, so "12abc" gives 12 and "  -5" gives -5. errno is cleared first so a
// stale ERANGE cannot refuse a good number.
std::optional<long long> leadingNumber(const std::string& text) {
    const char* s = text.c_str();
    while (*s == ' ' || *s == '\t')
        ++s;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s, &end, 10);
    if (end == s || errno == ERANGE) return std::nullopt;
    return v;
}

std::optional<int> slotParentNumber(const std::string& text) {
    auto v = leadingNumber(text);
    // Unlike leadingNumber, negative values and values above the 16-bit limit give nothing here.
    if (!v || *v < 0 || *v > kMaxParentNumber) return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<std::string> applyDataFields(ClassTableEntry& entry, const DataFieldInput& in) {
    const FieldRule rules[] = {
        {"Domain", &in.domain, 0, 255},
        {"Class", &in.classCode, 0, 255},
        {"Type", &in.type, 0, 255},
        {"Subtype", &in.subtype, 0, 255},
        {"Specific", &in.specific, 0, 255},
        {"Mode", &in.mode, 0, 255},
        {"File Type", &in.fileType, 0, 255},
        {"Alt. Index", &in.altIndex, 0, 65535},
        {"Record", &in.record, 0, 4294967295LL},
    };
    // Every field is checked before any is stored, so a refusal leaves the entry unchanged. The
    // first failing field in rule order is the one reported.
    long long v[9] = {};
    for (int i = 0; i < 9; ++i)
        if (auto refusal = checkField(rules[i], v[i])) return refusal;
    // These casts cannot truncate, because each value was checked above against the range of its
    // field's width.
    entry.domain = static_cast<uint8_t>(v[0]);
    entry.classCode = static_cast<uint8_t>(v[1]);
    entry.type = static_cast<uint8_t>(v[2]);
    entry.subtype = static_cast<uint8_t>(v[3]);
    entry.specific = static_cast<uint8_t>(v[4]);
    entry.mode = static_cast<uint8_t>(v[5]);
    entry.fileType = static_cast<uint8_t>(v[6]);
    entry.altIndex = static_cast<uint16_t>(v[7]);
    entry.recordIndex = static_cast<uint32_t>(v[8]);
    return std::nullopt;
}

std::optional<std::string> applyParentFields(ClassTableEntry& entry,
                                             const std::array<std::string, kClassParentSlots>& input) {
    static const char* const labels[kClassParentSlots] = {
        "Normal", "Repaired", "Damaged", "Destroyed", "Left Destroyed", "Right Destroyed", "Both Destroyed"};
    std::array<long long, kClassParentSlots> v{};
    // The same check-all-then-store pattern as the data fields, applied to the seven parent slots,
    // each limited to 0..kMaxParentNumber and named by its label.
    for (int s = 0; s < kClassParentSlots; ++s)
        if (auto refusal = checkField({labels[s], &input[static_cast<std::size_t>(s)], 0, kMaxParentNumber},
                                      v[static_cast<std::size_t>(s)]))
            return refusal;
    for (int s = 0; s < kClassParentSlots; ++s)
        entry.parents[static_cast<std::size_t>(s)] = static_cast<uint16_t>(v[static_cast<std::size_t>(s)]);
    return std::nullopt;
}

// Checks both that currentCt indexes the table and that one of the listed rows carries it.
std::optional<int> updateTarget(const std::vector<BrowserRow>& listed, int currentCt, int classCount) {
    if (currentCt < 0 || currentCt >= classCount) return std::nullopt;
    for (const BrowserRow& row : listed)
        if (row.ct == currentCt) return currentCt;
    return std::nullopt;
}

ClassUpdate updateClassData(ClassTable& table, const AppSettings& settings, int ct,
                            const DataFieldInput& input, Ui& ui) {
    if (ct < 0 || ct >= table.count()) return ClassUpdate::Refused;
    ClassTableEntry& entry = table.entries[static_cast<std::size_t>(ct)];
    // The copy lets a failed write restore the entry. A refusal needs no restore, because
    // applyDataFields changes nothing then.
    ClassTableEntry before = entry;
    if (auto refusal = applyDataFields(entry, input)) {
        ui.message(*refusal, "Update", Icon::Warning);
        return ClassUpdate::Refused;
    }
    // saveClassTable reports success as 0; any other result counts as a failed write.
    if (saveClassTable(table, settings) != 0) {
        entry = before;
        ui.message("Falcon4.ct could not be written; the class was left as it was.", "Error", Icon::Error);
        return ClassUpdate::NotWritten;
    }
    return ClassUpdate::Stored;
}

ClassUpdate updateClassParents(ClassTable& table, const AppSettings& settings, int ct,
                               const std::array<std::string, kClassParentSlots>& input, Ui& ui) {
    if (ct < 0 || ct >= table.count()) return ClassUpdate::Refused;
    ClassTableEntry& entry = table.entries[static_cast<std::size_t>(ct)];
    ClassTableEntry before = entry;
    if (auto refusal = applyParentFields(entry, input)) {
        ui.message(*refusal, "Update", Icon::Warning);
        return ClassUpdate::Refused;
    }
    // Only this class's parent record is written; writeClassParents reports success as true.
    if (!writeClassParents(table, settings, ct)) {
        entry = before;
        ui.message("Falcon4.ct could not be written; the parent numbers were left as they were.", "Error",
                   Icon::Error);
        return ClassUpdate::NotWritten;
    }
    return ClassUpdate::Stored;
}

int firstLodOfParent(const HdrFile& hdr, long long parent) {
    // Parent 0 and any number at or past the count of held parents give -1. Otherwise the first
    // LOD reference is used only if the header's directory holds that LOD.
    if (parent <= 0 || parent >= static_cast<long long>(hdr.heldParents().size())) return -1;
    int lod = hdr.parentData[static_cast<std::size_t>(parent)].lods[0].lodNumber();
    return hdr.holdsLod(lod) ? lod : -1;
}

std::filesystem::path thumbnailFolder(const std::string& objectsFolder) {
    return std::filesystem::path(objectsFolder) / "thumbnails";
}

std::optional<std::filesystem::path> parentThumbnail(const HdrFile& hdr, const std::string& objectsFolder,
                                                     const std::string& parentText) {
    auto parent = leadingNumber(parentText);
    int lod = parent ? firstLodOfParent(hdr, *parent) : -1;
    if (lod < 0) return std::nullopt;
    // The file name is the LOD number plus ".png": for parent text "12" whose first LOD is 345
    // this gives thumbnails/345.png. The result is nothing when that file does not exist.
    std::filesystem::path file = thumbnailFolder(objectsFolder) / (std::to_string(lod) + ".png");
    if (!fileExists(file)) return std::nullopt;
    return file;
}

} // namespace ns
