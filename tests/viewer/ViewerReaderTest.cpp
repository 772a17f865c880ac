// The viewer's reader: nodes created in tag order, the lines it prints, the box and the camera distance.
#include "ViewerFixtures.h"

#include "lodmodel/LodBuilder.h"
#include "platform/TextFormat.h"
#include "support/LodFixtures.h"
#include "viewer/ViewerModel.h"

#include <gtest/gtest.h>

using namespace ns;
using namespace ns::viewer;
using ns::test::RawImage;

namespace {

// Reads an image through a log that writes into a local string, then copies that text out only if
// the caller asked for it; a null `printed` discards what the reader printed.
std::unique_ptr<ViewerModel> read(const std::vector<uint8_t>& image, std::string* printed = nullptr) {
    std::string text;
    ViewerLog log = ViewerLog::toString(text);
    auto m = readViewerModel(image, log);
    if (printed) *printed = text;
    return m;
}

} // namespace

TEST(ViewerReader, CreatesEveryNodeOfAWrittenModelInTagOrder) {
    // The writer's reading order is the tag order; the viewer creates the same nodes at the same offsets.
    LodModel model = test::everyKindModel();
    // The expected printout is built from the written model itself: the NodeCount line, then each
    // node's tag on its own line, in the order the nodes are stored.
    std::vector<uint8_t> image = test::imageOf(model);
    std::string printed;
    auto m = read(image, &printed);
    ASSERT_EQ(m->nodes.size(), model.nodes.size());
    std::string expected = formatText("; NodeCount %d\n", model.nodeCount());
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m->nodes[i]->kind(), model.nodes[i].kind());
        EXPECT_EQ(m->nodes[i]->offset, model.nodes[i].offset);
        expected += formatText("%d\n", model.nodes[i].tag);
    }
    EXPECT_EQ(printed, expected); // no VFT message: every class tag matches
    // nextTag ends equal to the node count, so the reader consumed every tag and stopped there.
    EXPECT_EQ(m->nextTag, model.nodes.size());
    ASSERT_NE(m->root, nullptr);
    EXPECT_EQ(m->root->kind(), NodeKind::Root);
}

TEST(ViewerReader, ListsAreCreatedBeforeTheFieldsOfTheirNodes) {
    // Root -> [A SubTree -> [C PT]] , [B PT]: the rest of A's list (B) comes before A's child C.
    RawImage img;
    // The tags read as Root, SubTree, PT, PT; which record each tag is applied to shows the order
    // in which the reader follows links.
    img.tags = {2, 1, 7, 7};
    int32_t root = test::addWords(img, test::rootWords(0));
    // A SubTree record laid out by hand: the next link sits at +4 and the child link at +32, which
    // is the same place as the Root's child. Both links are patched once the other records have
    // offsets.
    int32_t a = img.add({int32_t(Vft::SubTree), 0, 999999, 0, 0, -1, 999999, 0, 0});
    int32_t b = test::addWords(img, test::ptWords(-1, 0));
    int32_t c = test::addWords(img, test::ptWords(-1, 0));
    // One primitive with no vertices, shared by both PTs through their +8 primitive word.
    int32_t prim = test::addPolygon(img, 1, {});
    img.patch(root + 32, a);
    img.patch(a + 4, b);
    img.patch(a + 32, c);
    img.patch(b + 8, prim);
    img.patch(c + 8, prim);
    auto m = read(img.bytes());
    ASSERT_EQ(m->nodes.size(), 4u);
    // Tag 1 goes to A. Tag 2 goes to B, A's sibling, before tag 3 goes to C, A's child. So a whole
    // list is taken before any of its nodes' children.
    EXPECT_EQ(m->nodes[1]->offset, a);
    EXPECT_EQ(m->nodes[2]->offset, b);
    EXPECT_EQ(m->nodes[3]->offset, c);
    EXPECT_EQ(m->nodes[1]->next, m->nodes[2].get());
    EXPECT_EQ(m->nodes[2]->parent, m->root); // the list's nodes all belong to the Root
    // The SubTree, not the Root, is recorded as the owner of its child C.
    EXPECT_EQ(m->nodes[3]->owner, m->nodes[1].get());
}

