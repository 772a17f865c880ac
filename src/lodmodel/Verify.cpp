/*
 * Checks an LOD model and repairs its tables. Checker runs seven scans in a fixed order: vector
 * use, normal use, textures, colors, node data, duplicate vectors and tags. Each finding is
 * written twice, once as a line of the text report and once as a short line in one of the
 * VerifyList lists; flags mark when unused entries or duplicates turned up. verifyLineNode reads a
 * node number back out of a list line. The repair functions delete unused vectors and normals with
 * renumbering, point references at the first equal vector, or snap nearby vectors onto one; each
 * command wrapper also sets model.changed and shows a count.
 */
#include "lodmodel/Verify.h"

#include "lodmodel/Normals.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace ns {

namespace {

// Written by tableEnd when a section had no finding.
constexpr const char* kGoodShape = "  Appears in good shape\r\n";

// Negative numbers and numbers at or past the table size are out of range.
bool inRange(int32_t v, std::size_t size) {
    return v >= 0 && std::size_t(v) < size;
}

// Node numbers grouped by the owner their vertex (or normal) numbers refer to, in table order.
std::vector<std::vector<int>> groupByOwner(const LodModel& m, bool byNormalOwner) {
    // Indexed by owner node. Nodes whose owner lies outside the model join no group, so no scan or
    // repair ever looks at them.
    std::vector<std::vector<int>> out(std::size_t(m.nodeCount()));
    for (int i = 0; i < m.nodeCount(); ++i) {
        const NodeRecord& n = m.nodes[i];
        const NodeKind k = n.kind();
        // LitString nodes use a vector table but no normals, so they only join the vector
        // grouping.
        const bool takesPart = isPrimitiveNode(k) || (!byNormalOwner && k == NodeKind::LitString);
        const int owner = byNormalOwner ? n.normalOwner : n.tableOwner;
        if (takesPart && owner >= 0 && owner < m.nodeCount()) out[owner].push_back(i);
    }
    return out;
}

// The shader normal numbers of a side, by its own type.
std::vector<int32_t*> normalRefs(Primitive& p) {
    std::vector<int32_t*> refs;
    // A pType can carry one normal, per-vertex normals, or both. The pointers lead into p, so they
    // stay valid only while p's vectors keep their size.
    if (hasOneNormal(p.pType)) refs.push_back(&p.normal);
    if (hasVertexNormals(p.pType))
        for (int32_t& n : p.normals)
            refs.push_back(&n);
    return refs;
}
std::vector<int32_t> normalNumbers(const Primitive& p) {
    std::vector<int32_t> out;
    // The cast only lets normalRefs be reused; the numbers are read, not changed.
    for (int32_t* r : normalRefs(const_cast<Primitive&>(p)))
        out.push_back(*r);
    return out;
}

// Exact float equality as a hashable key: both zeros alike; NaN is never equal, so it gets no key.
struct VecKey {
    uint32_t x, y, z;
    bool operator==(const VecKey&) const = default;
};
struct VecKeyHash {
    // Equality compares the raw bits, so the hash only has to spread the three words.
    std::size_t operator()(const VecKey& k) const {
        uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
        h ^= (h >> 29) + k.y * 0xBF58476D1CE4E5B9ull;
        h ^= (h >> 31) + k.z * 0x94D049BB133111EBull;
        return std::size_t(h ^ (h >> 32));
    }
};
bool keyOf(const Vec3& v, VecKey& key) {
    // A NaN vector gets no key, so it never counts as equal to any vector, not even to itself.
    if (std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z)) return false;
    auto bits = [](float f) {
        // -0.0f == 0.0f holds, so this stores +0 and both zeros get the same bits.
        if (f == 0.0f) f = 0.0f;
        uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        return b;
    };
    key = {bits(v.x), bits(v.y), bits(v.z)};
    return true;
}

// For each vector, the lowest-numbered vector with exactly the same coordinates.
std::vector<int> firstEqual(const VectorTable& table) {
    // try_emplace keeps the first index for each key. For example, vectors {A, B, A, A} map to {0,
    // 1, 0, 0}. A NaN entry maps to itself.
    std::vector<int> map(table.size());
    std::unordered_map<VecKey, int, VecKeyHash> first;
    for (std::size_t i = 0; i < table.size(); ++i) {
        VecKey key;
        map[i] = int(i);
        if (keyOf(table[i], key)) map[i] = first.try_emplace(key, int(i)).first->second;
    }
    return map;
}

