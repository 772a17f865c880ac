/*
 * Gathers the texture coordinates of the polygon sides that use one position of the Root's texture
 * list into a flat working set, edits them there, and copies them back into the model.
 * buildWorkingSet records, for each side, where its pairs start and how many there are; the free
 * coordinate operations then change the whole flat list at once, and writeBack copies each slice
 * home. joinTexVerts edits the model's pairs directly, without the working set. The export
 * functions turn side A outlines into a palette-indexed square bitmap and write it as a BMP file.
 * TextureMapping holds the working set, the decoded texture picture and the options: open or
 * chooseTexture builds the set, the arrow and button handlers edit it, and apply or accept write
 * it back.
 */
#include "lodediting/TextureMapping.h"

#include "database/TextureBitmap.h"
#include "database/TextureStore.h"
#include "drawing/Pens.h"
#include "platform/FolderMemory.h"
#include "platform/NumberText.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace ns {

namespace {

// Base step of an arrow-key move in coordinate units; a big press multiplies it by 10 and the slow
// option by 0.1.
constexpr float kMoveStep = 0.003906f;
// Degrees per radian: degrees are divided by it before std::cos and std::sin, and the result of
// std::asin is multiplied by it.
constexpr float kDegrees = 57.2958f;

// Only PT, LP and CP nodes carry texture-mapped sides here; of these, only LP also has a side B.
bool isPolygonNode(const NodeRecord& n) {
    const NodeKind k = n.kind();
    return k == NodeKind::PT || k == NodeKind::LP || k == NodeKind::CP;
}

// A side counts only when its pType is textured and its texture field holds this position of the
// Root's texture list.
bool usesPosition(const Primitive& p, int position) {
    return isTexturedType(p.pType) && p.texture == position;
}

// The sides of a node that use position t: side A, then side B of an LP node.
template <class Fn> void forSidesUsing(const NodeRecord& n, int position, Fn fn) {
    if (!isPolygonNode(n)) return;
    if (usesPosition(n.prim, position)) fn(n.prim, false);
    if (n.kind() == NodeKind::LP && usesPosition(n.sideB, position)) fn(n.sideB, true);
}

// One flag per node. With no list every node is in; otherwise only the listed numbers that are in
// range, so out-of-range and repeated numbers do no harm.
std::vector<char> membership(const LodModel& model, const std::vector<int>* only) {
    std::vector<char> in(std::size_t(model.nodeCount()), only ? 0 : 1);
    if (only)
        for (int n : *only)
            if (n >= 0 && n < model.nodeCount()) in[std::size_t(n)] = 1;
    return in;
}

// A per-axis box test, inclusive at the edges, not a distance; a NaN on either side fails it.
bool near(const TexCoord& q, const TexCoord& p, float tolerance) {
    return std::fabs(q.u - p.u) <= tolerance && std::fabs(q.v - p.v) <= tolerance;
}

// Maps the unit square onto a w by w area, so u and v of 0.5 with w = 512 land near pixel (256,
// 256).
Point pixelOf(TexCoord c, int w) {
    return {truncToScreen(float(w) * c.u), truncToScreen(float(w) * c.v)};
}

// Orders the corners, then widens any side narrower than twice minSearchArea by that amount on
// both ends. A click with a equal to b at (10, 10) and m = 3 gives 7..13 on both axes; a negative
// minimum counts as 0 and leaves the rectangle as it is.
IntRect widened(Point a, Point b, int minSearchArea) {
    IntRect r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    const int m = std::max(0, minSearchArea);
    if (r.width() < 2 * m) r.left -= m, r.right += m;
    if (r.height() < 2 * m) r.top -= m, r.bottom += m;
    return r;
}

// Fallback palette in which entry k is the grey level k in all three channels.
PaletteEntry greyRamp() {
    PaletteEntry p;
    for (int k = 0; k < 256; ++k)
        p.red[k] = p.green[k] = p.blue[k] = uint8_t(k);
    return p;
}

// Squared RGB distance over all 256 entries; the strict less-than gives a tie to the lowest index.
int nearestEntry(const PaletteEntry& p, int r, int g, int b) {
    int best = 0;
    long bestDistance = -1;
    for (int k = 0; k < 256; ++k) {
        const long dr = p.red[k] - r, dg = p.green[k] - g, db = p.blue[k] - b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) best = k, bestDistance = d;
    }
    return best;
}

// Values at or below 0, and NaN, go to pixel 0, values at or above 1 go to size - 1, and the rest
// are scaled: 0.5 with size 512 gives 256. The std::min guards against a product that rounds up to
// size.
int exportPixel(float value, int size) {
    if (!(value > 0.0f)) return 0; // also NaN
    if (value >= 1.0f) return size - 1;
    return std::min(size - 1, int(float(size) * value));
}

// A line including both end points.
void plotLine(std::vector<uint8_t>& px, int size, Point a, Point b, uint8_t colour) {
    // Integer Bresenham line: points off the bitmap are skipped but still stepped through, so a
    // line that leaves and re-enters the square is drawn in both visible parts.
    int x = a.x, y = a.y;
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (x >= 0 && y >= 0 && x < size && y < size)
            px[std::size_t(y) * std::size_t(size) + std::size_t(x)] = colour;
        if (x == b.x && y == b.y) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
    }
}

} // namespace

