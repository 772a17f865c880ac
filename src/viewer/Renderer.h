#pragma once
// What the node objects need from a renderer: draw objects, textures, transforms, texture tables, the
// facing test and the drawing itself. GLRender draws with OpenGL; tests record the calls.
#include "viewer/ViewerMath.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ns::viewer {

struct PrimitiveData;
class ViewerNode;
class Renderer;

// Made by a renderer for one primitive when a model is prepared.
class DrawObject {
  public:
    virtual ~DrawObject() = default;
    // owner: the nearest enclosing node with a vector table (none gives no vertices).
    virtual void draw(Renderer& renderer, const PrimitiveData& prim, const ViewerNode* owner) const = 0;
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual std::unique_ptr<DrawObject> createDrawObject(const PrimitiveData& prim) = 0;
    // Gives the texture object of global texture `number` its image.
    virtual void loadTexture(int32_t number) = 0;
    virtual void pushTransform(const Transform12& t) = 0;
    virtual void popTransform() = 0;
    // False when the stack is full; the caller then pops nothing.
    virtual bool pushTextureTable(const std::vector<int32_t>& table) = 0;
    virtual void popTextureTable() = 0;
    virtual double facing(const Plane& plane) = 0;
    virtual void drawSplitPlane(const Plane& plane) = 0;
};

constexpr int kTextureTableDepth = 10;

// The bookkeeping every renderer shares: its own model-view stack (no depth limit, unlike OpenGL's 32
// matrices) and the stack of texture tables.
class RenderStacks {
  public:
    // Starts a frame from the camera's model-view matrix.
    void reset(const Mat4& base);
    void pushTransform(const Transform12& t);
    // Never pops the frame's base.
    void popTransform();
    const Mat4& modelView() const { return matrices_.back(); }
    std::size_t transformDepth() const { return matrices_.size() - 1; }

    bool pushTextureTable(const std::vector<int32_t>& table);
    void popTextureTable();
    std::size_t textureDepth() const { return tables_.size(); }
    // The global texture number at a position of the top table; none without a table or outside it.
    std::optional<int32_t> textureNumber(int32_t local) const;

    double facing(const Plane& plane) const { return facingValue(modelView(), plane); }

  private:
    std::vector<Mat4> matrices_{Mat4{}};
    std::vector<const std::vector<int32_t>*> tables_;
};

} // namespace ns::viewer