class Checker {
  public:
    // Both groupings are built once here. The checker holds references to the model and result, so
    // the model must not change during run.
    Checker(const LodModel& m, int colorCount, VerifyResult& r)
        : m_(m), colorCount_(colorCount), r_(r), byTable_(groupByOwner(m, false)),
          byNormal_(groupByOwner(m, true)) {}

    // The report sections come out in this order. findings_ is shared: tableEnd reads and clears
    // it, nodeData only clears it, and tags leaves it running.
    void run() {
        vectors();
        normals();
        textures();
        colors();
        nodeData();
        duplicates();
        tags();
    }

  private:
    void out(const std::string& text) { r_.report += text; }
    // Each finding is counted for tableEnd and goes to both the report and the list.
    void found(VerifyList list, const std::string& reportLine, const std::string& listLine) {
        ++findings_;
        out(reportLine);
        r_.lists[int(list)].push_back(listLine);
    }
    void tableEnd() {
        if (findings_ == 0) out(kGoodShape);
        findings_ = 0;
    }

    // For each table owner, marks every entry that its grouped nodes name and reports the numbers
    // out of range. Then every unmarked entry is reported as unused and unusedFound is set.
    void vectors() {
        out("Scan Vector Tables");
        for (int t = 0; t < m_.nodeCount(); ++t) {
            if (!isTableOwner(m_.nodes[t].kind())) continue;
            out(formatText("\r\nVector Table of Node %d:\r\n", t));
            const std::size_t size = m_.nodes[t].vectors.size();
            std::vector<char> used(size, 0);
            for (int n : byTable_[t]) {
                const NodeRecord& node = m_.nodes[n];
                auto side = [&](const std::vector<int32_t>& verts, bool sideB) {
                    for (int k = 0; k < int(verts.size()); ++k) {
                        if (inRange(verts[k], size)) {
                            used[verts[k]] = 1;
                        } else if (sideB) {
                            found(VerifyList::Vectors,
                                  formatText("  Vertex %d of Node %d (Side B) is out of range\r\n", k, n),
                                  formatText("S-[%d] Vertex of Node #%d (Side B) is out of range", k, n));
                        } else {
                            found(VerifyList::Vectors,
                                  formatText("  Vertex %d of Node %d is out of range\r\n", k, n),
                                  formatText("S-[%d] Vertex of Node #%d is out of range", k, n));
                        }
                    }
                };
                // LitString nodes name vertices through litVertices; for an LP, side B's vertices
                // count too.
                if (node.kind() == NodeKind::LitString) {
                    side(node.litVertices, false);
                } else {
                    side(node.prim.vertices, false);
                    if (node.kind() == NodeKind::LP) side(node.sideB.vertices, true);
                }
            }
            for (std::size_t k = 0; k < size; ++k)
                if (!used[k]) {
                    r_.unusedFound = true;
                    found(VerifyList::Vectors, formatText("  Vector %d unused\r\n", int(k)),
                          formatText("I-[%d] Vector unused", int(k)));
                }
            tableEnd();
        }
    }

    void normals() {
        out("\r\nScan Normal Tables");
        for (int t = 0; t < m_.nodeCount(); ++t) {
            // Normal tables are chosen by ownsNormalTable and grouped by normalOwner, not by the
            // vector table owner.
            if (!ownsNormalTable(m_, t)) continue;
            out(formatText("\r\nNormal Table of Node %d:\r\n", t));
            const std::size_t size = m_.nodes[t].normals.size();
            std::vector<char> used(size, 0);
            for (int n : byNormal_[t]) {
                const NodeRecord& node = m_.nodes[n];
                auto side = [&](const Primitive& p, bool sideB) {
                    // Which normal numbers a side has depends on that side's own pType.
                    const std::vector<int32_t> refs = normalNumbers(p);
                    for (int k = 0; k < int(refs.size()); ++k) {
                        if (inRange(refs[k], size)) {
                            used[refs[k]] = 1;
                        } else if (sideB) {
                            found(VerifyList::Normals,
                                  formatText("  Normal %d of Node %d is out of range\r\n", k, n),
                                  formatText("S-[%d] Normal of Node #%d is out of range", k, n));
                        } else {
                            found(VerifyList::Normals,
                                  formatText("  Normal %d of Node #%d is out of range\r\n", k, n),
                                  formatText("S-[%d] Normal of Node #%d is out of range", k, n));
                        }
                    }
                };
                side(node.prim, false);
                if (node.kind() == NodeKind::LP) side(node.sideB, true);
            }
            for (std::size_t k = 0; k < size; ++k)
                if (!used[k]) {
                    r_.unusedFound = true;
                    found(VerifyList::Normals, formatText("  Normal %d unused\r\n", int(k)),
                          formatText("I-[%d] Unused normal", int(k)));
                }
            tableEnd();
        }
    }

