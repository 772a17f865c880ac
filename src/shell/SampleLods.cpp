#include "shell/SampleLods.h"

#include "database/ObjectDatabase.h"
#include "database/SampleTextures.h"
#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodWriter.h"
#include "platform/FileSystem.h"

#include <cmath>

namespace ns {

namespace {

// Colour numbers of the sample header's 6x6x6 colour cube.
constexpr int colorOf(int r, int g, int b) {
    return r * 36 + g * 6 + b;
}

// A flat polygon over vertices of the owner's table, with its plane.
Primitive face(const std::vector<int32_t>& vertices, Vec3 normal, float location, int color) {
    Primitive p = makePrimitive(2, vertices, color);
    p.plane = {normal.x, normal.y, normal.z, location};
    return p;
}

// Appends an axis-aligned box's corners to the owner's vector table and its six faces as PT nodes under
// the container (or into a switch state). The +z face carries texture 0 when textured.
void addBox(LodModel& m, int owner, int container, int state, Vec3 c, Vec3 h, int color, bool textured) {
    VectorTable& v = m.nodes[std::size_t(owner)].vectors;
    int b = static_cast<int>(v.size());
    for (int i = 0; i < 8; ++i) {
        float sx = (i == 1 || i == 2 || i == 5 || i == 6) ? 1.f : -1.f;
        float sy = (i == 2 || i == 3 || i == 6 || i == 7) ? 1.f : -1.f;
        float sz = i >= 4 ? 1.f : -1.f;
        v.push_back({c.x + sx * h.x, c.y + sy * h.y, c.z + sz * h.z});
    }
    struct Face {
        std::vector<int32_t> idx;
        Vec3 n;
        float d;
    };
    // Planes hold n.p + d = 0 for the face's points, so d = -(n.p).
    std::vector<Face> faces = {
        {{b, b + 3, b + 2, b + 1}, {0, 0, -1}, c.z - h.z},
        {{b + 4, b + 5, b + 6, b + 7}, {0, 0, 1}, -(c.z + h.z)},
        {{b, b + 1, b + 5, b + 4}, {0, -1, 0}, c.y - h.y},
        {{b + 3, b + 7, b + 6, b + 2}, {0, 1, 0}, -(c.y + h.y)},
        {{b, b + 4, b + 7, b + 3}, {-1, 0, 0}, c.x - h.x},
        {{b + 1, b + 2, b + 6, b + 5}, {1, 0, 0}, -(c.x + h.x)},
    };
    for (std::size_t f = 0; f < faces.size(); ++f) {
        Primitive p = face(faces[f].idx, faces[f].n, faces[f].d, color);
        if (textured && f == 1) {
            p = makePrimitive(6, faces[f].idx, color);
            p.plane = {0, 0, 1, faces[f].d};
            p.texture = 0;
            p.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        }
        NodeRecord node = makePrimitiveNode(NodeKind::PT, std::move(p));
        if (state >= 0)
            addToState(m, container, state, std::move(node));
        else
            addChild(m, container, std::move(node));
    }
}

// A wheel of twelve segments rolling about the x axis.
void addWheel(LodModel& m, int owner, Vec3 c, float radius, float halfWidth) {
    constexpr int kSides = 12;
    VectorTable& v = m.nodes[std::size_t(owner)].vectors;
    int b = static_cast<int>(v.size());
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < kSides; ++i) {
            float a = 6.2831853f * float(i) / kSides;
            v.push_back({c.x + (side ? halfWidth : -halfWidth), c.y + radius * std::cos(a),
                         c.z + radius * std::sin(a)});
        }
    std::vector<int32_t> left, right;
    for (int i = 0; i < kSides; ++i) {
        left.push_back(b + kSides - 1 - i);
        right.push_back(b + kSides + i);
    }
    addChild(m, 0,
             makePrimitiveNode(NodeKind::PT, face(left, {-1, 0, 0}, c.x - halfWidth, colorOf(1, 1, 1))));
    addChild(m, 0,
             makePrimitiveNode(NodeKind::PT, face(right, {1, 0, 0}, -(c.x + halfWidth), colorOf(1, 1, 1))));
    for (int i = 0; i < kSides; ++i) {
        int j = (i + 1) % kSides;
        float a = 6.2831853f * (float(i) + 0.5f) / kSides;
        Vec3 n{0, std::cos(a), std::sin(a)};
        float d = -(n.y * c.y + n.z * c.z + radius * std::cos(3.14159265f / kSides));
        addChild(m, 0,
                 makePrimitiveNode(NodeKind::PT, face({b + i, b + j, b + kSides + j, b + kSides + i}, n, d,
                                                      colorOf(0, 0, 0))));
    }
}

// A 4 x 3 grid of panels one foot below the origin, facing down: the kinds cycle PT, PT, CP, LP (side B
// facing up), the texture positions 0, 1, 2. Each panel maps its share of the grid, with corners that
// other panels share moved by a few ten-thousandths, as hand-made mappings are.
void addPanels(LodModel& m) {
    constexpr int kCols = 4, kRows = 3;
    VectorTable& v = m.nodes[0].vectors;
    for (int y = 0; y <= kRows; ++y)
        for (int x = 0; x <= kCols; ++x)
            v.push_back({float(x), float(y), -1.0f});
    auto at = [](int x, int y) { return int32_t(y * (kCols + 1) + x); };
    for (int q = 0; q < kCols * kRows; ++q) {
        const int x = q % kCols, y = q / kCols;
        const std::vector<int32_t> corners{at(x, y), at(x, y + 1), at(x + 1, y + 1), at(x + 1, y)};
        const float jitter = 0.0003f * float(q % 3);
        auto uv = [&](int cx, int cy) {
            return TexCoord{float(cx) / kCols + jitter, float(cy) / kRows + jitter};
        };
        Primitive a = makePrimitive(6, corners, colorOf(3, 3, 3));
        a.plane = {0, 0, -1, -1};
        a.texture = q % 3;
        a.uvs = {uv(x, y), uv(x, y + 1), uv(x + 1, y + 1), uv(x + 1, y)};
        switch (q % 4) {
        case 2:
            addChild(m, 0, makePrimitiveNode(NodeKind::CP, std::move(a)));
            break;
        case 3: {
            Primitive b =
                makePrimitive(6, {corners[3], corners[2], corners[1], corners[0]}, colorOf(2, 2, 2));
            b.plane = {0, 0, 1, 1};
            b.texture = (q + 1) % 3;
            b.uvs = {a.uvs[3], a.uvs[2], a.uvs[1], a.uvs[0]};
            addChild(m, 0, makeLp(std::move(a), std::move(b)));
            break;
        }
        default:
            addChild(m, 0, makePrimitiveNode(NodeKind::PT, std::move(a)));
            break;
        }
    }
}

} // namespace