// pType values 6 to 13 and 18 to 26, inclusive, are the textured ones.
bool isTexturedType(int32_t pType) {
    return (pType >= 6 && pType <= 13) || (pType >= 18 && pType <= 26);
}

// Null for a node number out of range, for a node that is not a polygon node, and for side B on
// any node that is not LP.
const Primitive* texMapSide(const LodModel& model, int node, bool sideB) {
    if (node < 0 || node >= model.nodeCount()) return nullptr;
    const NodeRecord& n = model.nodes[std::size_t(node)];
    if (!isPolygonNode(n)) return nullptr;
    if (sideB) return n.kind() == NodeKind::LP ? &n.sideB : nullptr;
    return &n.prim;
}

// Reuses the const lookup; casting away const is allowed because the model passed in is itself
// non-const.
Primitive* texMapSide(LodModel& model, int node, bool sideB) {
    return const_cast<Primitive*>(texMapSide(static_cast<const LodModel&>(model), node, sideB));
}

int texCoordCount(const Primitive& prim) {
    // The pairs to use are the fewer of the stored uvs and nVert, and none for a negative nVert,
    // so every index below this count is valid in uvs.
    return int(std::min<std::size_t>(prim.uvs.size(), std::size_t(std::max(prim.nVert, 0))));
}

// Each side using the position becomes one TexMapPolygon whose offset points into the flat coords
// list: two quads give offsets 0 and 4 and eight pairs in all. The selection is kept as given, so
// a node listed twice yields two entries; current starts at the first polygon, or -1 when none
// qualify.
TexMapWorkingSet buildWorkingSet(const LodModel& model, const std::vector<int>& selection, int position) {
    TexMapWorkingSet set;
    set.selection = selection;
    set.position = position;
    for (int n : selection) {
        if (n < 0 || n >= model.nodeCount()) continue;
        forSidesUsing(model.nodes[std::size_t(n)], position, [&](const Primitive& p, bool sideB) {
            const int count = texCoordCount(p);
            set.polygons.push_back({n, sideB, int(set.coords.size()), count});
            set.coords.insert(set.coords.end(), p.uvs.begin(), p.uvs.begin() + count);
        });
    }
    set.current = set.polygons.empty() ? -1 : 0;
    return set;
}

// Selection order decides: the first in-range polygon node with a textured side A gives that
// side's position, otherwise its side B's position when it is an LP node.
std::optional<int> firstTexturePosition(const LodModel& model, const std::vector<int>& selection) {
    for (int n : selection) {
        if (n < 0 || n >= model.nodeCount()) continue;
        const NodeRecord& node = model.nodes[std::size_t(n)];
        if (!isPolygonNode(node)) continue;
        if (isTexturedType(node.prim.pType)) return node.prim.texture;
        if (node.kind() == NodeKind::LP && isTexturedType(node.sideB.pType)) return node.sideB.texture;
    }
    return std::nullopt;
}

// A slice is skipped when its side no longer exists or when it reaches past the end of coords.
// Only as many pairs as the side now holds are copied, so a side that has lost vertices gets just
// its leading pairs.
void writeBack(LodModel& model, const TexMapWorkingSet& set) {
    for (const TexMapPolygon& p : set.polygons) {
        Primitive* side = texMapSide(model, p.node, p.sideB);
        if (!side || p.offset < 0 || std::size_t(p.offset + p.count) > set.coords.size()) continue;
        const int n = std::min(p.count, texCoordCount(*side));
        std::copy(set.coords.begin() + p.offset, set.coords.begin() + p.offset + n, side->uvs.begin());
    }
}

// ---- Coordinate operations ----

TexCoord coordCentre(const std::vector<TexCoord>& coords) {
    // Scaling, rotating and mirroring pivot on the middle of the bounding box, not on the mean of
    // the points; an empty list gives the middle of the unit square.
    if (coords.empty()) return {0.5f, 0.5f};
    float umin = coords[0].u, umax = umin, vmin = coords[0].v, vmax = vmin;
    for (const TexCoord& c : coords) {
        umin = std::min(umin, c.u), umax = std::max(umax, c.u);
        vmin = std::min(vmin, c.v), vmax = std::max(vmax, c.v);
    }
    return {(umin + umax) / 2.0f, (vmin + vmax) / 2.0f};
}

void moveCoords(std::vector<TexCoord>& coords, float du, float dv) {
    for (TexCoord& c : coords)
        c.u += du, c.v += dv;
}

// Scales about the box middle: u running 0..1 with fu = 2 becomes -0.5..1.5.
void scaleCoords(std::vector<TexCoord>& coords, float fu, float fv) {
    const TexCoord m = coordCentre(coords);
    for (TexCoord& c : coords) {
        c.u = m.u + (c.u - m.u) * fu;
        c.v = m.v + (c.v - m.v) * fv;
    }
}

// Turns about the box middle, working in double. The angle is measured from +u towards +v, which
// rotate() uses for its clockwise button.
void rotateCoords(std::vector<TexCoord>& coords, float degrees) {
    const TexCoord m = coordCentre(coords);
    const double a = double(degrees) / double(kDegrees);
    const double cs = std::cos(a), sn = std::sin(a);
    for (TexCoord& c : coords) {
        const double du = c.u - m.u, dv = c.v - m.v;
        c.u = float(m.u + du * cs - dv * sn);
        c.v = float(m.v + du * sn + dv * cs);
    }
}