    // There is one texture table, taken from node 0 when it is the Root. Otherwise the size is 0,
    // so every textured side's texture number is out of range. Every primitive node is checked,
    // whatever its owner.
    void textures() {
        out("\r\nScan Texture Tables");
        out(formatText("\r\nTexture Table of Node %d:\r\n", 0));
        const bool root = !m_.empty() && m_.nodes[0].kind() == NodeKind::Root;
        const std::size_t size = root ? m_.nodes[0].textures.size() : 0;
        std::vector<char> used(size, 0);
        for (int n = 0; n < m_.nodeCount(); ++n) {
            const NodeRecord& node = m_.nodes[n];
            if (!isPrimitiveNode(node.kind())) continue;
            auto side = [&](const Primitive& p, bool sideB) {
                if (!primLayout(p.pType).textured) return;
                // Two neighbouring equal uv pairs report the side once. Its texture number is
                // still checked after that.
                for (std::size_t k = 0; k + 1 < p.uvs.size(); ++k)
                    if (p.uvs[k].u == p.uvs[k + 1].u && p.uvs[k].v == p.uvs[k + 1].v) {
                        found(VerifyList::Textures,
                              formatText("  Texture mapping of Node %d is zeroes or bad\r\n", n),
                              sideB ? formatText("S-[%d] Texture mapping of Node %d is zeroes or bad", n, n)
                                    : formatText("S-[%d] Texture mapping is zeroes or bad", n));
                        break;
                    }
                if (inRange(p.texture, size))
                    used[p.texture] = 1;
                else
                    found(VerifyList::Textures, formatText("  Texture of Node %d is out of range\r\n", n),
                          formatText("S-[%d] Texture of Node is out of range", n));
            };
            side(node.prim, false);
            if (node.kind() == NodeKind::LP) side(node.sideB, true);
        }
        for (std::size_t k = 0; k < size; ++k)
            if (!used[k])
                found(VerifyList::Textures, formatText("  Texture %d unused\r\n", int(k)),
                      formatText("I-[%d] Unused texture", int(k)));
        tableEnd();
    }

    void colors() {
        out("\r\nScan Color References\r\n");
        // Colors must lie in 0..colorCount_-1.
        auto bad = [&](int32_t c) { return c < 0 || c >= colorCount_; };
        for (int n = 0; n < m_.nodeCount(); ++n) {
            const NodeRecord& node = m_.nodes[n];
            if (node.kind() == NodeKind::LitString) {
                if (bad(node.frontColor))
                    found(VerifyList::Colors, formatText("  Front Color of Node %d is out of range\r\n", n),
                          formatText("S-[%d] Front color of Node #%d is out of range", n, n));
                if (bad(node.backColor))
                    found(VerifyList::Colors, formatText("  Back Color of Node %d is out of range\r\n", n),
                          formatText("S-[%d] Back color of Node #%d is out of range", n, n));
                continue;
            }
            if (!isPrimitiveNode(node.kind())) continue;
            auto side = [&](const Primitive& p, bool sideB) {
                const PrimLayout layout = primLayout(p.pType);
                if (!layout.valid) return;
                // A side with per-vertex colors is checked at every vertex; otherwise its single
                // color is checked as vertex 0. Sides whose layout is not valid are skipped.
                std::vector<int32_t> colors =
                    layout.color == PerVertex::Each ? p.colors : std::vector<int32_t>{p.color};
                for (int k = 0; k < int(colors.size()); ++k) {
                    if (!bad(colors[k])) continue;
                    if (sideB)
                        found(VerifyList::Colors,
                              formatText("  Color at vertex %d of Node %d (SideB) is out of range\r\n", k, n),
                              formatText("S-[%d] Color at vertex %d of Node #%d (SideB) is out of range", n,
                                         k, n));
                    else
                        found(VerifyList::Colors,
                              formatText("  Color at vertex %d of Node %d is out of range\r\n", k, n),
                              formatText("S-[%d] Color at vertex %d of Node #%d is out of range", n, k, n));
                }
            };
            side(node.prim, false);
            if (node.kind() == NodeKind::LP) side(node.sideB, true);
        }
        // Prints the good-shape line when no color finding was made.
        tableEnd();
    }

