#pragma once
// One LOD read into the viewer's node objects, its bounding box and its slot models; the reader that
// creates the nodes in tag order and the drawing pass, both with explicit stacks.
#include "platform/BinaryIo.h"
#include "viewer/ViewerLog.h"
#include "viewer/ViewerNodes.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace ns::viewer {

constexpr int kSlotModels = 10;

struct BoundingBox {
    Vec3f min, max; // both start at the origin, so it always lies inside
    void add(const Vec3f& p);
};

class ViewerModel {
  public:
    int32_t nodeCount = 0;
    std::vector<int32_t> tags;
    std::size_t nextTag = 0; // the next tag-table entry to consume
    ViewerNode* root = nullptr;
    BoundingBox box;
    // Every node created, in creation order; links between them are plain pointers.
    std::vector<std::unique_ptr<ViewerNode>> nodes;
    ViewerModel* attachedTo = nullptr;
    std::array<std::unique_ptr<ViewerModel>, kSlotModels> slots;

    // Attaches a slot model under its number, replacing an earlier one; false (the model is dropped) for
    // a number outside 0..9.
    bool attachSlot(int number, std::unique_ptr<ViewerModel> slotModel);
    const ViewerModel* slotModel(int32_t number) const;

    // Textures of every Root, then draw objects for every primitive.
    void prepare(Renderer& renderer);

    // Adds a vector table to the box, through a DOF's transform when there is one. A table already added
    // through the same transform is not added again (a node linked to itself re-reads its own table).
    void addToBox(const std::shared_ptr<const VectorList>& table, const Transform12* transform);

  private:
    std::set<std::pair<const VectorList*, std::array<uint32_t, 12>>> boxed_;
};

// One preparation pass: a texture is loaded once however many Roots list it.
struct PrepareContext {
    explicit PrepareContext(Renderer& r) : renderer(r) {}
    Renderer& renderer;
    std::set<int32_t> texturesLoaded;
    std::set<const void*> tablesLoaded;
    void loadTextures(const std::vector<int32_t>& table);
};

// Twice the largest of 1 and the box's extents along each axis, from either side.
float cameraDistance(const BoundingBox& box);

// The image as the nodes read it: node-area offsets, and tables that are absent when their bytes are
// not all in the image. Tables and primitive records read twice from the same place are shared.
class ImageReader {
  public:
    ImageReader(const std::vector<uint8_t>& image, std::size_t dataStart, ViewerModel& model, ViewerLog& log);

    ViewerModel& model() { return model_; }
    ViewerLog& log() { return log_; }
    // Whether `length` bytes at node-area offset `offset` lie in the image.
    bool holds(int64_t offset, int64_t length) const;
    // A reader at node-area offset `offset`; bytes past the image read as zeros.
    ByteReader at(int64_t offset) const;

    std::shared_ptr<const VectorList> vectors(int32_t offset, int32_t count);
    std::shared_ptr<const std::vector<int32_t>> words(int32_t offset, int32_t count);
    // The primitive record at `offset`; none when its fixed fields are not in the image. A type outside
    // 0..26 prints "  FUBAR!" on every read.
    std::shared_ptr<const PrimitiveData> primitive(int32_t offset);

  private:
    const std::vector<uint8_t>& image_;
    std::size_t dataStart_;
    ViewerModel& model_;
    ViewerLog& log_;
    std::map<std::pair<int32_t, int32_t>, std::shared_ptr<const VectorList>> vectors_;
    std::map<std::pair<int32_t, int32_t>, std::shared_ptr<const std::vector<int32_t>>> words_;
    std::map<int32_t, std::shared_ptr<const PrimitiveData>> primitives_;
};

// Reads a LOD image: "; NodeCount %d", then the nodes from the Root at offset 0. A node count that is
// not positive or whose tags the image cannot hold gives an empty model.
std::unique_ptr<ViewerModel> readViewerModel(const std::vector<uint8_t>& image, ViewerLog& log);

// Work of the drawing pass, done last-in first-out.
class DrawQueue {
  public:
    explicit DrawQueue(const ViewerModel& main) : main_(main) {}
    const ViewerModel& mainModel() const { return main_; }

    void list(const ViewerNode* first);
    void one(const ViewerNode* node);
    void popTransform();
    void popTextures();
    void splitMarker(const Plane* plane);
    // Queues the model's root unless the model is already being drawn further up.
    void model(const ViewerModel* m);

    // Runs the queue to its end.
    void run(Renderer& renderer);

  private:
    enum class Kind { List, One, PopTransform, PopTextures, SplitMarker, LeaveModel };
    struct Item {
        Kind kind;
        const void* what;
    };
    const ViewerModel& main_;
    std::vector<Item> items_;
    std::vector<const ViewerModel*> drawing_;
};

// Draws the model's root with its slot models.
void drawModel(const ViewerModel& model, Renderer& renderer);

} // namespace ns::viewer