// Reflects across the box middle: horizontal flips u, otherwise v is flipped.
void mirrorCoords(std::vector<TexCoord>& coords, bool horizontal) {
    const TexCoord m = coordCentre(coords);
    for (TexCoord& c : coords) {
        if (horizontal)
            c.u = 2.0f * m.u - c.u;
        else
            c.v = 2.0f * m.v - c.v;
    }
}

// One range spans both u and v, so the shape keeps its aspect ratio. With u 2..4 and v 3..5 the
// range is 2..5; u becomes 0..0.667 and v 0.333..1, and the centring move then brings both to
// 0.167..0.833. A zero or non-finite range puts every pair at the centre.
void normaliseCoords(std::vector<TexCoord>& coords) {
    if (coords.empty()) return;
    float lo = coords[0].u, hi = lo;
    for (const TexCoord& c : coords)
        lo = std::min({lo, c.u, c.v}), hi = std::max({hi, c.u, c.v});
    const float range = hi - lo;
    if (!(range > 0.0f) || !std::isfinite(range)) {
        for (TexCoord& c : coords)
            c = {0.5f, 0.5f};
        return;
    }
    for (TexCoord& c : coords)
        c = {(c.u - lo) / range, (c.v - lo) / range};
    const TexCoord m = coordCentre(coords);
    moveCoords(coords, 0.5f - m.u, 0.5f - m.v);
}

// Up and Down change u by a factor that grows along v, and Left and Right change v by a factor
// that grows along u. t runs 0..1 across the other axis, Up and Left reverse it, and f = 1 + k*t.
// Both scales about the middle of the range, TopLeft keeps the high end fixed and BottomRight
// keeps the low end fixed: with k = 0.3 the far edge moves 30 percent further from the fixed end.
void skewCoords(std::vector<TexCoord>& coords, TexMapArrow arrow, SkewEdges edges, float k) {
    if (edges == SkewEdges::None) return;
    float umin = 1.0f, vmin = 1.0f, umax = 0.0f, vmax = 0.0f;
    for (const TexCoord& c : coords) {
        umin = std::min(umin, c.u), umax = std::max(umax, c.u);
        vmin = std::min(vmin, c.v), vmax = std::max(vmax, c.v);
    }
    const bool changesU = arrow == TexMapArrow::Up || arrow == TexMapArrow::Down;
    // t runs along the other axis; its range must not be zero.
    const float tmin = changesU ? vmin : umin, trange = changesU ? vmax - vmin : umax - umin;
    if (!(trange > 0.0f)) return;
    const bool flip = arrow == TexMapArrow::Up || arrow == TexMapArrow::Left;
    const float lo = changesU ? umin : vmin, hi = changesU ? umax : vmax;
    const float h = (hi - lo) / 2.0f;
    for (TexCoord& c : coords) {
        float t = ((changesU ? c.v : c.u) - tmin) / trange;
        if (flip) t = 1.0f - t;
        const float f = 1.0f + k * t;
        float& x = changesU ? c.u : c.v;
        switch (edges) {
        case SkewEdges::Both:
            x = (x - lo - h) * f + h + lo;
            break;
        case SkewEdges::TopLeft:
            x = (x - hi) * f + hi;
            break;
        case SkewEdges::BottomRight:
            x = (x - lo) * f + lo;
            break;
        case SkewEdges::None:
            break;
        }
    }
}

// Captions of the six projections; any other enum value gives an empty caption.
const char* projectionCaption(Projection p) {
    switch (p) {
    case Projection::Front:
        return "Front";
    case Projection::Left:
        return "Left";
    case Projection::Top:
        return "Top";
    case Projection::Bottom:
        return "Bottom";
    case Projection::Back:
        return "Back";
    case Projection::Right:
        return "Right";
    }
    return "";
}

// The captions are lowercased but the word is not, so "top" matches and "Top" does not.
std::optional<Projection> projectionFromWord(const std::string& word) {
    for (Projection p : {Projection::Front, Projection::Left, Projection::Top, Projection::Bottom,
                         Projection::Back, Projection::Right}) {
        std::string caption = projectionCaption(p);
        std::transform(caption.begin(), caption.end(), caption.begin(),
                       [](unsigned char ch) { return char(std::tolower(ch)); });
        if (caption == word) return p;
    }
    return std::nullopt;
}