    // Allowed ranges are Slot number 0..30, DOF number 0..31, Switch number 0..25 and Special type
    // 0..2. A Split needs both links to name nodes and a plane that is not all zeros.
    void nodeData() {
        out("Scan Node Data\r\n");
        for (int n = 0; n < m_.nodeCount(); ++n) {
            const NodeRecord& node = m_.nodes[n];
            switch (node.kind()) {
            case NodeKind::Slot:
                if (node.slotNumber < 0 || node.slotNumber > 30)
                    found(VerifyList::Nodes,
                          formatText("  Slot number within Slot %d is out of range\r\n", n),
                          formatText("C-[%d] Slot number within Slot %d is out of range", n, n));
                break;
            case NodeKind::DOF:
                if (node.dofNumber < 0 || node.dofNumber > 31)
                    found(VerifyList::Nodes, formatText("  DOF number within DOF %d is out of range\r\n", n),
                          formatText("C-[%d] DOF number within Slot %d is out of range", n, n));
                break;
            case NodeKind::Switch:
                if (node.switchNumber < 0 || node.switchNumber > 25)
                    found(VerifyList::Nodes,
                          formatText("  Switch number within Switch %d is out of range\r\n", n),
                          formatText("C-[%d] Switch number within Switch %d is out of range", n, n));
                break;
            case NodeKind::Split:
                if (!isLink(m_, node.frontPtr) || !isLink(m_, node.backPtr))
                    found(VerifyList::Nodes, formatText("  Pointers within Split %d have NULL values\r\n", n),
                          formatText("S-[%d] Pointers within Split %d have NULL values", n, n));
                if (node.plane[0] == 0.0f && node.plane[1] == 0.0f && node.plane[2] == 0.0f &&
                    node.plane[3] == 0.0f)
                    found(VerifyList::Nodes, formatText("  Normal within Split %d have NULL values\r\n", n),
                          formatText("C-[%d] Normal within Split %d have NULL values", n, n));
                break;
            case NodeKind::Special:
                if (node.specialType < 0 || node.specialType > 2)
                    found(VerifyList::Nodes,
                          formatText("  Special type within Special %d is out of range (0-2)\r\n", n),
                          formatText("S-[%d] Special type within Special %d is out of range (0-2)", n, n));
                break;
            default:
                break;
            }
        }
        // Cleared without a good-shape line, so node findings do not hide that line from the first
        // duplicate table.
        findings_ = 0;
    }

    // Groups each table's indices by exact coordinates and reports every later equal vector for
    // each index. For example, equal vectors 2, 5 and 9 give the pairs (2,5), (2,9) and (5,9).
    void duplicates() {
        out("Scan for Duplicate Vectors");
        for (int t = 0; t < m_.nodeCount(); ++t) {
            if (!isTableOwner(m_.nodes[t].kind())) continue;
            out(formatText("\r\nVector Table of Node %d:\r\n", t));
            const VectorTable& table = m_.nodes[t].vectors;
            // Equal vectors in ascending order, so each pair i < j comes out by i, then j.
            std::unordered_map<VecKey, std::vector<int>, VecKeyHash> groups;
            std::vector<VecKey> keys(table.size());
            std::vector<char> keyed(table.size(), 0);
            for (std::size_t i = 0; i < table.size(); ++i)
                if (keyOf(table[i], keys[i])) {
                    keyed[i] = 1;
                    groups[keys[i]].push_back(int(i));
                }
            for (std::size_t i = 0; i < table.size(); ++i) {
                if (!keyed[i]) continue;
                // Only keyed indices get here, so this lookup finds a group that exists.
                const std::vector<int>& same = groups[keys[i]];
                // Groups were filled in ascending order, which upper_bound needs to start just
                // past i.
                for (auto j = std::upper_bound(same.begin(), same.end(), int(i)); j != same.end(); ++j) {
                    r_.duplicatesFound = true;
                    found(VerifyList::Vectors,
                          formatText("  Vector %d is a duplicate of vector %d\r\n", int(i), *j),
                          formatText("Duplicate vector Tbl #%d-v%d-v%d", t, int(i), *j));
                }
            }
            tableEnd();
        }
    }

