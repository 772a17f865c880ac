// Hostile and huge LOD images: every read and draw completes (no recursion, no endless loop), whatever the
// bytes. These cases are checked by completing, not by timing.
#include "ViewerFixtures.h"

#include "lodmodel/LodBuilder.h"
#include "shell/SampleLods.h"
#include "support/LodFixtures.h"
#include "viewer/ViewerModel.h"

#include <gtest/gtest.h>

using namespace ns;
using namespace ns::viewer;
using ns::test::RawImage;

namespace {

// Counts what it draws and keeps the stacks, without recording every call.
class CountingRenderer : public Renderer {
  public:
    // The stacks are kept so that readAndDraw can check that every push was matched by a pop.
    RenderStacks stacks;
    std::size_t primitives = 0;
    std::unique_ptr<DrawObject> createDrawObject(const PrimitiveData&) override {
        // Every draw object points back at this renderer, so `primitives` counts the draw calls
        // actually made, not the objects created.
        return std::make_unique<Counter>(*this);
    }
    void loadTexture(int32_t) override {}
    void pushTransform(const Transform12& t) override { stacks.pushTransform(t); }
    void popTransform() override { stacks.popTransform(); }
    bool pushTextureTable(const std::vector<int32_t>& table) override {
        return stacks.pushTextureTable(table);
    }
    void popTextureTable() override { stacks.popTextureTable(); }
    double facing(const Plane& plane) override { return stacks.facing(plane); }
    void drawSplitPlane(const Plane&) override {}