// A side is projected only when its plane component along the chosen axis has the required sign
// and its tilt is at least angleDegrees. A Top projection with plane z = -0.5 passes the sign
// test, and asin(0.5) gives 30 degrees, so it passes for any angle up to 30. Each vertex takes two
// components of its owner's vector as (u, v). The count returned is the number of sides projected.
int projectCoords(const LodModel& model, TexMapWorkingSet& set, Projection d, float angleDegrees) {
    int projected = 0;
    for (const TexMapPolygon& poly : set.polygons) {
        const Primitive* side = texMapSide(model, poly.node, poly.sideB);
        if (!side) continue;
        const NodeRecord& node = model.nodes[std::size_t(poly.node)];
        // The vertex numbers index the table owner's vectors, so a node with no valid owner is
        // left untouched.
        if (node.tableOwner < 0 || node.tableOwner >= model.nodeCount()) continue;
        const VectorTable& vectors = model.nodes[std::size_t(node.tableOwner)].vectors;
        float component = 0;
        bool wantNegative = false;
        switch (d) {
        case Projection::Top:
            component = side->plane[2], wantNegative = true;
            break;
        case Projection::Bottom:
            component = side->plane[2];
            break;
        case Projection::Left:
            component = side->plane[1], wantNegative = true;
            break;
        case Projection::Right:
            component = side->plane[1];
            break;
        case Projection::Front:
            component = side->plane[0];
            break;
        case Projection::Back:
            component = side->plane[0], wantNegative = true;
            break;
        }
        // Written as negated comparisons so that a zero or NaN component is rejected as well.
        if (wantNegative ? !(component < 0.0f) : !(component > 0.0f)) continue;
        // The clamp keeps std::asin inside its domain when a plane component drifts just past 1.
        const float degrees = std::fabs(std::asin(std::clamp(component, -1.0f, 1.0f))) * kDegrees;
        if (!(degrees >= angleDegrees)) continue;
        // The slice is projected only when the side has a vertex for every pair and each vertex
        // number is inside the owner's vector table.
        const int n = std::min<int>(poly.count, int(side->vertices.size()));
        bool inside = n == poly.count;
        for (int k = 0; k < n && inside; ++k)
            inside = side->vertices[std::size_t(k)] >= 0 &&
                     std::size_t(side->vertices[std::size_t(k)]) < vectors.size();
        if (!inside) continue;
        for (int k = 0; k < n; ++k) {
            const Vec3& v = vectors[std::size_t(side->vertices[std::size_t(k)])];
            TexCoord& c = set.coords[std::size_t(poly.offset + k)];
            switch (d) {
            case Projection::Top:
                c = {v.x, v.y};
                break;
            case Projection::Bottom:
                c = {v.x, -v.y};
                break;
            case Projection::Left:
                c = {-v.x, v.z};
                break;
            case Projection::Right:
                c = {v.x, v.z};
                break;
            case Projection::Front:
                c = {-v.y, v.z};
                break;
            case Projection::Back:
                c = {v.y, v.z};
                break;
            }
        }
        ++projected;
    }
    // Normalises the whole set, so slices that were not projected are rescaled together with the
    // projected ones.
    normaliseCoords(set.coords);
    return projected;
}

// ---- Join ----

int64_t joinTexVertsReference(LodModel& model, int position, const std::vector<int>* only, float tolerance) {
    const std::vector<char> in = membership(model, only);
    int64_t count = 0;
    for (int i = 0; i < model.nodeCount(); ++i) {
        if (!in[std::size_t(i)]) continue;
        NodeRecord& a = model.nodes[std::size_t(i)];
        if (!isPolygonNode(a) || !usesPosition(a.prim, position)) continue;
        const int na = texCoordCount(a.prim);
        for (int k = 0; k < na; ++k) {
            const TexCoord p = a.prim.uvs[std::size_t(k)];
            for (int j = 0; j < model.nodeCount(); ++j) {
                if (j == i || !in[std::size_t(j)]) continue;
                NodeRecord& b = model.nodes[std::size_t(j)];
                for (Primitive* side : {&b.prim, &b.sideB}) {
                    if (side == &b.sideB && b.kind() != NodeKind::LP) continue;
                    if (!isPolygonNode(b) || !usesPosition(*side, position)) continue;
                    const int nb = texCoordCount(*side);
                    for (int m = 0; m < nb; ++m) {
                        TexCoord& q = side->uvs[std::size_t(m)];
                        if (near(q, p, tolerance) && !(q == p)) q = p, ++count;
                    }
                }
            }
        }
    }
    return count;
}