    // A node of Invalid kind is reported as unmatched; any other node whose tag differs from its
    // kind's tag is reported. No tableEnd follows, so this section gets no good-shape line.
    void tags() {
        for (int n = 0; n < m_.nodeCount(); ++n) {
            const NodeRecord& node = m_.nodes[n];
            const int type = int(node.vft);
            if (node.kind() == NodeKind::Invalid)
                found(VerifyList::Nodes,
                      formatText(" %d - No Match: Node Type %d  Tag %d\r\n", n, type, node.tag),
                      formatText("C-[%d] No Match: Node Type %d Tag %d", n, type, node.tag));
            else if (node.tag != tagOfKind(node.kind()))
                found(VerifyList::Nodes,
                      formatText(" %d - DOF Node Type %d not equal Tag %d\r\n", n, type, node.tag),
                      formatText("C-[%d] DOF Node Type %d not equal Tag %d", n, type, node.tag));
        }
    }

    const LodModel& m_;
    int colorCount_;
    VerifyResult& r_;
    std::vector<std::vector<int>> byTable_, byNormal_;
    int findings_ = 0;
};

// Renumbers references after the unused entries of a table went: numbers in the table move down by
// the entries removed below them, numbers beyond it by all removed, negative ones stay.
class Renumber {
  public:
    // below_[k] counts the unused entries among the first k. For example, used {1,0,1,0,1} gives
    // below_ {0,0,1,1,2,2} and removes 2. Then 2 becomes 1, 4 becomes 2, and 7 (past the table)
    // becomes 5.
    Renumber(const std::vector<char>& used) : below_(used.size() + 1, 0) {
        for (std::size_t k = 0; k < used.size(); ++k)
            below_[k + 1] = below_[k] + (used[k] ? 0 : 1);
    }
    int removed() const { return below_.back(); }
    void apply(int32_t& v) const {
        // Negative numbers mean no entry and are left alone.
        if (v < 0) return;
        const std::size_t size = below_.size() - 1;
        v -= std::size_t(v) < size ? below_[std::size_t(v)] : removed();
    }

  private:
    std::vector<int> below_;
};

// Compacts in place and keeps the order of the entries that stay; used must be as long as table.
template <typename T> void eraseUnused(std::vector<T>& table, const std::vector<char>& used) {
    std::size_t w = 0;
    for (std::size_t k = 0; k < table.size(); ++k)
        if (used[k]) table[w++] = table[k];
    table.resize(w);
}

// With a list, keeps only entries that ownsVectorTable accepts, once each, in list order. Selected
// nodes that own no table are dropped. Without a list, takes every table owner in ascending order.
std::vector<int> ownersOf(const LodModel& m, const std::vector<int>* owners) {
    std::vector<int> out;
    if (owners) {
        for (int t : *owners)
            if (ownsVectorTable(m, t) && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
        return out;
    }
    for (int t = 0; t < m.nodeCount(); ++t)
        if (isTableOwner(m.nodes[t].kind())) out.push_back(t);
    return out;
}

} // namespace

const char* verifyListCaption(VerifyList list) {
    // Indexed by the VerifyList value, so the order must follow the enumeration.
    static const char* const captions[] = {"Vectors:", "Normals:", "Textures:", "Colors:", "Nodes:"};
    return captions[int(list)];
}

VerifyResult verifyModel(const LodModel& model, int colorCount) {
    VerifyResult r;
    Checker(model, colorCount, r).run();
    return r;
}

// The report is written atomically. If that fails, a warning is shown, but the result and its
// lists are still returned.
VerifyResult checkModel(const LodModel& model, int colorCount, const std::filesystem::path& reportPath,
                        Ui& ui) {
    VerifyResult r = verifyModel(model, colorCount);
    r.reportWritten = writeFileAtomic(reportPath, std::vector<uint8_t>(r.report.begin(), r.report.end()));
    if (!r.reportWritten)
        ui.message("The report " + reportPath.string() +
                       " could not be written; the lists show the findings.",
                   "Model Verification Results", Icon::Warning);
    return r;
}