  private:
    struct Counter : DrawObject {
        explicit Counter(CountingRenderer& r) : r(r) {}
        void draw(Renderer&, const PrimitiveData&, const ViewerNode*) const override { ++r.primitives; }
        CountingRenderer& r;
    };
};

// Reads, prepares and draws; returns the number of primitives drawn.
std::size_t readAndDraw(const std::vector<uint8_t>& image, std::size_t* nodes = nullptr) {
    // A silent log keeps images with hundreds of thousands of tags from printing a line per node.
    ViewerLog log = ViewerLog::silent();
    auto m = readViewerModel(image, log);
    CountingRenderer r;
    m->prepare(r);
    drawModel(*m, r);
    if (nodes) *nodes = m->nodes.size();
    // Both stack depths must return to zero, whatever the image, so every push during drawing has
    // a matching pop.
    EXPECT_EQ(r.stacks.transformDepth(), 0u);
    EXPECT_EQ(r.stacks.textureDepth(), 0u);
    return r.primitives;
}

// A Root whose child is node 1; then `count` tags of `tag` for the nodes the test lays out.
RawImage rootImage(int count, int32_t tag) {
    RawImage img;
    // There are count + 1 tags: the Root's 2 first, then `tag` for each node the test lays out.
    img.tags.assign(std::size_t(count) + 1, tag);
    img.tags[0] = 2;
    int32_t vectors = 0;
    // The Root is written first, at offset 0, which makes the fixed patches at 8 (its vector
    // table) and 32 (its child) absolute. Its three vectors are added after it and their offset is
    // patched in.
    test::addWords(img, test::rootWords(0, 0, 3));
    vectors = test::addVectors(img, {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    img.patch(8, vectors);
    return img;
}

} // namespace

TEST(ViewerRobustness, AChainOfTwoHundredThousandNodes) {
    const int n = 200000;
    RawImage img = rootImage(n, 7);
    int32_t prim = test::addPolygon(img, 1, {0, 1, 2});
    int32_t first = int32_t(img.area.size());
    for (int k = 0; k < n; ++k)
        img.add({int32_t(Vft::PT), k + 1 < n ? first + 12 * (k + 1) : -1, prim});
    img.patch(32, first);
    std::size_t nodes = 0;
    // Every link is followed without recursion: all n primitives are drawn, and the node count is
    // n plus the Root.
    EXPECT_EQ(readAndDraw(img.bytes(), &nodes), std::size_t(n));
    EXPECT_EQ(nodes, std::size_t(n) + 1);
}

TEST(ViewerRobustness, SelfLinkedAndSelfNestingNodesEndWithTheirTags) {
    // 300 000 tags for the node linked to itself; nesting 100 000 deep is far past any call stack.
    struct Case {
        const char* name;
        int n;
        int32_t tag;
        // Each lay function writes one record at `self` whose next, child, branch or back link
        // points at itself. Only the number of tags can end the reading.
        std::function<void(RawImage&, int32_t self, int32_t prim)> lay; // writes the node at `self`
        std::size_t drawn;
    };
    const std::vector<Case> cases = {
        {"PT linked to itself", 300000, 7,
         [](RawImage& i, int32_t self, int32_t prim) {
             i.add({int32_t(Vft::PT), self, prim});
         },
         300000},
        {"SubTree inside itself", 100000, 1,
         [](RawImage& i, int32_t self, int32_t) {
             // Same word layout as a SubTree elsewhere, with the child link at +32 set to the
             // record's own offset.
             i.add({int32_t(Vft::SubTree), -1, 999999, 0, 0, -1, 999999, 0, self});
         },
         0},
        {"DOF inside itself", 100000, 4,
         [](RawImage& i, int32_t self, int32_t) {
             i.add({int32_t(Vft::DOF), -1, 999999, 0, 0, -1, 999999, 0, self, 0});
             i.addFloats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0.001f});
         },
         0},
        {"Split in front of itself", 100000, 6,
         [](RawImage& i, int32_t self, int32_t) {
             i.add({int32_t(Vft::Split), -1});
             i.addFloats({1, 0, 0, 0});
             // The two words after the plane are the Split's front and back links, and both point
             // at the Split itself.
             i.add({self, self});
         },
         0},
        {"Switch whose branches are itself", 100000, 5,
         [](RawImage& i, int32_t self, int32_t) {
             // Three states with the head table at self + 20, which is this record's own last
             // three words. All three heads are the Switch itself.
             i.add({int32_t(Vft::Switch), self, 0, 3, self + 20, self, self, self});
         },
         0},
        {"Special inside itself", 100000, 10,
         [](RawImage& i, int32_t self, int32_t) {
             i.add({int32_t(Vft::Special), self, 999999, 0, 0, self});
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawImage img = rootImage(c.n, c.tag);
        int32_t prim = test::addPolygon(img, 1, {0, 1, 2});
        int32_t self = int32_t(img.area.size());
        c.lay(img, self, prim);
        img.patch(32, self);
        std::size_t nodes = 0;
        EXPECT_EQ(readAndDraw(img.bytes(), &nodes), c.drawn);
        // Whatever the link structure, the reader makes one node per tag and no more, so only
        // self-linked PTs ever draw.
        EXPECT_EQ(nodes, std::size_t(c.n) + 1); // every tag makes one node, then the links end
    }
}

TEST(ViewerRobustness, SplitBackChainsNestThousandsDeep) {
    const int n = 50000;
    // Two extra tags are made: n Splits, then the last tag changed to 7 for the PT at the end of
    // the chain.
    RawImage img = rootImage(n + 1, 6);
    img.tags.back() = 7;
    int32_t prim = test::addPolygon(img, 1, {0, 1, 2});
    int32_t first = int32_t(img.area.size());
    const int32_t size = 32;
    for (int k = 0; k < n; ++k) {
        img.add({int32_t(Vft::Split), -1});
        img.addFloats({1, 0, 0, 0});
        // Each Split is 32 bytes: VFT, next, a 4-float plane, front, back. The back link goes to
        // the next Split, so the chain nests 50 000 deep.
        img.add({-1, first + size * (k + 1)});
    }
    img.add({int32_t(Vft::PT), -1, prim});
    img.patch(32, first);
    // Only the PT at the bottom of the back chain has a primitive.
    EXPECT_EQ(readAndDraw(img.bytes()), 1u);
}

TEST(ViewerRobustness, TruncatedAndBitFlippedImagesReadAndDraw) {
    std::vector<std::vector<uint8_t>> images;
    LodModel every = test::everyKindModel();
    images.push_back(test::imageOf(every));
    for (int n = 0; n < kSampleLodCount; ++n) {
        LodModel sample = buildSampleLod(n);
        images.push_back(test::imageOf(sample));
    }
    for (const auto& image : images) {
        std::size_t full = readAndDraw(image);
        // The untouched image must draw something, so the cut and flipped versions below start
        // from a model that is not empty.
        EXPECT_GT(full, 0u);
        // Every prefix length, from empty to one byte short.
        for (std::size_t len = 0; len < image.size(); ++len) {
            std::vector<uint8_t> cut(image.begin(), image.begin() + std::ptrdiff_t(len));
            readAndDraw(cut);
        }
        // Every bit of the tags and the first nodes, every 7th bit further on.
        for (std::size_t bit = 0; bit < image.size() * 8; bit += bit < 2048 ? 1 : 7) {
            std::vector<uint8_t> flipped = image;
            flipped[bit / 8] ^= uint8_t(1u << (bit % 8));
            readAndDraw(flipped);
        }
    }
}
