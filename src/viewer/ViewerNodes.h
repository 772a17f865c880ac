#pragma once
// The viewer's node objects, one class per node kind. A node reads its own fields from the image (the
// nodes it links to are created afterwards by the model's reader, in tag order), prepares itself for a
// renderer and draws itself by queueing its children; nothing here recurses.
#include "lodmodel/LodFormat.h"
#include "viewer/Renderer.h"
#include "viewer/ViewerMath.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace ns::viewer {

class ViewerModel;
class ImageReader;
class DrawQueue;
class ViewerNode;
struct PrepareContext;

using VectorList = std::vector<Vec3f>;
using TexCoordList = std::vector<std::array<float, 2>>;

// One primitive record. Nodes read from the same record share it.
struct PrimitiveData {
    int32_t pType = 0;
    uint32_t flags = 0; // drawing flags; 0 for a type outside 0..26
    int32_t nVert = 0;
    std::vector<int32_t> vertices;
    Plane plane{};
    int32_t color = 0;
    std::vector<int32_t> colors;
    int32_t normal = 0;
    std::vector<int32_t> normals;
    int32_t texture = 0;
    TexCoordList uvs;
};

struct ViewerPrimitive {
    std::shared_ptr<const PrimitiveData> data; // none when the record lies outside the image
    std::unique_ptr<DrawObject> drawObject;
};

// A link the node read and wants created, with where the created node goes.
struct PendingLink {
    int32_t offset;
    ViewerNode** slot;
};
using LinkQueue = std::vector<PendingLink>;

class ViewerNode {
  public:
    explicit ViewerNode(NodeKind kind) : kind_(kind) {}
    virtual ~ViewerNode() = default;
    ViewerNode(const ViewerNode&) = delete;
    ViewerNode& operator=(const ViewerNode&) = delete;

    NodeKind kind() const { return kind_; }

    // Reads the fields behind VFT and chPtr at the node's offset.
    virtual void read(ImageReader& in, LinkQueue& links) = 0;
    virtual void prepare(PrepareContext&) {}
    virtual void draw(Renderer&, DrawQueue&) const {}
    // Tables that primitives below this node use; only SubTree, Root, DOF and Special have them.
    virtual const VectorList* vectorTable() const { return nullptr; }
    virtual const VectorList* normalTable() const { return nullptr; }
    bool ownsTables() const { return isTableOwner(kind_); }

    uint32_t vft = 0;
    int32_t tag = 0;
    int32_t offset = 0; // node-area offset it was read from
    ViewerModel* model = nullptr;
    ViewerNode* next = nullptr;        // the rest of its list
    ViewerNode* parent = nullptr;      // the node whose list, side or branch it is in
    const ViewerNode* owner = nullptr; // nearest enclosing node with tables

  private:
    NodeKind kind_;
};

class SubTreeNode : public ViewerNode {
  public:
    SubTreeNode() : ViewerNode(NodeKind::SubTree) {}
    void read(ImageReader& in, LinkQueue& links) override;
    void draw(Renderer& r, DrawQueue& q) const override;
    const VectorList* vectorTable() const override { return vectors.get(); }
    const VectorList* normalTable() const override { return normals.get(); }

    std::shared_ptr<const VectorList> vectors, normals;
    ViewerNode* child = nullptr;

  protected:
    explicit SubTreeNode(NodeKind kind) : ViewerNode(kind) {}
    // The SubTree part shared by Root and DOF; adds the vectors to the box through `transform`.
    void readTables(ImageReader& in, LinkQueue& links, const Transform12* transform);
};

class RootNode : public SubTreeNode {
  public:
    RootNode() : SubTreeNode(NodeKind::Root) {}
    void read(ImageReader& in, LinkQueue& links) override;
    void prepare(PrepareContext& p) override;
    void draw(Renderer& r, DrawQueue& q) const override;

    std::shared_ptr<const std::vector<int32_t>> textures;
    int32_t script = 0;
};

class DofNode : public SubTreeNode {
  public:
    DofNode() : SubTreeNode(NodeKind::DOF) {}
    void read(ImageReader& in, LinkQueue& links) override;
    void draw(Renderer& r, DrawQueue& q) const override;

    int32_t dofNumber = 0;
    Transform12 transform{};
};

class SlotNode : public ViewerNode {
  public:
    SlotNode() : ViewerNode(NodeKind::Slot) {}
    void read(ImageReader& in, LinkQueue& links) override;
    void draw(Renderer& r, DrawQueue& q) const override;

    Transform12 transform{};
    int32_t slotNumber = 0;
};

constexpr int kMaxBranchHeads = 50;

class SwitchNode : public ViewerNode {
  public:
    SwitchNode() : ViewerNode(NodeKind::Switch) {}
    void read(ImageReader& in, LinkQueue& links) override;
    void draw(Renderer& r, DrawQueue& q) const override;

    int32_t switchNumber = 0;
    std::vector<ViewerNode*> heads; // one per branch read; null for an empty branch
};

class SplitNode : public ViewerNode {
  public:
    SplitNode() : ViewerNode(NodeKind::Split) {}
    void read(ImageReader& in, LinkQueue& links) override;
    void draw(Renderer& r, DrawQueue& q) const override;

    Plane plane{};
    ViewerNode* front = nullptr;
    ViewerNode* back = nullptr;
};

class SpecialNode : public ViewerNode {
  public:
    SpecialNode() : ViewerNode(NodeKind::Special) {}
    void read(ImageReader& in, LinkQueue& links) override;
    void draw(Renderer& r, DrawQueue& q) const override;
    const VectorList* vectorTable() const override { return vectors.get(); }

    std::shared_ptr<const VectorList> vectors;
    int32_t specialType = 0;
    ViewerNode* child = nullptr;
};

// PT and CP.
class PrimitiveNode : public ViewerNode {
  public:
    explicit PrimitiveNode(NodeKind kind) : ViewerNode(kind) {}
    void read(ImageReader& in, LinkQueue& links) override;
    void prepare(PrepareContext& p) override;
    void draw(Renderer& r, DrawQueue& q) const override;

    ViewerPrimitive prim;
};

class LpNode : public ViewerNode {
  public:
    LpNode() : ViewerNode(NodeKind::LP) {}
    void read(ImageReader& in, LinkQueue& links) override;
    void prepare(PrepareContext& p) override;
    void draw(Renderer& r, DrawQueue& q) const override;

    ViewerPrimitive sideA, sideB;
};

// Shows nothing; kept so that its list goes on past it.
class LitStringNode : public ViewerNode {
  public:
    LitStringNode() : ViewerNode(NodeKind::LitString) {}
    void read(ImageReader&, LinkQueue&) override {}
};

// The node object of a tag 1..11; none for any other tag.
std::unique_ptr<ViewerNode> makeViewerNode(int32_t tag);

} // namespace ns::viewer