TEST(ViewerReader, PrintedLinesForOddTagsAndClassTags) {
    struct Case {
        const char* name;
        std::vector<int32_t> tags; // the Root's first child list is three PTs
        uint32_t secondVft;
        std::string expected;
        int created;
    };
    // The numeric PT VFT as text, used to build the expected error lines.
    const std::string pt = formatText("%d", int(Vft::PT));
    const std::vector<Case> cases = {
        {"all PTs", {2, 7, 7, 7}, Vft::PT, "; NodeCount 4\n2\n7\n7\n7\n", 4},
        {"tag 0 ends the list", {2, 7, 0, 7}, Vft::PT, "; NodeCount 4\n2\n7\n", 2},
        {"tag 12 is out of range",
         {2, 7, 12, 7},
         Vft::PT,
         "; NodeCount 4\n2\n7\nNode Table Error:  Type out of range.\n",
         2},
        {"a negative tag too",
         {2, 7, -3, 7},
         Vft::PT,
         "; NodeCount 4\n2\n7\nNode Table Error:  Type out of range.\n",
         2},
        // A LitString draws nothing, but its list goes on, so the PT after it keeps its own tag.
        {"tag 11 is a LitString",
         {2, 7, 11, 7},
         Vft::PT,
         "; NodeCount 4\n2\n7\nNode Data Error: Found VFT " + pt + ".  LitString Nodes expects VFT " +
             formatText("%d", int(Vft::LitString)) + ".11\n7\n",
         4},
        {"a foreign class tag is named and used",
         {2, 7, 7, 7},
         1234,
         "; NodeCount 4\n2\n7\nNode Data Error: Found VFT 1234.  PT Nodes expects VFT " + pt + ".7\n7\n",
         4},
        {"SpecialX",
         {2, 7, 10, 7},
         Vft::PT,
         "; NodeCount 4\n2\n7\nNode Data Error: Found VFT " + pt + ".  SpecialX Nodes expects VFT " +
             formatText("%d", int(Vft::Special)) + ".10\n7\n",
         4},
        {"tags run out", {2, 7}, Vft::PT, "; NodeCount 2\n2\n7\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawImage img;
        img.tags = c.tags;
        int32_t root = test::addWords(img, test::rootWords(0));
        int32_t p1 = test::addWords(img, test::ptWords(0, 0));
        // Only the second PT gets the case's VFT word, so only that record can produce a VFT
        // message.
        int32_t p2 = test::addWords(img, test::ptWords(0, 0, c.secondVft));
        int32_t p3 = test::addWords(img, test::ptWords(-1, 0));
        // Keeps bytes after the last PT, so a larger record read at a PT's offset still lies
        // inside the image.
        img.add({-1, -1, -1}); // room for a Special read over p3
        int32_t prim = test::addPolygon(img, 2, {});
        img.patch(root + 32, p1);
        img.patch(p1 + 4, p2);
        img.patch(p2 + 4, p3);
        // Every PT points at the same primitive through its +8 word.
        for (int32_t p : {p1, p2, p3})
            img.patch(p + 8, prim);
        std::string printed;
        auto m = read(img.bytes(), &printed);
        EXPECT_EQ(printed, c.expected);
        EXPECT_EQ(int(m->nodes.size()), c.created);
    }
}

TEST(ViewerReader, SwitchKeepsFiftyHeadsAndEmptyBranches) {
    // Sixty states: state 1 is -1, state 2 is 0 (the Root's place), the rest PTs of their own colour.
    RawImage img;
    const int states = 60;
    img.tags = {2, 5};
    int32_t root = test::addWords(img, test::rootWords(0));
    // The Switch record has its next link at +4 set to -1 and a state count of 60. Its head table
    // offset at +16 is patched once the table exists.
    int32_t sw = img.add({int32_t(Vft::Switch), -1, 4, states, 0});
    std::vector<int32_t> heads(states);
    // The head table is 60 words, all 0 until the loop fills them.
    int32_t table = test::addWords(img, heads);
    img.patch(sw + 16, table);
    img.patch(root + 32, sw);
    for (int s = 0; s < states; ++s) {
        // State 1 gets -1 and state 2 keeps 0, the Root's offset. Neither adds a node or a tag.
        // Every other state gets a PT whose primitive colour is the state number, plus one PT tag.
        int32_t head = s == 1 ? -1 : 0;
        if (s != 1 && s != 2) {
            int32_t prim = test::addPolygon(img, s, {});
            head = test::addWords(img, test::ptWords(-1, prim));
            img.tags.push_back(7);
        }
        img.patch(table + 4 * s, head);
    }
    std::string printed;
    auto m = read(img.bytes(), &printed);
    auto* node = dynamic_cast<SwitchNode*>(m->nodes.at(1).get());
    ASSERT_NE(node, nullptr);
    // Only the first 50 heads are kept. The -1 head and the head pointing back at the Root both
    // become empty.
    ASSERT_EQ(node->heads.size(), 50u);
    EXPECT_EQ(node->heads[1], nullptr);
    EXPECT_EQ(node->heads[2], nullptr);
    // The 48 PTs are states 0 and 3 to 49. The tags of states 50 to 59 are left unread, which is
    // why nextTag stops at 50.
    EXPECT_EQ(m->nodes.size(), 2u + 48u); // states 50..59 are skipped
    EXPECT_EQ(m->nextTag, 50u);

    test::RecordingRenderer r;
    m->prepare(r);
    drawModel(*m, r);
    std::vector<std::string> prims = r.only("prim");
    ASSERT_EQ(prims.size(), 48u);
    // The heads are drawn in state order, so the colour sequence goes 0, 3, ..., 49, with no entry
    // for the empty states 1 and 2.
    EXPECT_EQ(prims.front(), "prim 0");
    EXPECT_EQ(prims[1], "prim 3");
    EXPECT_EQ(prims.back(), "prim 49");
}

TEST(ViewerReader, AbsentBytesGiveEmptyTablesOrNoNode) {
    RawImage img;
    img.tags = {2, 7, 7, 7};
    // The Root's tables are all unusable. Vectors sit at 5000, past the image. Normals sit at
    // 999999. The texture table starts inside the image at offset 4 but asks for 1000 entries.
    int32_t root = test::addWords(img, test::rootWords(0, 5000, 3, 999999, 2, 4, 1000));
    int32_t p1 = test::addWords(img, test::ptWords(0, 90000));   // primitive outside the image
    // p2's next link points 1 MiB past the image, so the list ends after p2 and the fourth tag
    // makes no node.
    int32_t p2 = test::addWords(img, test::ptWords(1 << 20, 0)); // next link outside the image
    img.patch(p2 + 8, test::addPolygon(img, 1, {}));
    img.patch(root + 32, p1);
    img.patch(p1 + 4, p2);
    std::string printed;
    auto m = read(img.bytes(), &printed);
    EXPECT_EQ(printed, "; NodeCount 4\n2\n7\n7\n");
    auto* r = dynamic_cast<RootNode*>(m->root);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->vectors->empty());
    EXPECT_TRUE(r->normals->empty());
    EXPECT_TRUE(r->textures->empty());
    auto* pt = dynamic_cast<PrimitiveNode*>(m->nodes.at(1).get());
    ASSERT_NE(pt, nullptr);
    // p1's primitive offset lies outside the image, so its node has no primitive data and gets no
    // draw object in prepare.
    EXPECT_EQ(pt->prim.data, nullptr);
    test::RecordingRenderer rec;
    m->prepare(rec);
    EXPECT_EQ(rec.drawObjects, 1); // p2's
    EXPECT_EQ(m->nodes.size(), 3u);
}

