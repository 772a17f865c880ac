#pragma once
// The texture vertex editor ("Node Texture Vertex Edit") without its widgets: the polygon's texture
// coordinates drawn over its picture, moved by dragging, scaled, turned and mirrored about the centre of
// their bounding box, with one step of undo. The texture mapping dialog uses the same maths.
#include "lodmodel/LodModel.h"

#include <vector>

namespace ns {

// The centre of the bounding box of the coordinates (minimum and maximum start at 99999.9 and -99999.9).
TexCoord uvCentre(const std::vector<TexCoord>& uvs);
// "Size": about the centre by 1.0078 / 0.9922, or 1.078 / 0.9142 with "x10".
void scaleUvs(std::vector<TexCoord>& uvs, bool increase, bool times10);
// "Rotate": "cw" adds 0.017453277 radians to each point's angle about the centre, "ccw" subtracts it
// (ten times with "x10"); distances stay.
void rotateUvs(std::vector<TexCoord>& uvs, bool clockwise, bool times10);
// "Mirror": "Horizontal" u becomes 2·c_u − u, "Vertical" v becomes 2·c_v − v.
void mirrorUvs(std::vector<TexCoord>& uvs, bool horizontal);

// The picture's view: zoom 1 the whole picture, zoom 3 one third of it (pan -1..1 thirds from the middle).
struct TextureView {
    int side = 256; // the picture's size in pixels
    int zoom = 1;
    int panX = 0, panY = 0;
    void zoomIn();
    void zoomOut();
    // "Pan" arrows; nothing at zoom 1.
    void pan(int dx, int dy);
    // A point in u, v units and the pixel it is drawn at.
    float pixelX(float u) const;
    float pixelY(float v) const;
    float uOf(float px) const;
    float vOf(float py) const;
};

class TextureVertexEditor {
  public:
    explicit TextureVertexEditor(std::vector<TexCoord> uvs);
    const std::vector<TexCoord>& uvs() const { return uvs_; }
    int vertexCount() const { return int(uvs_.size()); }
    int current = 0;
    bool times10 = false;
    TextureView view;

    // A left press at a pixel: saves for "Undo", starts dragging the current vertex or, with ctrl, the
    // whole outline. Shift presses are ignored.
    void press(float px, float py, bool ctrl, bool shift);
    void move(float px, float py);
    void release(float px, float py);
    bool dragging() const { return dragging_; }
    void undo();
    void size(bool increase) { scaleUvs(uvs_, increase, times10); }
    void rotate(bool clockwise) { rotateUvs(uvs_, clockwise, times10); }
    void mirror(bool horizontal) { mirrorUvs(uvs_, horizontal); }
    void setVertex(int k, TexCoord uv);

  private:
    std::vector<TexCoord> uvs_, saved_, start_;
    bool dragging_ = false, whole_ = false;
    float pressU_ = 0, pressV_ = 0;
};

} // namespace ns