int64_t joinTexVerts(LodModel& model, int position, const std::vector<int>* only, float tolerance) {
    // Scans the same nodes in the same order as the brute-force form, but finds candidates through
    // a hash grid.
    if (!(tolerance > 0.0f)) return 0; // only pairs already equal would qualify
    const std::vector<char> in = membership(model, only);

    // Every pair that can be joined, in a grid of cells twice the tolerance wide, so that the pairs
    // within tolerance of p lie in p's cell or a neighbour.
    struct Entry {
        int node;
        TexCoord* q;
        uint64_t cell;
    };
    std::vector<Entry> entries;
    const double cellSize = 2.0 * double(tolerance);
    // Cell index per axis: floor(v / cellSize), clamped, shifted by d and biased by 2^31 into 32
    // unsigned bits, with u in the high half of the key. With tolerance 0.01 the cells are 0.02
    // wide, so u = 0.05 falls in cell 2.
    auto cellOf = [cellSize](TexCoord c, int dx, int dy) -> uint64_t {
        auto index = [cellSize](float v, int d) {
            const double i = std::clamp(std::floor(double(v) / cellSize), -1.0e9, 1.0e9);
            return uint64_t(uint32_t(int64_t(i) + d + (int64_t(1) << 31)));
        };
        return (index(c.u, dx) << 32) | index(c.v, dy);
    };
    auto finite = [](TexCoord c) { return std::isfinite(c.u) && std::isfinite(c.v); };
    // Maps a cell key to the indices of the entries whose pair currently lies in that cell.
    std::unordered_map<uint64_t, std::vector<int>> grid;
    for (int j = 0; j < model.nodeCount(); ++j) {
        if (!in[std::size_t(j)]) continue;
        NodeRecord& b = model.nodes[std::size_t(j)];
        if (!isPolygonNode(b)) continue;
        for (Primitive* side : {&b.prim, &b.sideB}) {
            if (side == &b.sideB && b.kind() != NodeKind::LP) continue;
            if (!usesPosition(*side, position)) continue;
            const int nb = texCoordCount(*side);
            for (int m = 0; m < nb; ++m) {
                TexCoord* q = &side->uvs[std::size_t(m)];
                if (!finite(*q)) continue; // never within tolerance of anything
                const uint64_t cell = cellOf(*q, 0, 0);
                grid[cell].push_back(int(entries.size()));
                entries.push_back({j, q, cell});
            }
        }
    }

    int64_t count = 0;
    std::vector<int> candidates;
    for (int i = 0; i < model.nodeCount(); ++i) {
        if (!in[std::size_t(i)]) continue;
        NodeRecord& a = model.nodes[std::size_t(i)];
        if (!isPolygonNode(a) || !usesPosition(a.prim, position)) continue;
        const int na = texCoordCount(a.prim);
        for (int k = 0; k < na; ++k) {
            const TexCoord p = a.prim.uvs[std::size_t(k)];
            if (!finite(p)) continue;
            candidates.clear();
            // Two coordinates within tolerance differ by less than one cell width, so their floors
            // differ by at most one; the 3 by 3 block around p therefore holds every pair within
            // reach.
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    auto it = grid.find(cellOf(p, dx, dy));
                    if (it != grid.end())
                        candidates.insert(candidates.end(), it->second.begin(), it->second.end());
                }
            const uint64_t home = cellOf(p, 0, 0);
            // candidates is a copy of the indices, so editing the grid inside this loop does not
            // disturb it.
            for (int e : candidates) {
                Entry& entry = entries[std::size_t(e)];
                // Skips pairs of the same node, pairs outside the tolerance and pairs already
                // equal to p, matching the brute-force form.
                if (entry.node == i || !near(*entry.q, p, tolerance) || *entry.q == p) continue;
                *entry.q = p;
                ++count;
                // The snapped pair now sits at p, so its entry moves to p's cell; without this,
                // later sources would search its old cell and miss it.
                if (entry.cell != home) {
                    std::vector<int>& from = grid[entry.cell];
                    from.erase(std::find(from.begin(), from.end(), e));
                    grid[home].push_back(e);
                    entry.cell = home;
                }
            }
        }
    }
    return count;
}

// ---- Export ----

std::vector<uint8_t> texMapBitmap(const LodModel& model, int position, int size,
                                  const PaletteEntry& palette) {
    // Only side A of each polygon node using the position is drawn, in the palette's nearest black
    // on its nearest white. Each outline closes from the last pair back to the first through the
    // modulo, so a single pair plots one point.
    if (size < 1) return {};
    const uint8_t white = uint8_t(nearestEntry(palette, 255, 255, 255));
    const uint8_t black = uint8_t(nearestEntry(palette, 0, 0, 0));
    std::vector<uint8_t> px(std::size_t(size) * std::size_t(size), white);
    for (const NodeRecord& n : model.nodes) {
        if (!isPolygonNode(n) || !usesPosition(n.prim, position)) continue;
        const int count = texCoordCount(n.prim);
        if (count < 1) continue;
        auto at = [&](int k) {
            const TexCoord& c = n.prim.uvs[std::size_t(k)];
            return Point{exportPixel(c.u, size), exportPixel(c.v, size)};
        };
        for (int k = 0; k < count; ++k)
            plotLine(px, size, at(k), at((k + 1) % count), black);
    }
    return px;
}

// Node 0 must be the Root; the position indexes its texture list, and the stored number must be
// below the count of held textures. Every failure gives -1.
int texturePositionNumber(const ObjectDatabase& db, const LodModel& model, int position) {
    if (model.empty() || model.nodes[0].kind() != NodeKind::Root) return -1;
    const std::vector<int32_t>& table = model.nodes[0].textures;
    if (position < 0 || std::size_t(position) >= table.size()) return -1;
    const int32_t number = table[std::size_t(position)];
    return number >= 0 && uint32_t(number) < heldTextures(db.hdr) ? number : -1;
}

// The texture's own palette, or the grey ramp when the position does not resolve or the palette
// index is out of range.
PaletteEntry texMapPalette(const ObjectDatabase& db, const LodModel& model, int position) {
    const int number = texturePositionNumber(db, model, position);
    if (number < 0) return greyRamp();
    const uint32_t p = db.hdr.textures[std::size_t(number)].paletteIndex;
    if (p >= db.hdr.heldPalettes().size()) return greyRamp();
    return db.hdr.palettes[p];
}

