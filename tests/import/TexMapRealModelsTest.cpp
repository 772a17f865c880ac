// Texture mapping on real models of the assimp test set, imported with the command line: the dialog's
// core opens on their faces, the projections agree with a plain computation, the indexed join agrees
// with the walk, and texmap-export outlines every face.
#include "RealModels.h"

#include "lodediting/TextureMapping.h"
#include "lodmodel/LodParser.h"
#include "support/ScriptedUi.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace ns::test {
namespace {

std::vector<int> polygonNodes(const LodModel& m) {
    std::vector<int> out;
    for (int n = 0; n < m.nodeCount(); ++n)
        if (isPrimitiveNode(m.nodes[std::size_t(n)].kind())) out.push_back(n);
    return out;
}

std::set<int> positionsUsed(const LodModel& m) {
    std::set<int> out;
    for (const NodeRecord& n : m.nodes)
        if (isPrimitiveNode(n.kind()) && isTexturedType(n.prim.pType)) out.insert(n.prim.texture);
    return out;
}

// "Top" with angle 0 done plainly: faces with nz < 0 take (x, y); then the common range and centring.
std::vector<TexCoord> plainTop(const LodModel& m, const TexMapWorkingSet& set) {
    std::vector<TexCoord> c = set.coords;
    for (const TexMapPolygon& p : set.polygons) {
        const NodeRecord& n = m.nodes[std::size_t(p.node)];
        const Primitive& side = p.sideB ? n.sideB : n.prim;
        if (!(side.plane[2] < 0)) continue;
        const VectorTable& v = m.nodes[std::size_t(n.tableOwner)].vectors;
        for (int k = 0; k < p.count; ++k) {
            const Vec3& q = v[std::size_t(side.vertices[std::size_t(k)])];
            c[std::size_t(p.offset + k)] = {q.x, q.y};
        }
    }
    float lo = c[0].u, hi = lo;
    for (const TexCoord& t : c)
        lo = std::min({lo, t.u, t.v}), hi = std::max({hi, t.u, t.v});
    float umin = 2, umax = -2, vmin = 2, vmax = -2;
    for (TexCoord& t : c) {
        t = {(t.u - lo) / (hi - lo), (t.v - lo) / (hi - lo)};
        umin = std::min(umin, t.u), umax = std::max(umax, t.u), vmin = std::min(vmin, t.v),
        vmax = std::max(vmax, t.v);
    }
    for (TexCoord& t : c)
        t = {t.u + 0.5f - (umin + umax) / 2, t.v + 0.5f - (vmin + vmax) / 2};
    return c;
}

TEST(TexMapRealModels, AssimpModelsMapJoinAndExport) {
    const auto folder = assimpModels() / "3DS";
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "assimp-testmodels is not installed";
    int checked = 0;
    for (const char* name : {"cube_with_diffuse_texture.3DS", "cubes_with_alpha.3DS", "test1.3ds"}) {
        SCOPED_TRACE(name);
        if (!std::filesystem::exists(folder / name)) continue;
        TempDir work;
        ImportRun run = importWithCli(folder / name, work.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        LodModel m;
        ScriptedUi quiet;
        ASSERT_TRUE(parseLodFile(run.lod, {8000, 2000}, quiet, m));
        const std::vector<int> nodes = polygonNodes(m);
        ASSERT_FALSE(nodes.empty());
        const std::set<int> positions = positionsUsed(m);
        if (positions.empty()) {
            // A model without texture coordinates: the dialog says so.
            MemorySettingsStore store;
            Workspace ws(store);
            ScriptedUi ui;
            TexMapRunSettings runSettings;
            TextureMapping t(TexMapContext{m, ws, ui, runSettings, 2, {}});
            t.open(nodes);
            EXPECT_EQ(ui.lastMessage().text, "No textured nodes found among those selected.");
            continue;
        }
        for (int position : positions) {
            SCOPED_TRACE(position);
            // The dialog's core opens on the faces of that position.
            MemorySettingsStore store;
            Workspace ws(store);
            ScriptedUi ui;
            TexMapRunSettings runSettings;
            LodModel mapped = m;
            TextureMapping t(TexMapContext{mapped, ws, ui, runSettings, 2, {}});
            t.open(nodes);
            t.chooseTexture(position); // ignored without a texture directory; the set is rebuilt below
            TexMapWorkingSet set = buildWorkingSet(mapped, nodes, position);
            ASSERT_FALSE(set.polygons.empty());
            EXPECT_TRUE(ui.messages().empty());

            // "Top" at 0 degrees against the plain computation.
            const std::vector<TexCoord> expected = plainTop(mapped, set);
            projectCoords(mapped, set, Projection::Top, 0.0f);
            ASSERT_EQ(set.coords.size(), expected.size());
            for (std::size_t k = 0; k < expected.size(); ++k) {
                EXPECT_NEAR(set.coords[k].u, expected[k].u, 1e-5f) << k;
                EXPECT_NEAR(set.coords[k].v, expected[k].v, 1e-5f) << k;
            }

            // The indexed join against the walk, with "All" and with the selection.
            for (float tolerance : {0.001f, 0.01f, 0.1f}) {
                LodModel a = m, b = m;
                EXPECT_EQ(joinTexVerts(a, position, nullptr, tolerance),
                          joinTexVertsReference(b, position, nullptr, tolerance));
                for (int n = 0; n < a.nodeCount(); ++n) {
                    const auto& x = a.nodes[std::size_t(n)].prim.uvs;
                    const auto& y = b.nodes[std::size_t(n)].prim.uvs;
                    ASSERT_EQ(x.size(), y.size());
                    EXPECT_TRUE(x.empty() ||
                                std::memcmp(x.data(), y.data(), x.size() * sizeof(TexCoord)) == 0)
                        << n;
                }
            }

            // texmap-export outlines every face: every vertex pixel is black (grey ramp: entry 0).
            const auto bmp = work.path() / ("map" + std::to_string(position) + ".bmp");
            std::string out, err;
            ASSERT_EQ(runCli({"texmap-export", run.lod.string(), std::to_string(position), bmp.string()},
                             &out, &err),
                      0)
                << err;
            QImage map(QString::fromStdString(bmp.string()));
            ASSERT_FALSE(map.isNull());
            EXPECT_EQ(map.width(), 512);
            int vertices = 0;
            for (const NodeRecord& n : m.nodes) {
                if (!isPrimitiveNode(n.kind()) || !isTexturedType(n.prim.pType) || n.prim.texture != position)
                    continue;
                for (const TexCoord& c : n.prim.uvs) {
                    auto pixel = [](float v) {
                        return v >= 1.0f ? 511 : v > 0.0f ? std::min(511, int(512 * v)) : 0;
                    };
                    EXPECT_EQ(map.pixelIndex(pixel(c.u), pixel(c.v)), 0);
                    ++vertices;
                }
            }
            EXPECT_GT(vertices, 2);
            ++checked;
        }
    }
    EXPECT_GE(checked, 1);
}

} // namespace
} // namespace ns::test