std::filesystem::path verifyReportPath(const std::string& startFolder) {
    return std::filesystem::path(startFolder) / "VerifyLOD.txt";
}

// Vector and normal lines name their node after '#', other lists after the first '['. For example,
// "S-[3] Vertex of Node #12 is out of range" gives 12, and a duplicate line gives its table owner.
// Unused-texture lines name a texture, not a node, so they give -1.
int verifyLineNode(const LodModel& model, VerifyList list, const std::string& line) {
    if (list == VerifyList::Textures && line.find("Unused texture") != std::string::npos) return -1;
    const char marker = (list == VerifyList::Vectors || list == VerifyList::Normals) ? '#' : '[';
    const std::size_t at = line.find(marker);
    if (at == std::string::npos) return -1;
    const char* start = line.c_str() + at + 1;
    char* end = nullptr;
    const long n = std::strtol(start, &end, 10);
    // No digits, a negative number or one past the last node gives -1.
    if (end == start || n < 0 || n >= model.nodeCount()) return -1;
    return int(n);
}

// For each table, collects pointers to every reference from its grouped nodes and marks the
// entries in range. It then renumbers the references and compacts the table. The pointers stay
// valid because no node's vectors change size meanwhile. A table with nothing unused is left
// untouched, and references past the table still move down by the removed count.
RemovedCounts deleteUnusedEntries(LodModel& model, UnusedMode mode) {
    RemovedCounts counts;
    // UnusedMode::Normals skips vectors, and UnusedMode::Vectors skips normals.
    if (mode != UnusedMode::Normals) {
        const auto byTable = groupByOwner(model, false);
        for (int t = 0; t < model.nodeCount(); ++t) {
            if (!isTableOwner(model.nodes[t].kind())) continue;
            VectorTable& table = model.nodes[t].vectors;
            std::vector<char> used(table.size(), 0);
            std::vector<int32_t*> refs;
            for (int n : byTable[t]) {
                NodeRecord& node = model.nodes[n];
                auto add = [&](std::vector<int32_t>& verts) {
                    for (int32_t& v : verts)
                        refs.push_back(&v);
                };
                if (node.kind() == NodeKind::LitString) {
                    add(node.litVertices);
                } else {
                    add(node.prim.vertices);
                    if (node.kind() == NodeKind::LP) add(node.sideB.vertices);
                }
            }
            for (int32_t* v : refs)
                if (inRange(*v, table.size())) used[*v] = 1;
            Renumber renumber(used);
            if (renumber.removed() == 0) continue;
            for (int32_t* v : refs)
                renumber.apply(*v);
            eraseUnused(table, used);
            counts.vectors += renumber.removed();
        }
    }
    if (mode != UnusedMode::Vectors) {
        // Normals are grouped separately, by normalOwner.
        const auto byNormal = groupByOwner(model, true);
        for (int t = 0; t < model.nodeCount(); ++t) {
            if (!ownsNormalTable(model, t)) continue;
            NormalTable& table = model.nodes[t].normals;
            std::vector<char> used(table.size(), 0);
            std::vector<int32_t*> refs;
            for (int n : byNormal[t]) {
                NodeRecord& node = model.nodes[n];
                for (int32_t* r : normalRefs(node.prim))
                    refs.push_back(r);
                if (node.kind() == NodeKind::LP)
                    for (int32_t* r : normalRefs(node.sideB))
                        refs.push_back(r);
            }
            for (int32_t* v : refs)
                if (inRange(*v, table.size())) used[*v] = 1;
            Renumber renumber(used);
            if (renumber.removed() == 0) continue;
            for (int32_t* v : refs)
                renumber.apply(*v);
            eraseUnused(table, used);
            counts.normals += renumber.removed();
        }
    }
    return counts;
}

RemovedCounts deleteUnusedCommand(LodModel& model, Ui& ui) {
    RemovedCounts c = deleteUnusedEntries(model, UnusedMode::Both);
    // The model is marked changed even when nothing was removed.
    model.changed = true;
    ui.message(formatText("%d vectors and %d normals have been removed.", c.vectors, c.normals),
               "Removed unused Vectors/Normals", Icon::Information);
    return c;
}