// Turns the decoded palette indices into opaque 0xAARRGGBB pixels. Pixels beyond the decoded data
// stay opaque black, and any failure returns an empty picture.
Picture texturePicture(const ObjectDatabase& db, int number) {
    Picture pic;
    if (number < 0 || uint32_t(number) >= heldTextures(db.hdr)) return pic;
    const uint32_t p = db.hdr.textures[std::size_t(number)].paletteIndex;
    if (p >= db.hdr.heldPalettes().size()) return pic;
    DecodedTexture decoded;
    if (decodeTextureNumber(db, number, decoded, nullptr) < 1 || decoded.side < 1) return pic;
    const PaletteEntry& palette = db.hdr.palettes[p];
    const std::size_t s = std::size_t(decoded.side);
    pic.width = pic.height = decoded.side;
    pic.pixels.assign(s * s, 0xff000000u);
    for (std::size_t k = 0; k < std::min(s * s, decoded.pixels.size()); ++k) {
        const uint8_t i = decoded.pixels[k];
        pic.pixels[k] =
            0xff000000u | uint32_t(palette.red[i]) << 16 | uint32_t(palette.green[i]) << 8 | palette.blue[i];
    }
    return pic;
}

bool writeTexMapFile(const ObjectDatabase& db, const LodModel& model, int position, int size,
                     const std::filesystem::path& file, Ui& ui) {
    // The palette is looked up here for the pixel indices and again for the BMP colour table; both
    // calls get the same arguments.
    const std::vector<uint8_t> px = texMapBitmap(model, position, size, texMapPalette(db, model, position));
    // An empty bitmap, from a size below 1, is reported with the same message as a failed write.
    if (px.empty() ||
        !writeBmpFile(file, textureBmpHeader(size), bmpColorTable(texMapPalette(db, model, position)),
                      textureBmpRows(px, size))) {
        ui.message("An error was encountered trying to save bitmap.", "Tex Map Save Error", Icon::Error);
        return false;
    }
    ui.message(formatText("Texture map (wireframe) saved to file %s.", file.string().c_str()),
               "Tex Map Saved", Icon::Information);
    return true;
}

// ---- The dialog's state and controls ----

TextureMapping::TextureMapping(TexMapContext context) : c_(std::move(context)) {}

// Clears the picture and texture number so that rebuild cannot treat the old picture as current
// and decodes afresh.
void TextureMapping::open(const std::vector<int>& selection) {
    set_ = TexMapWorkingSet{};
    set_.selection = selection;
    picture_ = {};
    textureNumber_ = -1;
    std::optional<int> position = firstTexturePosition(c_.model, selection);
    if (!position) {
        c_.ui.message("No textured nodes found among those selected.", "No Texture Nodes", Icon::Warning);
        return;
    }
    rebuild(*position);
}

void TextureMapping::rebuild(int position) {
    // The comparison must run before set_ is replaced, because it reads the old position.
    // Rebuilding from the model discards any edits that were not applied.
    const bool samePicture = position == set_.position && textureNumber_ >= 0;
    set_ = buildWorkingSet(c_.model, set_.selection, position);
    if (samePicture) return; // decoded once per texture
    textureNumber_ = texturePositionNumber(c_.db, c_.model, position);
    picture_ = texturePicture(c_.db, textureNumber_);
}

// One line per list position, as "position [texture number]": position 2 holding 40 gives "2
// [40]". There are none when node 0 is not the Root.
std::vector<std::string> TextureMapping::textureLines() const {
    std::vector<std::string> lines;
    if (c_.model.empty() || c_.model.nodes[0].kind() != NodeKind::Root) return lines;
    const std::vector<int32_t>& table = c_.model.nodes[0].textures;
    for (std::size_t k = 0; k < table.size(); ++k)
        lines.push_back(formatText("%d [%d]", int(k), table[k]));
    return lines;
}

// Refuses positions that do not resolve to a held texture; on success the set is rebuilt, and
// unapplied edits are lost.
bool TextureMapping::chooseTexture(int position) {
    if (texturePositionNumber(c_.db, c_.model, position) < 0) return false;
    rebuild(position);
    return true;
}

// Lines follow the working set's order, so a list index passed to choosePolygon names the same
// polygon.
std::vector<std::string> TextureMapping::nodeLines() const {
    std::vector<std::string> lines;
    for (const TexMapPolygon& p : set_.polygons) {
        const std::string& label = c_.model.nodes[std::size_t(p.node)].label;
        lines.push_back(p.sideB ? formatText("%s-Side B", label.c_str()) : label);
    }
    return lines;
}

void TextureMapping::choosePolygon(int index) {
    if (index >= 0 && std::size_t(index) < set_.polygons.size()) set_.current = index;
}

std::vector<TexCoord> TextureMapping::currentSlice() const {
    if (set_.current < 0) return {};
    const TexMapPolygon& p = set_.polygons[std::size_t(set_.current)];
    return {set_.coords.begin() + p.offset, set_.coords.begin() + p.offset + p.count};
}

// Only a list with exactly the current polygon's pair count is taken.
bool TextureMapping::setCurrentSlice(const std::vector<TexCoord>& pairs) {
    if (set_.current < 0) return false;
    const TexMapPolygon& p = set_.polygons[std::size_t(set_.current)];
    if (int(pairs.size()) != p.count) return false;
    std::copy(pairs.begin(), pairs.end(), set_.coords.begin() + p.offset);
    return true;
}

