/*
 * Writes and parses the two text forms of a parent record. Writers build CR LF lines in this
 * order: a version line; for .ihr, the class name and the CT, slot and parent line; the FLOAT,
 * DWORD and six count lines; a #LAST line; one line per dynamic and slot position; then the LOD
 * lines. The Reader hands out split lines in order and keeps the first failure; each parse step
 * returns that refusal as soon as it fails. applyParentFile is the only function here that changes
 * a parent.
 */
#include "database/ParentFiles.h"

#include "platform/TextFormat.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace ns {

namespace {

constexpr const char* kImportTitle = "Parent Record Import Error";

void line(std::string& out, const std::string& text) {
    out += text;
    out += "\r\n";
}

void countLines(std::string& out, const ParentRecord& r) {
    // %10.6f keeps six decimals, so a value read back is rounded: 1.23456789 is written as "
    // 1.234568".
    line(out, formatText("FLOAT %10.6f %10.6f %10.6f %10.6f %10.6f %10.6f %10.6f", double(r.radius),
                         double(r.minX), double(r.maxX), double(r.minY), double(r.maxY), double(r.minZ),
                         double(r.maxZ)));
    // Dwords are printed as signed, e.g. 0xFFFFFFFF is written as -1; readBody turns it back into
    // the same 32 bits.
    line(out, formatText("DWORD %d %d", int32_t(r.dword1), int32_t(r.dword2)));
    line(out, formatText("NTEXT %d", int(r.textureSets)));
    line(out, formatText("NDYNX %d", int(r.dynamicCount)));
    line(out, formatText("NLODS %d", int(r.nLOD)));
    line(out, formatText("NSWCH %d", int(r.nSwitch)));
    line(out, formatText("NDOFS %d", int(r.nDOF)));
    line(out, formatText("NSLOT %d", int(r.nSlot)));
}

void positionLines(std::string& out, const ParentRecord& r, const ParentData& d) {
    // Both loops clamp to the array sizes, so an oversized count in memory cannot read past
    // dynamics or slots.
    for (int i = 0; i < int(std::min<uint32_t>(r.dynamicCount, kMaxDynamics)); ++i)
        line(out, formatText("%10.6f %10.6f %10.6f", double(d.dynamics[i].x), double(d.dynamics[i].y),
                             double(d.dynamics[i].z)));
    for (int i = 0; i < int(std::min<uint32_t>(r.nSlot, kMaxSlots)); ++i)
        line(out, formatText("%10.6f %10.6f %10.6f", double(d.slots[i].x), double(d.slots[i].y),
                             double(d.slots[i].z)));
}

int lodCountOf(const ParentRecord& r) {
    // Used as the loop bound over lods, it keeps indexing inside the kMaxLodRefs entries.
    return int(std::min<uint32_t>(r.nLOD, kMaxLodRefs));
}

// The lines of a file, without their CR LF or LF; trailing empty lines dropped.
std::vector<std::string_view> splitLines(std::string_view text) {
    // Example: "a\r\nb\n\n  \n" gives the lines "a", "b", "", "  ", and the trailing blank ones
    // are dropped, leaving "a" and "b". Blank lines in the middle are kept and count as lines. A
    // last line with no '\n' is kept.
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view l = text.substr(at, (end == std::string_view::npos ? text.size() : end) - at);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        lines.push_back(l);
        at = next;
    }
    while (!lines.empty() && lines.back().find_first_not_of(" \t\r") == std::string_view::npos)
        lines.pop_back();
    return lines;
}

std::vector<std::string> words(std::string_view l) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < l.size()) {
        // Only space, tab and CR separate words; any other character stays part of a word.
        while (i < l.size() && (l[i] == ' ' || l[i] == '\t' || l[i] == '\r'))
            ++i;
        std::size_t start = i;
        while (i < l.size() && l[i] != ' ' && l[i] != '\t' && l[i] != '\r')
            ++i;
        if (i > start) out.emplace_back(l.substr(start, i - start));
    }
    return out;
}