// Points each primitive's vertex numbers at the lowest equal vector in its owner's table. The
// count is the number of table entries that have an earlier equal, not the number of references
// rewritten. The duplicate entries stay in the table, and LitString vertices are not rewritten.
int reassignDuplicateVectors(LodModel& model, const std::vector<int>* owners) {
    int count = 0;
    const auto byTable = groupByOwner(model, false);
    for (int t : ownersOf(model, owners)) {
        const VectorTable& table = model.nodes[t].vectors;
        const std::vector<int> map = firstEqual(table);
        for (std::size_t i = 0; i < map.size(); ++i)
            if (map[i] != int(i)) ++count;
        for (int n : byTable[t]) {
            NodeRecord& node = model.nodes[n];
            if (!isPrimitiveNode(node.kind())) continue;
            auto apply = [&](std::vector<int32_t>& verts) {
                for (int32_t& v : verts)
                    if (inRange(v, map.size())) v = map[v];
            };
            apply(node.prim.vertices);
            if (node.kind() == NodeKind::LP) apply(node.sideB.vertices);
        }
    }
    return count;
}

int reassignDuplicatesCommand(LodModel& model, Ui& ui) {
    int count = reassignDuplicateVectors(model);
    model.changed = true;
    ui.message(formatText("%d duplicate vectors have been reassigned.", count), "Reassign Duplicate Vectors",
               Icon::Information);
    return count;
}

// In each table, each vector that is not yet handled leads, and takes every later unhandled vector
// that lies within tolerance on all three axes; those copy the lead exactly. A taken vector never
// leads. For example, with tolerance 0.01, a lead (0,0,0) takes (0.005,0,0), but (0.012,0,0)
// stays. References are not changed.
int moveCoPositionedVectors(LodModel& model, double tolerance, const std::vector<int>* owners) {
    int count = 0;
    for (int t : ownersOf(model, owners)) {
        VectorTable& table = model.nodes[t].vectors;
        std::vector<char> handled(table.size(), 0);
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (handled[i]) continue;
            handled[i] = 1;
            const Vec3 lead = table[i];
            for (std::size_t j = i + 1; j < table.size(); ++j) {
                if (handled[j]) continue;
                if (std::fabs(double(table[j].x) - double(lead.x)) <= tolerance &&
                    std::fabs(double(table[j].y) - double(lead.y)) <= tolerance &&
                    std::fabs(double(table[j].z) - double(lead.z)) <= tolerance) {
                    table[j] = lead;
                    handled[j] = 1;
                    ++count;
                }
            }
        }
    }
    return count;
}

int combineCoPositionCommand(LodModel& model, double tolerance, Ui& ui) {
    int count = moveCoPositionedVectors(model, tolerance);
    model.changed = true;
    ui.message(formatText("%d vectors have been zeroed.", count), "Vector zero process.", Icon::Information);
    return count;
}

// Snapping makes the near vectors exactly equal, so the reassignment that follows points their
// references at the first one; it runs only when something moved.
int joinSelectedVectors(LodModel& model, const std::vector<int>& selection, double tolerance) {
    const std::vector<int> owners = ownersOf(model, &selection);
    const int moved = moveCoPositionedVectors(model, tolerance, &owners);
    if (moved > 0) reassignDuplicateVectors(model, &owners);
    return moved;
}

int joinVectorsCommand(LodModel& model, const std::vector<int>& selection, double tolerance, Ui& ui) {
    int count = joinSelectedVectors(model, selection, tolerance);
    model.changed = true;
    ui.message(formatText("%d vectors have been joined.", count), "Vector joining process.",
               Icon::Information);
    return count;
}

bool joinVectorsAsked(LodModel& model, const std::vector<int>& selection, Ui& ui) {
    NumberRequest request;
    request.mode = NumberMode::Distance;
    request.label = "Distance (ft)";
    // Cancelling returns false with the model unchanged. Otherwise the number is scaled by 0.001,
    // so 5 gives a tolerance of 0.005.
    const int distance = ui.getNumber(request);
    if (distance == kNumberCancelled) return false;
    joinVectorsCommand(model, selection, distance * 0.001, ui);
    return true;
}

} // namespace ns