// Six wide with two decimals: 30 shows as " 30.00".
std::string TextureMapping::angleText() const {
    return formatText("%6.2f", double(options_.angle));
}

std::string TextureMapping::toleranceText() const {
    return formatText("%6.5f", double(c_.run.tolerance));
}

namespace {
// Trims spaces and tabs before parsing; blank text parses as nothing. Values beyond 1e30 in
// magnitude are refused so that the conversion to float stays finite.
std::optional<float> finiteNumber(const std::string& text) {
    std::string t = text;
    t.erase(0, t.find_first_not_of(" \t"));
    t.erase(t.find_last_not_of(" \t") + 1);
    std::optional<double> v = parseWholeDecimal(t);
    if (!v || !std::isfinite(*v) || std::fabs(*v) > 1.0e30) return std::nullopt;
    return float(*v);
}
} // namespace

// On refusal the previous angle stays in place.
bool TextureMapping::setAngleText(const std::string& text) {
    std::optional<float> v = finiteNumber(text);
    if (v) options_.angle = *v;
    return v.has_value();
}

bool TextureMapping::setToleranceText(const std::string& text) {
    std::optional<float> v = finiteNumber(text);
    if (v) c_.run.tolerance = *v;
    return v.has_value();
}

// Degrees per rotate press: 10, 0.1 or 1 by the step option.
float TextureMapping::stepFactor() const {
    return options_.step == StepSize::Times10 ? 10.0f : options_.step == StepSize::Tenth ? 0.1f : 1.0f;
}

// Resize takes precedence, then skew, then a plain move. Right and Up count as growing; Left and
// Right act on u and Up and Down on v. A skew needs at least one edge option, and unSkew reverses
// its sign. A move steps kMoveStep, times 10 when big and 0.1 when slow, and Up lowers v.
void TextureMapping::arrow(TexMapArrow a, bool big) {
    std::vector<TexCoord>& c = set_.coords;
    const bool grows = a == TexMapArrow::Right || a == TexMapArrow::Up;
    const bool alongU = a == TexMapArrow::Left || a == TexMapArrow::Right;
    // "Resize" wins over the skew when both are on.
    if (options_.resize) {
        const float f = big ? (grows ? 1.0858f : 0.9142f) : (grows ? 1.0078f : 0.9922f);
        scaleCoords(c, alongU ? f : 1.0f, alongU ? 1.0f : f);
        return;
    }
    const SkewEdges edges = options_.topLeft && options_.bottomRight ? SkewEdges::Both
                            : options_.topLeft                       ? SkewEdges::TopLeft
                            : options_.bottomRight                   ? SkewEdges::BottomRight
                                                                     : SkewEdges::None;
    if (options_.skew && edges != SkewEdges::None) {
        const float k = (big ? 0.3f : 0.01f) * (options_.unSkew ? -1.0f : 1.0f);
        skewCoords(c, a, edges, k);
        return;
    }
    const float s = kMoveStep * (big ? 10.0f : 1.0f) * (options_.slow ? 0.1f : 1.0f);
    switch (a) {
    case TexMapArrow::Left:
        moveCoords(c, -s, 0);
        break;
    case TexMapArrow::Right:
        moveCoords(c, s, 0);
        break;
    case TexMapArrow::Up:
        moveCoords(c, 0, -s);
        break;
    case TexMapArrow::Down:
        moveCoords(c, 0, s);
        break;
    }
}

// Scales both axes by one factor, chosen by the step option and by whether the press increases or
// decreases.
void TextureMapping::incDec(bool inc) {
    float f = inc ? 1.0078f : 0.9922f;
    if (options_.step == StepSize::Times10) f = inc ? 1.078f : 0.9142f;
    if (options_.step == StepSize::Tenth) f = inc ? 1.00078f : 0.9988f;
    scaleCoords(set_.coords, f, f);
}

// Clockwise is the positive angle; with the Times10 step one press turns 10 degrees.
void TextureMapping::rotate(bool cw) {
    rotateCoords(set_.coords, (cw ? 1.0f : -1.0f) * stepFactor());
}

void TextureMapping::mirror(bool horizontal) {
    mirrorCoords(set_.coords, horizontal);
}

// The angle option is the smallest tilt a side needs in order to be projected.
int TextureMapping::project(Projection d) {
    return projectCoords(c_.model, set_, d, options_.angle);
}

// With fewer than two polygons there is nothing to join unless the all-nodes option is on. A
// tolerance of 0.5 or more is cut to 0.5 with a beep, and that press joins nothing. The join edits
// the model's pairs directly, not the working set.
JoinOutcome TextureMapping::join() {
    if (set_.polygons.size() < 2 && !options_.all) return JoinOutcome::NotRun;
    if (c_.run.tolerance >= 0.5f) {
        c_.run.tolerance = 0.5f;
        c_.ui.beep(Beep::Default);
        return JoinOutcome::Clamped;
    }
    joined_ =
        joinTexVerts(c_.model, set_.position, options_.all ? nullptr : &set_.selection, c_.run.tolerance);
    // The pairs changed in the LOD itself, so leaving must ask to save.
    if (joined_ > 0) c_.model.changed = true;
    // The count is capped so that it fits the %d conversion.
    c_.ui.message(formatText("%d txVerts joined", int(std::min<int64_t>(joined_, INT32_MAX))),
                  "Check Completed", Icon::Information);
    return JoinOutcome::Joined;
}