std::optional<double> wholeDecimal(const std::string& w) {
    if (w.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(w.c_str(), &end);
    // The whole word must be consumed, so "1.5x" is refused. errno catches out-of-range values,
    // and isfinite refuses inf and nan.
    if (errno != 0 || end != w.c_str() + w.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long long> wholeInteger(const std::string& w) {
    if (w.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(w.c_str(), &end, 10);
    // "12.0" is refused because strtoll stops at the '.'; "+7" is accepted.
    if (errno != 0 || end != w.c_str() + w.size()) return std::nullopt;
    return v;
}

// Reads the lines in order; the first problem stops it and is kept.
class Reader {
  public:
    Reader(std::string_view text) : lines_(splitLines(text)) {}

    // A failure is marked by a non-empty refusal text; every text set by fail or failType is
    // non-empty.
    bool failed() const { return !refusal_.text.empty(); }
    const ParentFileRefusal& refusal() const { return refusal_; }
    int lineNumber() const { return next_; }

    std::optional<std::string_view> nextLine(const char* what) {
        // Once the reader has failed, further calls return nothing, so later steps cannot replace
        // the first refusal.
        if (failed()) return std::nullopt;
        if (next_ >= int(lines_.size())) {
            // next_ + 1 is the 1-based number of the line that is missing.
            fail(formatText("The parent file ends before its %s (line %d).", what, next_ + 1));
            return std::nullopt;
        }
        return lines_[std::size_t(next_++)];
    }

    void fail(const std::string& why) {
        if (failed()) return;
        // Only the first failure is kept.
        refusal_.text = why + "\nNothing was imported.";
        refusal_.title = kImportTitle;
    }
    void failType(const char* text) {
        // This overwrites any earlier refusal, so a file with no lines at all, already refused by
        // nextLine, is reported as the wrong type. The "Nothing was imported." suffix is not added
        // here.
        refusal_.text = text;
        refusal_.title = "Parent Record Type Error";
        refusal_.wrongType = true;
    }

    // The words of the next line, exactly `count` of them (after `skip` leading words).
    std::optional<std::vector<std::string>> numbers(const char* what, std::size_t skip, std::size_t count) {
        // The skipped words, such as the FLOAT keyword, are dropped without being checked.
        // Example: "NTEXT 3" with skip 1 and count 1 gives ["3"], while "NTEXT 3 4" is refused.
        // After nextLine, next_ is the 1-based number of the line just read.
        auto l = nextLine(what);
        if (!l) return std::nullopt;
        auto w = words(*l);
        if (w.size() != skip + count) {
            fail(formatText("Line %d should hold the %s: %zu numbers.", next_, what, count));
            return std::nullopt;
        }
        w.erase(w.begin(), w.begin() + std::ptrdiff_t(skip));
        return w;
    }

    std::optional<float> decimal(const std::string& w, const char* what) {
        auto v = wholeDecimal(w);
        // Values beyond the float range, e.g. 1e39, are refused, so the float conversion cannot
        // overflow to infinity.
        if (!v || std::fabs(*v) > double(std::numeric_limits<float>::max())) {
            fail(formatText("The %s on line %d is not a number (\"%s\").", what, next_, w.c_str()));
            return std::nullopt;
        }
        return float(*v);
    }

    std::optional<long long> integer(const std::string& w, const char* what, long long low, long long high) {
        auto v = wholeInteger(w);
        // Both bounds are inclusive.
        if (!v || *v < low || *v > high) {
            fail(formatText("The %s on line %d is not a whole number from %lld to %lld (\"%s\").", what,
                            next_, low, high, w.c_str()));
            return std::nullopt;
        }
        return *v;
    }

    // out must hold count entries. Callers pass counts that readBody has already limited to
    // kMaxDynamics and kMaxSlots.
    bool positions(const char* what, int count, Position* out) {
        for (int i = 0; i < count; ++i) {
            auto w = numbers(what, 0, 3);
            if (!w) return false;
            auto x = decimal((*w)[0], what), y = decimal((*w)[1], what), z = decimal((*w)[2], what);
            if (!x || !y || !z) return false;
            out[i] = {*x, *y, *z};
        }
        return true;
    }

  private:
    std::vector<std::string_view> lines_;
    // The index of the next line to hand out, which is also the 1-based number of the line handed
    // out last.
    int next_ = 0;
    ParentFileRefusal refusal_;
};

bool versionIs(std::string_view first, double version) {
    // Only the first word is compared, as a number, so "1 NS Parent Info" and "1.00" both match
    // 1.0; the rest of the line is ignored.
    auto w = words(first);
    if (w.empty()) return false;
    auto v = wholeDecimal(w[0]);
    return v && *v == version;
}

// The FLOAT, DWORD and six count lines, shared by both files.
bool readBody(Reader& in, ParentRecord& r) {
    // r is the record of the content being built, so a failure part-way leaves only that copy
    // part-filled.
    auto f = in.numbers("FLOAT line (radius and hit box)", 1, 7);
    if (!f) return false;
    float* targets[] = {&r.radius, &r.minX, &r.maxX, &r.minY, &r.maxY, &r.minZ, &r.maxZ};
    for (int i = 0; i < 7; ++i) {
        auto v = in.decimal((*f)[std::size_t(i)], i == 0 ? "radius" : "hit box value");
        if (!v) return false;
        *targets[i] = *v;
    }
    auto d = in.numbers("DWORD line", 1, 2);
    if (!d) return false;
    // Written with %d: a dword above 2^31 comes back negative and is taken as the same 32 bits.
    auto d1 = in.integer((*d)[0], "first DWORD", INT32_MIN, UINT32_MAX);
    auto d2 = in.integer((*d)[1], "second DWORD", INT32_MIN, UINT32_MAX);
    if (!d1 || !d2) return false;
    // The conversion keeps the low 32 bits, e.g. -1 becomes 4294967295.
    r.dword1 = uint32_t(*d1);
    r.dword2 = uint32_t(*d2);
    struct Count {
        const char* what;
        long long high;
    };
    // The upper bounds keep NTEXT, NSWCH and NDOFS within their uint16_t and uint8_t casts below.
    // They also keep the dynamic, LOD and slot counts within the arrays that the later loops fill.
    const Count counts[] = {{"texture set count (NTEXT)", 65535}, {"dynamic count (NDYNX)", kMaxDynamics},
                            {"LOD count (NLODS)", kMaxLodRefs},   {"switch count (NSWCH)", 255},
                            {"DOF count (NDOFS)", 255},           {"slot count (NSLOT)", kMaxSlots}};
    long long values[6] = {};
    for (int i = 0; i < 6; ++i) {
        auto w = in.numbers(counts[i].what, 1, 1);
        if (!w) return false;
        auto v = in.integer((*w)[0], counts[i].what, 0, counts[i].high);
        if (!v) return false;
        values[i] = *v;
    }
    r.textureSets = uint16_t(values[0]);
    r.dynamicCount = uint16_t(values[1]);
    r.nLOD = uint8_t(values[2]);
    r.nSwitch = uint8_t(values[3]);
    r.nDOF = uint8_t(values[4]);
    r.nSlot = uint8_t(values[5]);
    return true;
}

// A LOD number whose reference 2n + 1 fits 32 bits.
constexpr long long kLodNumberLow = -(1LL << 30), kLodNumberHigh = (1LL << 30) - 1;

} // namespace

std::string parentDatText(const ParentRecord& r, const ParentData& d) {
    std::string out;
    line(out, "1.0 NS Parent Info");
    countLines(out, r);
    // The #LAST line is fixed; the readers skip its content in a .dat file.
    line(out, "#LAST 0");
    positionLines(out, r, d);
    for (int i = 0; i < lodCountOf(r); ++i)
        line(out, formatText("%d %12.6f", d.lods[i].lodNumber(), double(d.lods[i].distance)));
    return out;
}

std::string parentIhrText(const IhrHead& head, const ParentRecord& record, const ParentData& d,
                          const LodFileNames& names) {
    ParentRecord r = record;
    // The change is made on a copy, so this function leaves the caller's record as it is.
    if (r.textureSets == 0) r.textureSets = 1;
    std::string out;
    line(out, "2.0 NS Parent Info");
    line(out, head.className);
    line(out, formatText("%d %d %d", head.ct, head.slot, head.parent));
    countLines(out, r);
    bool anyName = false;
    for (const std::string& n : names)
        anyName |= !n.empty();
    // With no names at all, "999 #LAST 0" tells readParentIhr that no names follow. The second LOD
    // lines are then skipped on import, and the parent's own references are kept.
    line(out, anyName ? "#LAST 0" : "999 #LAST 0");
    positionLines(out, r, d);
    for (int i = 0; i < lodCountOf(r); ++i) {
        line(out, formatText("%12.6f", double(d.lods[i].distance)));
        // A file name takes precedence over the reference.
        if (!names[i].empty())
            line(out, "-1 " + names[i]);
        else if (d.lods[i].reference == -1)
            line(out, "-2 lod");
        else
            line(out, formatText("%d lod", d.lods[i].lodNumber()));
    }
    return out;
}

ParentFileRead readParentDat(std::string_view text) {
    Reader in(text);
    ParentFileContent c;
    auto first = in.nextLine("version line");
    if (!first || !versionIs(*first, 1.0)) {
        in.failType("This file is not a NS Parent Record file.");
        return {std::nullopt, in.refusal()};
    }
    if (!readBody(in, c.record)) return {std::nullopt, in.refusal()};
    if (!in.nextLine("#LAST line")) return {std::nullopt, in.refusal()};
    if (!in.positions("dynamic position", c.record.dynamicCount, c.dynamics.data()) ||
        !in.positions("slot position", c.record.nSlot, c.slots.data()))
        return {std::nullopt, in.refusal()};
    // nLOD was limited to kMaxLodRefs by readBody. Every LOD line in a .dat gives a reference, so
    // import replaces all of them.
    for (int i = 0; i < c.record.nLOD; ++i) {
        auto w = in.numbers("LOD line (LOD number and distance)", 0, 2);
        if (!w) return {std::nullopt, in.refusal()};
        auto n = in.integer((*w)[0], "LOD number", kLodNumberLow, kLodNumberHigh);
        auto dist = in.decimal((*w)[1], "LOD distance");
        if (!n || !dist) return {std::nullopt, in.refusal()};
        c.references[std::size_t(i)] = LodRef::fromLodNumber(int(*n));
        c.distances[std::size_t(i)] = *dist;
    }
    return {c, {}};
}

ParentFileRead readParentIhr(std::string_view text, int classCount) {
    Reader in(text);
    ParentFileContent c;
    auto first = in.nextLine("version line");
    if (!first || !versionIs(*first, 2.0)) {
        in.failType("This file is not a NS Install Parent Record file.");
        return {std::nullopt, in.refusal()};
    }
    auto name = in.nextLine("class name");
    if (!name) return {std::nullopt, in.refusal()};
    // Only the first kClassNameMax (23) characters of the line are kept.
    c.head.className = std::string(name->substr(0, kClassNameMax));
    auto head = in.numbers("CT, slot and parent numbers", 0, 3);
    if (!head) return {std::nullopt, in.refusal()};
    auto ct = in.integer((*head)[0], "CT number", 0, classCount - 1);
    if (classCount <= 0) in.fail("The class table holds no classes to install the parent for.");
    // Slot numbers 0 to 6 are accepted.
    auto slot = in.integer((*head)[1], "slot number", 0, 6);
    auto parent = in.integer((*head)[2], "parent number", 0, kMaxParents - 1);
    if (!ct || !slot || !parent) return {std::nullopt, in.refusal()};
    c.head.ct = int(*ct);
    c.head.slot = int(*slot);
    c.head.parent = int(*parent);
    if (!readBody(in, c.record)) return {std::nullopt, in.refusal()};
    auto last = in.nextLine("#LAST line");
    if (!last) return {std::nullopt, in.refusal()};
    auto lastWords = words(*last);
    // A first word starting with '#' leaves namesFollow true. Any other first word must be an
    // integer, and only 0 means names follow; "999 #LAST 0" sets it to false.
    if (!lastWords.empty() && lastWords[0][0] != '#') {
        auto v = wholeInteger(lastWords[0]);
        if (!v) {
            in.fail(formatText("Line %d should be the #LAST line.", in.lineNumber()));
            return {std::nullopt, in.refusal()};
        }
        c.namesFollow = *v == 0;
    }
    if (!in.positions("dynamic position", c.record.dynamicCount, c.dynamics.data()) ||
        !in.positions("slot position", c.record.nSlot, c.slots.data()))
        return {std::nullopt, in.refusal()};
    // Each LOD has two lines: a distance, then a number or name line. When names do not follow,
    // the second line is read but not parsed, and its reference stays empty.
    for (int i = 0; i < c.record.nLOD; ++i) {
        auto d = in.numbers("LOD distance", 0, 1);
        if (!d) return {std::nullopt, in.refusal()};
        auto dist = in.decimal((*d)[0], "LOD distance");
        if (!dist) return {std::nullopt, in.refusal()};
        c.distances[std::size_t(i)] = *dist;
        auto l = in.nextLine("LOD number line");
        if (!l) return {std::nullopt, in.refusal()};
        if (!c.namesFollow) continue;
        auto w = words(*l);
        if (w.empty()) {
            in.fail(formatText("Line %d should hold a LOD number.", in.lineNumber()));
            return {std::nullopt, in.refusal()};
        }
        auto n = in.integer(w[0], "LOD number", kLodNumberLow, kLodNumberHigh);
        if (!n) return {std::nullopt, in.refusal()};
        // -2 means nothing is installed in this slot, so its reference stays empty.
        if (*n == -2) continue;
        if (*n != -1) {
            c.references[std::size_t(i)] = LodRef::fromLodNumber(int(*n));
            continue;
        }
        // The file name is the rest of the line, blanks inside and after it kept.
        std::size_t at = l->find(w[0]) + w[0].size();
        while (at < l->size() && ((*l)[at] == ' ' || (*l)[at] == '\t'))
            ++at;
        std::string fileName(l->substr(at));
        std::string problem = lodFileNameProblem(fileName);
        if (!problem.empty()) {
            in.fail(formatText("Line %d: ", in.lineNumber()) + problem);
            return {std::nullopt, in.refusal()};
        }
        c.references[std::size_t(i)] = -1;
        c.names[std::size_t(i)] = fileName;
    }
    return {c, {}};
}

void applyParentFile(const ParentFileContent& c, ParentRecord& record, ParentData& data,
                     LodFileNames* names) {
    // The files do not carry iUnk1 and iUnk2, so the parent's own values are saved around the
    // whole-record copy.
    uint16_t iUnk1 = record.iUnk1, iUnk2 = record.iUnk2;
    record = c.record;
    record.iUnk1 = iUnk1;
    record.iUnk2 = iUnk2;
    // Only entries within the new counts are written; entries past them keep what the parent held
    // before.
    for (int i = 0; i < record.dynamicCount; ++i)
        data.dynamics[std::size_t(i)] = c.dynamics[std::size_t(i)];
    for (int i = 0; i < record.nSlot; ++i)
        data.slots[std::size_t(i)] = c.slots[std::size_t(i)];
    for (int i = 0; i < record.nLOD; ++i) {
        data.lods[std::size_t(i)].distance = c.distances[std::size_t(i)];
        // An empty reference, from a .ihr "-2" or skipped line, leaves the parent's reference as
        // it is.
        if (c.references[std::size_t(i)]) data.lods[std::size_t(i)].reference = *c.references[std::size_t(i)];
    }
    // All ten names are replaced, and slots the file named nothing for become empty.
    if (names) *names = c.names;
}

std::string lodFileNameProblem(const std::string& name) {
    if (name.empty()) return "A LOD file name is empty.";
    if (name.size() > std::size_t(kLodFileNameMax))
        return formatText("The LOD file name \"%s\" is longer than %d characters.", name.c_str(),
                          kLodFileNameMax);
    // Any ".." inside the name is refused, e.g. "a..b", along with '/', '\' and ':'.
    if (name == "." || name == ".." || name.find("..") != std::string::npos ||
        name.find_first_of("/\\:") != std::string::npos)
        return "The LOD file name \"" + name + "\" is not a plain file name inside the F4P Files folder.";
    // Bytes below 0x20 and 0x7f are refused.
    for (unsigned char ch : name)
        if (ch < 0x20 || ch == 0x7f) return "The LOD file name \"" + name + "\" holds a control character.";
    return {};
}

} // namespace ns
