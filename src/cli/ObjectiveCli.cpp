/*
 * Prints an objective's state and applies a sequence of edit operations given as command-line
 * words. Each record of the objective, its features, point headers and points, is first turned
 * into an ordered list of name/value pairs (Fields). That list is then written either as one text
 * line or as one JSON object. runObjectiveOps reads the words as an operation name followed by a
 * fixed number of arguments and checks each argument against a range. It then calls the objective
 * list helpers with an ObjectiveLists selection. Any error is raised as an OpError, which stops
 * the whole run with a message on stderr.
 */
#include "cli/ObjectiveCli.h"

#include "objectives/ObjectiveData.h"
#include "objectives/ObjectiveLists.h"
#include "objectives/ObjectiveRecords.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace ns::cli {

namespace {

// Each byte becomes two lowercase hex digits, high nibble first, for example 0x3A becomes "3a".
std::string hex(const uint8_t* data, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

std::string num(float v) {
    char buf[64];
    // Nine significant digits are enough to restore any float exactly from its text.
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

// In text output, strings are quoted but not escaped; in JSON output they are escaped.
std::string quoted(const std::string& s, bool json) {
    return "\"" + (json ? jsonEscape(s) : s) + "\"";
}

// One record as ordered name/value pairs, printed as a text line or a JSON object.
struct Fields {
    // Insertion order is output order; values are stored already formatted, so strings must be
    // passed through quoted() first and numbers stay bare.
    std::vector<std::pair<std::string, std::string>> items;
    Fields& add(const std::string& name, const std::string& value) {
        items.emplace_back(name, value);
        return *this;
    }
    Fields& add(const std::string& name, long long value) { return add(name, std::to_string(value)); }
    std::string text() const {
        std::string out;
        for (const auto& [name, value] : items)
            out += (out.empty() ? "" : " ") + name + " " + value;
        return out;
    }
    std::string json() const {
        std::string out = "{";
        for (const auto& [name, value] : items)
            out += (out.size() > 1 ? ", " : "") + std::string("\"") + name + "\": " + value;
        return out + "}";
    }
};

Fields ocdFields(const OcdRecord& o, bool json) {
    Fields f;
    f.add("word0", o.word0)
        .add("name", quoted(o.nameText(), json))
        .add("nameBytes", quoted(hex(o.name.data(), o.name.size()), json))
        .add("word22", o.word22)
        .add("deaggDistance", o.deaggDistance)
        .add("firstHeader", o.firstHeader)
        .add("bytes28", quoted(hex(o.bytes28.data(), o.bytes28.size()), json))
        .add("word48", o.word48)
        .add("featureCount", o.featureCount)
        .add("runwayFeature", o.runwayFeature)
        .add("firstFeature", o.firstFeature);
    return f;
}

Fields featureFields(const ObjectiveState& s, std::size_t k, bool json) {
    const FeatureEntry& e = s.features[k];
    const FedRecord& d = e.fed;
    Fields f;
    f.add("feature", static_cast<long long>(k))
        .add("name", quoted(e.name(), json))
        .add("ctIndex", d.ctIndex)
        .add("unk1", d.unk1)
        .add("codes", quoted(hex(d.codes.data(), d.codes.size()), json))
        .add("value", d.value)
        .add("unk2", d.unk2)
        .add("x", num(d.x))
        .add("y", num(d.y))
        .add("z", num(d.z))
        .add("heading", d.heading)
        .add("unk3", d.unk3)
        .add("on", e.on ? 1 : 0)
        .add("runway", k == s.runwayFeature() ? 1 : 0)
        .add("lod", e.lodNumber)
        .add("nodes", e.model ? e.model->nodeCount() : 0)
        .add("classRecord", quoted(hex(e.classRecord.data(), e.classRecord.size()), json))
        .add("fcdRecord", quoted(hex(e.fcdRecord.data(), e.fcdRecord.size()), json));
    return f;
}

Fields headerFields(const PointHeader& h, std::size_t i, bool json) {
    const PhdRecord& p = h.phd;
    Fields f;
    std::string slots;
    for (uint8_t s : p.features)
        slots += (slots.empty() ? "" : json ? ", " : ",") + std::to_string(s);
    f.add("header", static_cast<long long>(i))
        .add("owner", p.owner)
        .add("listType", p.listType)
        .add("listTypeName", quoted(listTypeName(p.listType), json))
        .add("pointCount", p.pointCount)
        .add("features", json ? "[" + slots + "]" : slots)
        .add("heading", p.heading)
        .add("sine", num(p.sine))
        .add("cosine", num(p.cosine))
        .add("firstPoint", p.firstPoint)
        .add("textureId", p.textureId)
        .add("runwayNumber", p.runwayNumber)
        .add("lrBuilding", p.lrBuilding)
        .add("next", p.next);
    return f;
}

Fields pointFields(const PdRecord& p, std::size_t j, bool json) {
    Fields f;
    f.add("point", static_cast<long long>(j))
        .add("x", num(p.x))
        .add("y", num(p.y))
        .add("type", p.type)
        .add("typeName", quoted(pointTypeName(p.type & 0xFF), json))
        .add("first", (p.type & kFirstPointMark) ? 1 : 0)
        .add("last", (p.type & kLastPointMark) ? 1 : 0)
        .add("flag", p.flag);
    return f;
}

} // namespace

void printObjective(const ObjectiveState& s, const std::string& from, bool json) {
    if (json) {
        std::printf(
            "{\"ocd\": %d, \"from\": \"%s\", \"treeFiles\": %s, \"totalPoints\": %d,\n\"record\": %s,\n"
            "\"features\": [",
            s.ocdNumber, jsonEscape(from).c_str(), s.source.treeFiles ? "true" : "false", s.totalPoints(),
            ocdFields(s.ocd, true).json().c_str());
        for (std::size_t k = 0; k < s.features.size(); ++k)
            std::printf("%s\n  %s", k ? "," : "", featureFields(s, k, true).json().c_str());
        std::printf("],\n\"headers\": [");
        for (std::size_t i = 0; i < s.headers.size(); ++i) {
            std::string h = headerFields(s.headers[i], i, true).json();
            // The closing brace is removed so the points array can be added to the same object;
            // the "]}" printed after the points closes both.
            h.pop_back();
            std::printf("%s\n  %s, \"points\": [", i ? "," : "", h.c_str());
            for (std::size_t j = 0; j < s.headers[i].points.size(); ++j)
                std::printf("%s\n    %s", j ? "," : "",
                            pointFields(s.headers[i].points[j], j, true).json().c_str());
            std::printf("]}");
        }
        std::printf("]}\n");
        return;
    }
    std::printf("objective %d from %s%s, %zu features, %zu headers, %d points\n", s.ocdNumber, from.c_str(),
                s.source.treeFiles ? " (tree files)" : "", s.features.size(), s.headers.size(),
                s.totalPoints());
    std::printf("record %s\n", ocdFields(s.ocd, false).text().c_str());
    for (std::size_t k = 0; k < s.features.size(); ++k)
        std::printf("%s\n", featureFields(s, k, false).text().c_str());
    for (std::size_t i = 0; i < s.headers.size(); ++i) {
        std::printf("%s\n", headerFields(s.headers[i], i, false).text().c_str());
        for (std::size_t j = 0; j < s.headers[i].points.size(); ++j)
            std::printf("  %s\n", pointFields(s.headers[i].points[j], j, false).text().c_str());
    }
}

namespace {

struct OpError {
    std::string text;
};

long long integer(const std::string& w, long long low, long long high, const std::string& what) {
    long long v = 0;
    // Every range error names the value, its bounds and the word given, for example: the feature
    // must be a whole number from 0 to 3, not "7".
    if (!parseInt(w, v) || v < low || v > high)
        throw OpError{what + " must be a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high) + ", not \"" + w + "\""};
    return v;
}

float decimal(const std::string& w, const std::string& what) {
    char* end = nullptr;
    float v = std::strtof(w.c_str(), &end);
    // The empty check is needed because strtof stops at once on "", leaving end at the terminator;
    // isfinite rejects "inf" and "nan", which strtof accepts.
    if (w.empty() || *end != '\0' || !std::isfinite(v))
        throw OpError{what + " must be a number, not \"" + w + "\""};
    return v;
}

bool direction(const std::string& w) {
    if (w == "up") return true;
    if (w == "down") return false;
    throw OpError{"the direction must be up or down, not \"" + w + "\""};
}

} // namespace

bool runObjectiveOps(const std::vector<std::string>& words, std::size_t first, ObjectDatabase& db,
                     ObjectiveState& s, ConsoleUi& ui) {
    using List = ObjectiveLists::List;
    // The number of argument words that follow each operation word.
    static const std::map<std::string, int> arity = {
        {"feature-add", 1},   {"feature-delete", 1}, {"feature-copy", 1}, {"feature-move", 2},
        {"feature-paste", 1}, {"header-delete", 1},  {"header-copy", 1},  {"header-move", 2},
        {"header-paste", 1},  {"header-add", 1},     {"point-add", 2},    {"point-paste", 2},
        {"point-delete", 2},  {"point-copy", 2},     {"point-move", 3},   {"feature-set", 5},
        {"header-set", 9},    {"point-set", 6},      {"rotate", 1}};
    ObjectiveLists l;
    std::size_t i = first;
    while (i < words.size()) {
        const std::string op = words[i];
        auto it = arity.find(op);
        try {
            if (it == arity.end()) throw OpError{"unknown op \"" + op + "\""};
            // Example: "point-move 0 3" at the end of the words has two arguments where three are
            // needed, so it fails here.
            if (i + 1 + std::size_t(it->second) > words.size()) throw OpError{"missing arguments"};
            std::vector<std::string> a(words.begin() + std::ptrdiff_t(i + 1),
                                       words.begin() + std::ptrdiff_t(i + 1 + it->second));
            // i moves past the operation and its arguments before they are checked; that is
            // harmless because any error ends the run.
            i += 1 + std::size_t(it->second);
            // The counts are read again for each operation, so an operation sees the features and
            // headers added or deleted by the ones before it.
            const long long nf = static_cast<long long>(s.features.size()),
                            nh = static_cast<long long>(s.headers.size());
            auto feature = [&](const std::string& w) {
                // An empty list is reported separately, since the range 0 to -1 would make no
                // sense.
                if (nf == 0) throw OpError{"the objective has no features"};
                return int(integer(w, 0, nf - 1, "the feature"));
            };
            auto header = [&](const std::string& w) {
                if (nh == 0) throw OpError{"the objective has no point headers"};
                return int(integer(w, 0, nh - 1, "the point header"));
            };
            auto point = [&](int h, const std::string& w) {
                // h has already passed header(), so indexing the header here stays in range.
                long long np = static_cast<long long>(s.headers[std::size_t(h)].points.size());
                if (np == 0) throw OpError{"point header " + std::to_string(h) + " has no points"};
                return int(integer(w, 0, np - 1, "the point"));
            };
            bool ok = false;
            // "header-move" splits into "header" and "move". "rotate" has no hyphen: find returns
            // npos, npos + 1 wraps to 0, and kind and verb are both "rotate"; that op is handled
            // first.
            const std::string kind = op.substr(0, op.find('-')), verb = op.substr(op.find('-') + 1);
            l.active = kind == "feature" ? List::Features : kind == "header" ? List::Headers : List::Points;
            if (op == "rotate") {
                rotateObjective(s, int(integer(a[0], -1000000, 1000000, "the angle")));
                ok = true;
            } else if (op == "feature-add") {
                int ct = int(integer(a[0], 0, 65535, "the class"));
                ok = addItem(db, s, l, ui, [ct] { return std::optional<int>{ct}; });
            } else if (verb == "set") {
                if (kind == "feature") {
                    FedRecord& f = s.features[std::size_t(feature(a[0]))].fed;
                    float x = decimal(a[1], "X"), y = decimal(a[2], "Y"), z = decimal(a[3], "Z");
                    // A feature heading takes the whole int16 range, while a header heading below
                    // is limited to 0 to 359.
                    int16_t heading = int16_t(integer(a[4], -32768, 32767, "the heading"));
                    f.x = x, f.y = y, f.z = z, f.heading = heading;
                } else if (kind == "header") {
                    PointHeader& h = s.headers[std::size_t(header(a[0]))];
                    uint8_t type = uint8_t(integer(a[1], 0, 255, "the list type"));
                    uint16_t heading = uint16_t(integer(a[2], 0, 359, "the heading"));
                    std::array<uint8_t, 6> slots{};
                    for (int k = 0; k < 6; ++k)
                        slots[std::size_t(k)] =
                            uint8_t(integer(a[std::size_t(3 + k)], 0, 255, "a feature slot"));
                    h.phd.listType = type;
                    h.phd.heading = heading;
                    // std::sin and std::cos work in radians, so the heading in degrees is scaled
                    // before the stored sine and cosine are worked out.
                    h.phd.sine = float(std::sin(heading * 0.0174533));
                    h.phd.cosine = float(std::cos(heading * 0.0174533));
                    h.phd.features = slots;
                    setPointMarks(h);
                } else {
                    int h = header(a[0]);
                    PdRecord& p = s.headers[std::size_t(h)].points[std::size_t(point(h, a[1]))];
                    float x = decimal(a[2], "X"), y = decimal(a[3], "Y");
                    uint16_t type = uint16_t(integer(a[4], 0, 255, "the point type"));
                    uint16_t flag = uint16_t(integer(a[5], 0, 65535, "the flag"));
                    p.x = x, p.y = y, p.type = type, p.flag = flag;
                    setPointMarks(s.headers[std::size_t(h)]);
                }
                s.changed = true;
                ok = true;
            } else if (kind == "point") {
                l.header = header(a[0]);
                if (verb == "add" || verb == "paste") {
                    // AFTER may be -1 as well as any existing point index; the per-header check
                    // follows on the next line.
                    int after = int(integer(a[1], -1, 254, "AFTER"));
                    if (after >= static_cast<long long>(s.headers[std::size_t(l.header)].points.size()))
                        throw OpError{"no point " + std::to_string(after)};
                    ok = verb == "add" ? addAfter(s, l, after, ui) : pasteItemsAfter(s, l, after, ui);
                } else {
                    l.point = point(l.header, a[1]);
                    if (verb == "delete") ok = deleteItem(s, l, ui);
                    if (verb == "copy") ok = copyItem(s, l, ui);
                    if (verb == "move") ok = moveItem(s, l, direction(a[2]), ui);
                }
            } else if (verb == "paste" || verb == "add") {
                long long size = kind == "feature" ? nf : nh;
                int after = int(integer(a[0], -1, 65535, "AFTER"));
                // Example: with 3 features, "feature-add 3" fails while 2 and -1 are accepted.
                if (after >= size) throw OpError{"no " + kind + " " + std::to_string(after)};
                ok = verb == "add" ? addAfter(s, l, after, ui) : pasteItemsAfter(s, l, after, ui);
            } else {
                // sel refers to the selection field of the list in use, so one assignment serves
                // both features and headers.
                int& sel = kind == "feature" ? l.feature : l.header;
                sel = kind == "feature" ? feature(a[0]) : header(a[0]);
                if (verb == "delete") ok = deleteItem(s, l, ui);
                if (verb == "copy") ok = copyItem(s, l, ui);
                if (verb == "move") ok = moveItem(s, l, direction(a[1]), ui);
            }
            // A refused operation stops the run; the changes made by earlier operations stay in s.
            if (!ok) {
                std::fprintf(stderr, "%s: refused\n", op.c_str());
                return false;
            }
        } catch (const OpError& e) {
            std::fprintf(stderr, "%s: %s\n", op.c_str(), e.text.c_str());
            return false;
        }
    }
    return true;
}

} // namespace ns::cli