TEST(ViewerReader, NodeCountsTheImageCannotHoldGiveAnEmptyModel) {
    // Node counts written into the header. 0 and -5 are not positive. 1000 needs more tag bytes
    // than the image has. 3 still fits, so the Root is read from the bytes after the tags.
    for (int32_t count : {0, -5, 3, 1000}) {
        SCOPED_TRACE(count);
        RawImage img;
        img.tags = {2};
        test::addWords(img, test::rootWords(-1));
        std::string printed;
        auto m = read(img.bytes(count), &printed);
        // Whatever the count, the printout starts with it as written.
        EXPECT_EQ(printed.rfind(formatText("; NodeCount %d\n", count), 0), 0u);
        if (count == 3) {
            // Three tags fit in a 60-byte image: the Root is read from what is left.
            EXPECT_NE(m->root, nullptr);
        } else {
            EXPECT_EQ(printed, formatText("; NodeCount %d\n", count));
            EXPECT_EQ(m->root, nullptr);
            EXPECT_TRUE(m->nodes.empty());
        }
    }
    std::string printed;
    // A zero-length image reads as count 0 and yields a model with no Root.
    EXPECT_EQ(read({}, &printed)->root, nullptr);
    EXPECT_EQ(printed, "; NodeCount 0\n");
}