// Refused with a warning beep until a texture position is chosen. A filename without a dot gets
// ".bmp" appended, and answering Yes switches the stored size between 512 and 1024 before export.
bool TextureMapping::exportMap() {
    if (set_.position < 0) {
        c_.ui.beep(Beep::Warning);
        return false;
    }
    FileRequest request;
    request.mode = FileRequest::Mode::Save;
    request.title = "Save Texture Mapping";
    request.filters = {{"Tex Map ", "*.bmp"}};
    request.presetName = "*.bmp";
    request.mustExist = false;
    FileChoice choice =
        chooseFileReporting(c_.ui, c_.db.store, "Textures", request, workFolder(c_.db.settings));
    if (!choice.ok) return false;
    std::filesystem::path file = choice.path();
    if (file.filename().string().find('.') == std::string::npos) file += ".bmp";
    const bool large = c_.run.exportSize == 1024;
    const std::string question = large ? "Current size = 1024. Do you want to export a 512x512 bmp?"
                                       : "Current size = 512. Do you want to export a 1024x1024 bmp?";
    if (c_.ui.ask(question, "Texture Map Size", Icon::Question, Buttons::YesNo) == Answer::Yes)
        c_.run.exportSize = large ? 512 : 1024;
    // Any stored size other than 1024 exports at 512.
    const int size = c_.run.exportSize == 1024 ? 1024 : 512;
    return writeTexMapFile(c_.db, c_.model, set_.position, size, file, c_.ui);
}

// After writing back, the set is rebuilt from the model at the same position, so the decoded
// picture is kept. An empty selection is first filled from the editor when a selection callback is
// present.
void TextureMapping::apply() {
    writeBack(c_.model, set_);
    c_.model.changed = true;
    c_.ui.beep(Beep::Default);
    if (set_.selection.empty() && c_.editorSelection) set_.selection = c_.editorSelection();
    rebuild(set_.position);
}

// Writes the set back without rebuilding it.
void TextureMapping::accept() {
    writeBack(c_.model, set_);
    c_.model.changed = true;
}

// Serves both drawing and hit-testing. Each outline closes back to its first point, and a node is
// recorded once when any of its pixels falls inside pick, up to kTexMapMaxHits nodes. With the
// all-nodes option, other sides that use the position are drawn first in blue from the model's own
// pairs; the working set follows in red with the current polygon in cyan, so it lies on top.
void TextureMapping::pass(Canvas& canvas, int w, const IntRect* pick, std::vector<int>* hits) const {
    auto outline = [&](const TexCoord* pairs, int count, int node) {
        if (count < 1) return;
        const Point first = pixelOf(pairs[0], w);
        canvas.moveTo(first.x, first.y);
        for (int k = 0; k < count; ++k) {
            const Point p = pixelOf(pairs[k], w);
            if (k > 0) canvas.lineTo(p.x, p.y);
            if (pick && hits && hits->size() < std::size_t(kTexMapMaxHits) && p.x >= pick->left &&
                p.x <= pick->right && p.y >= pick->top && p.y <= pick->bottom &&
                std::find(hits->begin(), hits->end(), node) == hits->end())
                hits->push_back(node);
        }
        canvas.lineTo(first.x, first.y);
    };
    if (set_.position < 0) return;
    if (options_.all) {
        canvas.setPen(kBlue, 1);
        for (int n = 0; n < c_.model.nodeCount(); ++n)
            forSidesUsing(c_.model.nodes[std::size_t(n)], set_.position, [&](const Primitive& p, bool sideB) {
                for (const TexMapPolygon& mine : set_.polygons)
                    if (mine.node == n && mine.sideB == sideB) return;
                outline(p.uvs.data(), texCoordCount(p), n);
            });
    }
    for (std::size_t k = 0; k < set_.polygons.size(); ++k) {
        const TexMapPolygon& p = set_.polygons[k];
        canvas.setPen(int(k) == set_.current ? kCyan : kRed, 1);
        outline(set_.coords.data() + p.offset, p.count, p.node);
    }
}

// Fills the w by w area, stretches the texture over it unless the hide option is on, then draws
// the outlines on top.
void TextureMapping::draw(Canvas& canvas, int w, Rgb background) const {
    canvas.setMapping(0, 0, 1.0);
    canvas.fillRect(0, 0, w, w, background);
    if (!options_.hideTexture && picture_.width > 0) canvas.stretchPicture(picture_, 0, 0, w, w);
    pass(canvas, w, nullptr, nullptr);
}

// Runs the same traversal on a canvas that draws nothing, so hits come in drawing order: nodes
// from the all-nodes pass first, then those of the working set.
std::vector<int> TextureMapping::areaSearch(Point a, Point b, int w) const {
    const IntRect rect = widened(a, b, c_.minSearchArea);
    std::vector<int> hits;
    NullCanvas none;
    pass(none, w, &rect, &hits);
    return hits;
}

} // namespace ns
