// The viewer's reader over hostile bytes: whatever the image holds, reading, preparing and drawing end,
// and every transform and texture table pushed is popped again.
#include "viewer/PrimitiveDrawing.h"
#include "viewer/ViewState.h"
#include "viewer/ViewerModel.h"

#include <cstdlib>

namespace {

using namespace ns::viewer;

class VertexObject : public DrawObject {
  public:
    // The header is held by reference, so it must outlive every draw object; the fuzz entry's
    // header is a function-local static.
    explicit VertexObject(const ns::HdrFile& hdr) : hdr_(hdr) {}
    void draw(Renderer& r, const PrimitiveData& prim, const ViewerNode* owner) const override {
        // Primitives whose plane gives a negative facing are skipped, so only facing primitives
        // reach the vertex and outline walks.
        if (r.facing(prim.plane) < 0) return;
        polygonVertices(prim, owner, hdr_, (prim.flags & RenderFlag::Textured) != 0);
        outlinePositions(prim, owner);
    }

  private:
    const ns::HdrFile& hdr_;
};

// Every push and pop goes to the one RenderStacks, so after drawing the entry can check that both
// depths are back to zero. Facing is answered from the same stacks.
class CheckingRenderer : public Renderer {
  public:
    explicit CheckingRenderer(const ns::HdrFile& hdr) : hdr_(hdr) {}
    RenderStacks stacks;
    std::unique_ptr<DrawObject> createDrawObject(const PrimitiveData&) override {
        return std::make_unique<VertexObject>(hdr_);
    }
    // Texture loads and split planes draw nothing here, since only the balance of the stacks is
    // checked.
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
    const ns::HdrFile& hdr_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once for all inputs: only colorCount is set, to 300, and every other header field
    // keeps its default.
    static const ns::HdrFile hdr = [] {
        ns::HdrFile h;
        h.colorCount = 300;
        return h;
    }();
    std::vector<uint8_t> image(data, data + size);
    ViewerLog log = ViewerLog::silent();
    auto model = readViewerModel(image, log);
    // The same image as its own slot model 3, which may hold Slots of that number again.
    model->attachSlot(3, readViewerModel(image, log));
    CheckingRenderer r(hdr);
    ViewState view;
    view.cameraDistance = cameraDistance(model->box);
    // The stacks start from the frame's model view, whose camera distance comes from the model's
    // box.
    r.stacks.reset(frameModelView(view));
    model->prepare(r);
    // The slot model attached at 3 is prepared on its own as well, so its image is read and
    // prepared twice per input.
    model->slots[3]->prepare(r);
    drawModel(*model, r);
    // An unbalanced push or pop after drawing aborts, which the fuzzer reports as a crash.
    if (r.stacks.transformDepth() != 0 || r.stacks.textureDepth() != 0) std::abort();
    return 0;
}