LodModel buildSampleLod(int n) {
    // Each model lists its own textures, so that every sample texture is in use: the first four nine
    // each, the panels the last twelve (two sets of six). The textured faces show the first of them.
    constexpr int kPerModel = 9;
    std::vector<int32_t> textures;
    for (int t = 0; t < (n == 4 ? 12 : kPerModel); ++t)
        textures.push_back(n * kPerModel + t);
    LodModel m = newLodModel({}, {}, textures);
    switch (n) {
    case 0:
        addBox(m, 0, 0, -1, {0, 0, 0}, {2, 2, 2}, colorOf(4, 3, 1), true);
        break;
    case 1:
        addWheel(m, 0, {0, 0, 0}, 1.5f, 0.4f);
        break;
    case 2: {
        // A base with an arm that turns about its DOF.
        addBox(m, 0, 0, -1, {0, 0, 0}, {3, 1, 3}, colorOf(2, 2, 3), false);
        int dof = addChild(m, 0, makeDof(0, {}, {}, {0, 1.5f, 0}));
        addBox(m, dof, dof, -1, {0, 0, 2}, {0.3f, 0.3f, 2}, colorOf(5, 1, 0), false);
        break;
    }
    case 4:
        addPanels(m);
        break;
    default: {
        // A hull with a switch between an open and a closed hatch, and a slot on top.
        addBox(m, 0, 0, -1, {0, 0, 0}, {2, 1, 4}, colorOf(1, 3, 1), true);
        int sw = addChild(m, 0, makeSwitch(0, 2));
        addBox(m, 0, sw, 0, {0, 1.1f, 0}, {0.6f, 0.1f, 0.6f}, colorOf(1, 2, 1), false);
        addBox(m, 0, sw, 1, {0, 1.6f, -0.6f}, {0.6f, 0.6f, 0.1f}, colorOf(5, 5, 0), false);
        addChild(m, 0, makeSlot(0, {0, 1.2f, 2.5f}));
        break;
    }
    }
    finishModel(m);
    return m;
}

