#pragma once
// The draw objects GLRender makes for primitives: points (type 0), a closed line (type 1), polygons.
#include "viewer/Renderer.h"

namespace ns::viewer {

class PointObject : public DrawObject {
  public:
    void draw(Renderer& renderer, const PrimitiveData& prim, const ViewerNode* owner) const override;
};

class LineObject : public DrawObject {
  public:
    void draw(Renderer& renderer, const PrimitiveData& prim, const ViewerNode* owner) const override;
};

class PolygonObject : public DrawObject {
  public:
    void draw(Renderer& renderer, const PrimitiveData& prim, const ViewerNode* owner) const override;
};

} // namespace ns::viewer
