// The drawing pass without OpenGL: what is drawn, in which order, under which transform and texture table.
#include "ViewerFixtures.h"

#include "lodmodel/LodBuilder.h"
#include "support/LodFixtures.h"
#include "viewer/ViewState.h"
#include "viewer/ViewerModel.h"

#include <gtest/gtest.h>

using namespace ns;
using namespace ns::viewer;
using ns::test::RawImage;
using ns::test::RecordingRenderer;

namespace {

std::unique_ptr<ViewerModel> read(const std::vector<uint8_t>& image) {
    // A silent log keeps the reader's messages out of the test output.
    ViewerLog log = ViewerLog::silent();
    return readViewerModel(image, log);
}

std::unique_ptr<ViewerModel> read(LodModel model) {
    return read(test::imageOf(model));
}

// With distance 2 the eye sits at (2, 0, 0) in model space, which the split cases count on.
Mat4 startView() {
    ViewState v;
    v.cameraDistance = 2;
    return frameModelView(v);
}

// Prepare runs first because the draw objects and texture loads come from it. Its calls are then
// cleared, so only the drawing pass is returned.
std::vector<std::string> drawn(ViewerModel& m, RecordingRenderer& r) {
    m.prepare(r);
    r.calls.clear();
    drawModel(m, r);
    return r.calls;
}

// A PT node with one type-2 triangle over vertices 0, 1 and 2. The colour is what
// RecordingRenderer prints for the primitive, so it names the primitive in call lists.
NodeRecord pt(int32_t color, std::array<float, 4> plane = {1, 0, 0, 0}) {
    Primitive p = makePrimitive(2, {0, 1, 2}, color);
    p.plane = plane;
    return makePrimitiveNode(NodeKind::PT, p);
}

// A Split with pt(1) added in front and pt(2) behind. It can sit under a DOF whose first two axes
// point the other way, so that the same plane faces the eye from the other side.
LodModel splitModel(std::array<float, 4> plane, bool flippedByDof) {
    LodModel m = newLodModel({{0, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    int parent = 0;
    if (flippedByDof) {
        NodeRecord dof = makeDof(0, {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}});
        dof.axisI = {-1, 0, 0};
        dof.axisJ = {0, -1, 0};
        parent = addChild(m, 0, dof);
    }
    int split = addChild(m, parent, makeSplit(plane));
    addFront(m, split, pt(1));
    addBack(m, split, pt(2));
    finishModel(m);
    return m;
}

} // namespace

// With the eye at x = 2, plane (1, 0, 0, 0) gives 2 and draws prim 1 first. Plane (-1, 0, 0, 0)
// gives -2 and (1, 0, 0, -3) gives 2 - 3 = -1; both draw prim 2 first.
TEST(ViewerDraw, SplitDrawsTheSideTheEyeIsOnLast) {
    struct Case {
        const char* name;
        std::array<float, 4> plane;
        bool flipped;
        std::vector<std::string> prims;
    };
    const Case cases[] = {
        {"eye on the normal's side", {1, 0, 0, 0}, false, {"prim 1", "marker", "prim 2"}},
        {"eye behind", {-1, 0, 0, 0}, false, {"prim 2", "marker", "prim 1"}},
        {"plane beyond the eye", {1, 0, 0, -3}, false, {"prim 2", "marker", "prim 1"}},
        // The eye taken into the DOF's space lies at x = -2 there.
        {"through a DOF that turns x over", {1, 0, 0, 0}, true, {"prim 2", "marker", "prim 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = read(splitModel(c.plane, c.flipped));
        RecordingRenderer r(startView());
        drawn(*m, r);
        std::vector<std::string> order;
        // rfind from position 0 returns 0 only when the call starts with "textures", so a non-zero
        // result keeps the call. Push, pop and untextures are dropped as well, leaving the
        // primitives and the marker in drawing order.
        for (const auto& call : r.calls)
            if (call != "push" && call != "pop" && call.rfind("textures", 0) && call != "untextures")
                order.push_back(call);
        EXPECT_EQ(order, c.prims);
    }
}

// The DOF's axes are expected as the rows of its matrix. Rows (1, 0, 0), (0, 0, -1) and (0, 1, 0)
// send (0, 0.5, 0) to (0, 0, 0.5), and then the offset (0.25, 0, 0) is added.
TEST(ViewerDraw, DofTransformIsTheMatrixNotItsTranspose) {
    LodModel m = newLodModel();
    NodeRecord dof = makeDof(0, {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {}, {0.25f, 0, 0});
    dof.axisI = {1, 0, 0};
    dof.axisJ = {0, 0, -1};
    dof.axisK = {0, 1, 0};
    int d = addChild(m, 0, dof);
    addChild(m, d, pt(3));
    finishModel(m);
    auto model = read(m);
    RecordingRenderer r;
    // The root's empty table still gives "textures 0" and its matching untextures; the DOF wraps
    // its child in one push and pop.
    EXPECT_EQ(drawn(*model, r),
              (std::vector<std::string>{"textures 0", "push", "prim 3", "pop", "untextures"}));
    ASSERT_EQ(r.primitiveMatrices.size(), 1u);
    Vec3f p = r.primitiveMatrices[0].apply({0, 0.5f, 0});
    EXPECT_FLOAT_EQ(p.x, 0.25f);
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_FLOAT_EQ(p.z, 0.5f); // M.(0, 0.5, 0) = (0, 0, 0.5); the transpose would give -0.5
}

// Only states 0 and 2 hold a chain of two PTs. The second node of each chain (11 and 21) must stay
// undrawn, and the empty state 1 adds nothing.
TEST(ViewerDraw, SwitchDrawsTheFirstNodeOfEveryBranch) {
    LodModel m = newLodModel({{0, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    int sw = addChild(m, 0, makeSwitch(0, 3));
    int a = addToState(m, sw, 0, pt(10));
    addSibling(m, a, pt(11));
    int b = addToState(m, sw, 2, pt(20));
    addSibling(m, b, pt(21));
    finishModel(m);
    auto model = read(m);
    RecordingRenderer r;
    drawn(*model, r);
    EXPECT_EQ(r.only("prim"), (std::vector<std::string>{"prim 10", "prim 20"}));
}

TEST(ViewerDraw, SlotModelsAreDrawnAtTheirSlotAndNeverInsideThemselves) {
    LodModel main = newLodModel();
    NodeRecord slot = makeSlot(3, {0, 0.5f, 0});
    addChild(main, 0, slot);
    addChild(main, 0, makeSlot(4, {0, 0, 0}));
    finishModel(main);

    // Slot model 3 holds a Slot of its own number and a Slot 5; slot model 5 holds a Slot 3.
    LodModel three = newLodModel({{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {}, {9});
    addChild(three, 0, pt(5));
    addChild(three, 0, makeSlot(3, {}));
    addChild(three, 0, makeSlot(5, {}));
    finishModel(three);
    LodModel five = newLodModel({{0, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    addChild(five, 0, pt(6));
    addChild(five, 0, makeSlot(3, {}));
    finishModel(five);

    auto model = read(main);
    // Numbers 3 and 5 are accepted while 10 and -1 are refused.
    EXPECT_TRUE(model->attachSlot(3, read(three)));
    EXPECT_TRUE(model->attachSlot(5, read(five)));
    EXPECT_FALSE(model->attachSlot(10, read(five)));
    EXPECT_FALSE(model->attachSlot(-1, read(five)));
    RecordingRenderer r;
    // drawn prepares only the main model, so the attached models are prepared here first.
    model->slots[3]->prepare(r);
    model->slots[5]->prepare(r);
    drawn(*model, r);
    // Slot model 3 draws prim 5 and, through its Slot 5, prim 6. Its own Slot 3, and slot model
    // 5's Slot 3, would lead back into model 3 and draw nothing.
    EXPECT_EQ(r.only("prim"), (std::vector<std::string>{"prim 5", "prim 6"}));
    ASSERT_EQ(r.primitiveTextures.size(), 2u);
    EXPECT_EQ(r.primitiveTextures[0], 9); // slot model 3's own texture table
    // Slot 3 sits at (0, 0.5, 0), so the origin of the model attached there lands at y = 0.5.
    Vec3f at = r.primitiveMatrices[0].apply({0, 0, 0});
    EXPECT_FLOAT_EQ(at.y, 0.5f);
    // Slots that are skipped must still leave pushes and pops balanced.
    EXPECT_EQ(r.only("push").size(), r.only("pop").size());

    // Without an attachment the Slot draws nothing.
    auto alone = read(main);
    RecordingRenderer r2;
    EXPECT_EQ(drawn(*alone, r2),
              (std::vector<std::string>{"textures 0", "push", "pop", "push", "pop", "untextures"}));
}

// Each Root's table holds one entry, 100 + its depth, so the texture a primitive resolves shows
// which table is in force.
TEST(ViewerDraw, AnEleventhTextureTableIsRefusedAndPopsNothing) {
    // Eleven Roots nested as children, each listing texture 100 + its depth; a PT in the innermost.
    RawImage img;
    const int depth = 11;
    std::vector<int32_t> roots;
    for (int k = 0; k < depth; ++k) {
        // The Roots are laid down first with placeholder words and one tag 2 each, followed by the
        // shared vectors, the polygon and the PT leaf with tag 7. The second loop then fills in
        // the Roots' words.
        roots.push_back(test::addWords(img, test::rootWords(0)));
        img.tags.push_back(2);
    }
    int32_t vectors = test::addVectors(img, {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    int32_t prim = test::addPolygon(img, 4, {0, 1, 2});
    int32_t leaf = test::addWords(img, test::ptWords(-1, prim));
    img.tags.push_back(7);
    for (int k = 0; k < depth; ++k) {
        int32_t table = img.add({100 + k});
        // Byte offsets 8, 12, 32, 36 and 40 are the vectors, vectorCount, child, textures and
        // textureCount words in rootWords' order. Each child points to the next Root, and the last
        // one points to the leaf.
        img.patch(roots[std::size_t(k)] + 8, vectors);
        img.patch(roots[std::size_t(k)] + 12, 3);
        img.patch(roots[std::size_t(k)] + 32, k + 1 < depth ? roots[std::size_t(k) + 1] : leaf);
        img.patch(roots[std::size_t(k)] + 36, table);
        img.patch(roots[std::size_t(k)] + 40, 1);
    }
    auto m = read(img.bytes());
    // Eleven Roots plus the PT leaf.
    ASSERT_EQ(m->nodes.size(), std::size_t(depth + 1));
    RecordingRenderer r;
    std::vector<std::string> calls = drawn(*m, r);
    // Ten tables of size 1 are pushed and the eleventh is refused. Having pushed nothing, it pops
    // nothing, so exactly ten untextures close the ten that were accepted.
    std::vector<std::string> expected(10, "textures 1");
    expected.push_back("refused");
    expected.push_back("prim 4");
    expected.insert(expected.end(), 10, "untextures");
    EXPECT_EQ(calls, expected);
    // The innermost primitive sees the tenth table, which the refused one did not pop.
    ASSERT_EQ(r.primitiveTextures.size(), 1u);
    EXPECT_EQ(r.primitiveTextures[0], 109);
    EXPECT_EQ(r.stacks.textureDepth(), 0u);
}

// With the table {3, 5, 3, -1}, each distinct number is loaded once in first-seen order: the
// second 3 is skipped and -1 is still passed on. The PT's one primitive and the Lp's two make
// three draw objects.
TEST(ViewerDraw, PrepareLoadsEachTextureOnceAndMakesADrawObjectPerPrimitive) {
    LodModel m = newLodModel({{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {}, {3, 5, 3, -1});
    addChild(m, 0, pt(1));
    addChild(m, 0, makeLp(makePrimitive(2, {0, 1, 2}, 2), makePrimitive(1, {0, 1}, 3)));
    finishModel(m);
    auto model = read(m);
    RecordingRenderer r;
    model->prepare(r);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"load 3", "load 5", "load -1"}));
    EXPECT_EQ(r.drawObjects, 3);
    r.calls.clear();
    drawModel(*model, r);
    EXPECT_EQ(r.only("prim"), (std::vector<std::string>{"prim 1", "prim 2", "prim 3"}));
}

// A LitString in the middle of the root's child list is read as its own node but draws nothing,
// and its sibling pt(2) is still reached.
TEST(ViewerDraw, ALitStringDrawsNothingAndItsListGoesOn) {
    LodModel m = newLodModel({{0, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    addChild(m, 0, pt(1));
    addChild(m, 0, makeLitString({0, 1}));
    addChild(m, 0, pt(2));
    finishModel(m);
    auto model = read(m);
    ASSERT_EQ(model->nodes.size(), 4u);
    EXPECT_EQ(model->nodes[2]->kind(), NodeKind::LitString);
    RecordingRenderer r;
    drawn(*model, r);
    EXPECT_EQ(r.only("prim"), (std::vector<std::string>{"prim 1", "prim 2"}));
}

// Only the top table answers. After {9} is pushed over {7, 8}, index 1 is out of range even though
// the table below has one. Negative indexes, indexes past the end and an empty stack all give
// nullopt.
TEST(RenderStacks, TablesAndTransforms) {
    RenderStacks s;
    EXPECT_EQ(s.textureNumber(0), std::nullopt);
    std::vector<int32_t> a{7, 8}, b{9};
    EXPECT_TRUE(s.pushTextureTable(a));
    EXPECT_EQ(s.textureNumber(1), 8);
    EXPECT_EQ(s.textureNumber(2), std::nullopt);
    EXPECT_EQ(s.textureNumber(-1), std::nullopt);
    EXPECT_TRUE(s.pushTextureTable(b));
    EXPECT_EQ(s.textureNumber(0), 9);
    EXPECT_EQ(s.textureNumber(1), std::nullopt);
    s.popTextureTable();
    EXPECT_EQ(s.textureNumber(1), 8);
    s.popTextureTable();
    s.popTextureTable(); // nothing left: nothing happens
    EXPECT_EQ(s.textureDepth(), 0u);

    Mat4 base = Mat4::translation(1, 2, 3);
    s.reset(base);
    s.popTransform(); // never below the frame's base
    EXPECT_EQ(s.modelView().m, base.m);
    // The twelve floats read as three rows and then an offset. Rows (0, -1, 0), (1, 0, 0) and (0,
    // 0, 1) turn (1, 0, 0) into (0, 1, 0); the offset adds (5, 0, 0), and the base's (1, 2, 3)
    // gives (6, 3, 3).
    s.pushTransform({0, -1, 0, 1, 0, 0, 0, 0, 1, 5, 0, 0});
    Vec3f p = s.modelView().apply({1, 0, 0});
    EXPECT_FLOAT_EQ(p.x, 1 + 5);
    EXPECT_FLOAT_EQ(p.y, 2 + 1);
    EXPECT_FLOAT_EQ(p.z, 3);
    s.popTransform();
    EXPECT_EQ(s.transformDepth(), 0u);
}

// facingValue evaluates a·x + b·y + c·z + d at the eye taken into model space. The start view's
// eye at (5, 0, 0) gives 5, 5 - 2 = 3 and -5. The identity puts the eye at the origin, leaving d =
// 4, and a translation by -10 in z puts the eye at z = 10.
TEST(ViewerMath, FacingIsThePlaneAtTheEyeInModelSpace) {
    struct Case {
        const char* name;
        Mat4 modelView;
        Plane plane;
        double facing;
    };
    ViewState v;
    v.cameraDistance = 5;
    const Case cases[] = {
        {"start view, plane x = 0", frameModelView(v), {1, 0, 0, 0}, 5},
        {"start view, plane x = 2", frameModelView(v), {1, 0, 0, -2}, 3},
        {"start view, its back", frameModelView(v), {-1, 0, 0, 0}, -5},
        {"eye at the origin", Mat4{}, {0, 0, 1, 4}, 4},
        {"moved by a translation", Mat4::translation(0, 0, -10), {0, 0, 1, 0}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(facingValue(c.modelView, c.plane), c.facing, 1e-9);
    }
}