// Parents for the parent editor and the database checks: one with all ten LODs, dynamics and slots, one
// without LODs, and one whose LOD1 is LOD 0.
static void addCheckParents(HdrFile& hdr) {
    // full, then the parent without LODs (left empty), then the one whose LOD1 is LOD 0.
    const int full = kSampleParentCount, lodZero = full + 2;
    hdr.parentCount = uint32_t(lodZero + 1);
    for (int p = full; p <= lodZero; ++p) {
        hdr.parents[std::size_t(p)] = ParentRecord{};
        hdr.parentData[std::size_t(p)] = ParentData{};
        hdr.parents[std::size_t(p)].textureSets = 1;
    }
    ParentRecord& rec = hdr.parents[std::size_t(full)];
    ParentData& data = hdr.parentData[std::size_t(full)];
    rec.radius = 4.6f;
    rec.minX = rec.minY = -2.76f;
    rec.maxX = rec.maxY = 2.76f;
    rec.minZ = -4.6f;
    rec.maxZ = 4.6f;
    rec.nLOD = uint8_t(kMaxLodRefs);
    for (int i = 0; i < int(kMaxLodRefs); ++i)
        data.lods[std::size_t(i)] =
            LodRef{LodRef::fromLodNumber((3 + i) % kSamplePanelLod), 1500.0f * float(i + 1)};
    rec.nSwitch = 1;
    rec.nSlot = 3;
    data.slots[0] = Position{0, 1.2f, 2.5f};
    data.slots[1] = Position{1.0f, 0.5f, -1.0f};
    data.slots[2] = Position{-1.0f, 0.5f, -1.0f};
    rec.dynamicCount = 2;
    data.dynamics[0] = Position{0, 1.0f, -3.0f};
    data.dynamics[1] = Position{0.5f, 1.5f, 0};
    hdr.parents[std::size_t(lodZero)].nLOD = 1;
    hdr.parentData[std::size_t(lodZero)].lods[0] = LodRef{LodRef::fromLodNumber(0), 15000.0f};
}

bool addSampleLods(ObjectDatabase& db, Ui& ui) {
    HdrFile& hdr = db.hdr;
    std::vector<uint8_t> file;
    const float radii[kSampleLodCount] = {3.5f, 1.6f, 5.0f, 4.6f, 5.2f};
    for (int n = 0; n < kSampleLodCount; ++n) {
        LodModel m = buildSampleLod(n);
        std::vector<uint8_t> image;
        if (!saveImage(m, ui, image)) return false;
        hdr.lods[std::size_t(n)] =
            LodRecord{0, 0, 0, static_cast<uint32_t>(file.size()), uint32_t(image.size())};
        file.insert(file.end(), image.begin(), image.end());
    }
    hdr.lodCount = kSampleLodCount;
    auto path = db.settings.gameFile("KoreaObj.lod");
    if (!writeFileAtomic(path, file)) {
        ui.message("Could not write " + path.string() + ".", "Error", Icon::Error);
        return false;
    }

    // Parent 0 stands for "no parent" in the class table; it shows the box like parent 1.
    auto setModelParent = [&](int p, int lod) {
        ParentRecord& rec = hdr.parents[std::size_t(p)];
        ParentData& data = hdr.parentData[std::size_t(p)];
        rec = ParentRecord{};
        data = ParentData{};
        float r = radii[lod];
        rec.radius = r;
        rec.minX = rec.minY = rec.minZ = -r;
        rec.maxX = rec.maxY = rec.maxZ = r;
        rec.textureSets = 1;
        rec.nLOD = 1;
        data.lods[0] = LodRef{LodRef::fromLodNumber(lod), 15000.0f};
        rec.nDOF = lod == 2 ? 1 : 0;
        rec.nSwitch = lod == 3 ? 1 : 0;
        if (lod == 3) {
            rec.nSlot = 1;
            data.slots[0] = Position{0, 1.2f, 2.5f};
            rec.dynamicCount = 1;
            data.dynamics[0] = Position{0, 1.0f, -3.0f};
        }
    };
    hdr.parentCount = kSampleParentCount;
    for (int p = 0; p < kSampleParentCount; ++p)
        setModelParent(p, p == 0 ? 0 : p - 1);
    // The box keeps a second, farther LOD: the box again.
    hdr.parents[1].nLOD = 2;
    hdr.parentData[1].lods[1] = LodRef{LodRef::fromLodNumber(0), 40000.0f};
    addCheckParents(hdr);
    // The textured panels come behind the check parents, with their textures in two sets.
    setModelParent(kSampleTextureSetParent, kSamplePanelLod);
    hdr.parents[kSampleTextureSetParent].textureSets = 2;
    hdr.parentCount = uint32_t(kSampleTextureSetParent + 1);
    return true;
}

} // namespace ns