TEST(ViewerReader, BoxTakesDofVectorsThroughTheirMatrixAndLeavesSpecialsOut) {
    LodModel model = newLodModel({{0.5f, -0.25f, 0.75f}});
    // Rows (1,0,0), (0,0,-1), (0,1,0) and t = (1, 2, 3): p' = M.p + t.
    NodeRecord dof = makeDof(1, {{1, 2, 3}}, {}, {1, 2, 3});
    dof.axisI = {1, 0, 0};
    dof.axisJ = {0, 0, -1};
    dof.axisK = {0, 1, 0};
    addChild(model, 0, dof);
    addChild(model, 0, makeSpecial(0, {{-100, -100, -100}}));
    finishModel(model);
    auto m = read(test::imageOf(model));
    EXPECT_FLOAT_EQ(m->box.min.x, 0);
    EXPECT_FLOAT_EQ(m->box.min.y, -1); // 2 + (-3)
    EXPECT_FLOAT_EQ(m->box.min.z, 0);
    EXPECT_FLOAT_EQ(m->box.max.x, 2); // 1 + 1
    EXPECT_FLOAT_EQ(m->box.max.y, 0);
    EXPECT_FLOAT_EQ(m->box.max.z, 5); // 3 + 2
    // The largest extent is 5, on max.z, and doubling it gives 10.
    EXPECT_FLOAT_EQ(cameraDistance(m->box), 10);
}

TEST(ViewerReader, CameraDistanceTakesTheLargestExtentFromEitherSide) {
    struct Case {
        Vec3f min, max;
        float distance;
    };
    // Every case fits the rule of twice the largest absolute min or max coordinate, never less
    // than 2. For example (-7..3) gives 14, and both the zero box and the unit box give 2.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, 2},  {{-0.9f, -1, 0}, {1, 0.5f, 0.2f}, 2}, {{-7, 0, 0}, {3, 0, 0}, 14},
        {{0, -2, 0}, {0, 1, 0}, 4}, {{0, 0, -1}, {0, 0, 6}, 12},          {{-3, -4, -5}, {0, 0, 0}, 10},
    };
    for (const Case& c : cases) {
        BoundingBox b;
        b.min = c.min;
        b.max = c.max;
        EXPECT_FLOAT_EQ(cameraDistance(b), c.distance);
    }
    // A model within one unit of the origin.
    auto m = read(test::imageOf(*std::make_unique<LodModel>(test::squareModel(1))));
    EXPECT_FLOAT_EQ(cameraDistance(m->box), 2);
}

TEST(ViewerReader, PrimitiveFieldsFollowTheLayoutOfTheirType) {
    LodModel model = newLodModel({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}}, {7});
    // Adds one PT for each primitive type, so every layout in the table is read at least once.
    for (int t = 0; t < kPrimTypeCount; ++t)
        addChild(model, 0, makePrimitiveNode(NodeKind::PT, test::filledPrimitive(t, 3, t + 1, 3, 1)));
    finishModel(model);
    auto m = read(test::imageOf(model));
    ASSERT_EQ(int(m->nodes.size()), model.nodeCount());
    // Starts at 1 because node 0 is the Root.
    for (int i = 1; i < model.nodeCount(); ++i) {
        const Primitive& want = model.nodes[std::size_t(i)].prim;
        SCOPED_TRACE(want.pType);
        auto* pt = dynamic_cast<PrimitiveNode*>(m->nodes[std::size_t(i)].get());
        ASSERT_TRUE(pt && pt->prim.data);
        const PrimitiveData& got = *pt->prim.data;
        PrimLayout l = primLayout(want.pType);
        EXPECT_EQ(got.pType, want.pType);
        EXPECT_EQ(got.flags, l.flags);
        EXPECT_EQ(got.vertices, want.vertices);
        // A field is compared only when primLayout says the type stores it. Colour is either per
        // vertex or single, normals are per vertex or one, and the texture and UVs are checked
        // only for textured types.
        if (l.plane) {
            EXPECT_EQ(got.plane, want.plane);
        }
        if (l.color == PerVertex::Each) {
            EXPECT_EQ(got.colors, want.colors);
        } else {
            EXPECT_EQ(got.color, want.color);
        }
        if (l.normal == PerVertex::Each) {
            EXPECT_EQ(got.normals, want.normals);
        }
        if (l.normal == PerVertex::One) {
            EXPECT_EQ(got.normal, want.normal);
        }
        if (l.textured) {
            EXPECT_EQ(got.texture, want.texture);
            ASSERT_EQ(got.uvs.size(), want.uvs.size());
            for (std::size_t k = 0; k < want.uvs.size(); ++k)
                EXPECT_EQ(got.uvs[k], (std::array<float, 2>{want.uvs[k].u, want.uvs[k].v}));
        }
    }
}

TEST(ViewerReader, ATypeOutsideTheTableIsFubarWithTheFieldsEveryTypeHas) {
    for (int32_t pType : {27, 99, -1}) {
        SCOPED_TRACE(pType);
        RawImage img;
        img.tags = {2, 7};
        int32_t root = test::addWords(img, test::rootWords(0));
        // The primitive words are the type, a vertex count of 2, a vertex-table offset at +8
        // (patched next) and colour 5. These are the fields every type shares.
        int32_t prim = img.add({pType, 2, 0, 5});
        int32_t vertices = img.add({0, 1});
        img.patch(prim + 8, vertices);
        int32_t pt = test::addWords(img, test::ptWords(-1, prim));
        img.patch(root + 32, pt);
        std::string printed;
        auto m = read(img.bytes(), &printed);
        // An unknown type prints "  FUBAR!" after the tags, yet the node still gets primitive
        // data.
        EXPECT_EQ(printed, "; NodeCount 2\n2\n7\n  FUBAR!\n");
        auto* node = dynamic_cast<PrimitiveNode*>(m->nodes.at(1).get());
        ASSERT_TRUE(node && node->prim.data);
        // With no layout to follow, flags are 0, while colour and vertices come from the common
        // words.
        EXPECT_EQ(node->prim.data->flags, 0u);
        EXPECT_EQ(node->prim.data->color, 5);
        EXPECT_EQ(node->prim.data->vertices, (std::vector<int32_t>{0, 1}));
    }
}
