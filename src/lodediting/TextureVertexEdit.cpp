/*
 * Edits a list of texture (u, v) pairs and maps them to the pixels of a square texture view. The
 * scale, rotate and mirror steps all work about the centre of the pairs' bounding box from
 * uvCentre. TextureView converts between texture space and pixels, either whole (zoom 1) or one
 * panned third (zoom 3). TextureVertexEditor drags one pair or all of them through that view. Each
 * press keeps a copy of the list, which undo restores.
 */
#include "lodediting/TextureVertexEdit.h"

#include <algorithm>
#include <cmath>

namespace ns {

TexCoord uvCentre(const std::vector<TexCoord>& uvs) {
    float lu = 99999.9f, lv = 99999.9f, hu = -99999.9f, hv = -99999.9f;
    for (const TexCoord& t : uvs) {
        lu = std::min(lu, t.u), lv = std::min(lv, t.v);
        hu = std::max(hu, t.u), hv = std::max(hv, t.v);
    }
    // The empty check comes after the loop so the unchanged sentinels are never averaged into a
    // centre.
    if (uvs.empty()) return {};
    return {(lu + hu) / 2, (lv + hv) / 2};
}

void scaleUvs(std::vector<TexCoord>& uvs, bool increase, bool times10) {
    // The shrink factors nearly undo the growth factors: 1.0078 * 0.9922 = 0.99994.
    const float f = increase ? (times10 ? 1.078f : 1.0078f) : (times10 ? 0.9142f : 0.9922f);
    const TexCoord c = uvCentre(uvs);
    for (TexCoord& t : uvs)
        t = {c.u + f * (t.u - c.u), c.v + f * (t.v - c.v)};
}

void rotateUvs(std::vector<TexCoord>& uvs, bool clockwise, bool times10) {
    // 0.017453277 is about one degree in radians, so one step turns 1 degree, or 10 with times10.
    const double step = 0.017453277 * (times10 ? 10 : 1) * (clockwise ? 1 : -1);
    const TexCoord c = uvCentre(uvs);
    for (TexCoord& t : uvs) {
        const double du = t.u - c.u, dv = t.v - c.v;
        const double r = std::sqrt(du * du + dv * dv), a = std::atan2(dv, du) + step;
        t = {float(c.u + r * std::cos(a)), float(c.v + r * std::sin(a))};
    }
}

void mirrorUvs(std::vector<TexCoord>& uvs, bool horizontal) {
    const TexCoord c = uvCentre(uvs);
    for (TexCoord& t : uvs)
        (horizontal ? t.u : t.v) = horizontal ? 2 * c.u - t.u : 2 * c.v - t.v;
}

void TextureView::zoomIn() {
    zoom = 3;
    panX = panY = 0;
}

void TextureView::zoomOut() {
    zoom = 1;
    panX = panY = 0;
}

void TextureView::pan(int dx, int dy) {
    if (zoom == 1) return;
    // Pan stays in -1 .. 1, so the shown third starts at 0, 1/3 or 2/3 of the picture.
    panX = std::clamp(panX + dx, -1, 1);
    panY = std::clamp(panY + dy, -1, 1);
}

// At zoom 3 the shown third starts at (1 + pan) / 3 of the picture.
float TextureView::pixelX(float u) const {
    return zoom == 1 ? u * side : (u - (1 + panX) / 3.0f) * 3 * side;
}
float TextureView::pixelY(float v) const {
    return zoom == 1 ? v * side : (v - (1 + panY) / 3.0f) * 3 * side;
}
float TextureView::uOf(float px) const {
    // Inverse of pixelX: at zoom 3 with panX 1, pixel 0 gives u = 2/3.
    return zoom == 1 ? px / side : px / (3.0f * side) + (1 + panX) / 3.0f;
}
float TextureView::vOf(float py) const {
    return zoom == 1 ? py / side : py / (3.0f * side) + (1 + panY) / 3.0f;
}

TextureVertexEditor::TextureVertexEditor(std::vector<TexCoord> uvs) : uvs_(std::move(uvs)), saved_(uvs_) {}

void TextureVertexEditor::press(float px, float py, bool ctrl, bool shift) {
    if (shift || uvs_.empty()) return;
    // The saved copy is retaken on each press, so undo only reverts the latest drag.
    saved_ = start_ = uvs_;
    dragging_ = true;
    whole_ = ctrl;
    pressU_ = view.uOf(px), pressV_ = view.vOf(py);
    // Clamping keeps current a valid index for the single-pair write in move.
    current = std::clamp(current, 0, vertexCount() - 1);
}

void TextureVertexEditor::move(float px, float py) {
    if (!dragging_) return;
    const float u = view.uOf(px), v = view.vOf(py);
    if (whole_) {
        for (std::size_t k = 0; k < uvs_.size(); ++k)
            uvs_[k] = {start_[k].u + u - pressU_, start_[k].v + v - pressV_};
    } else {
        uvs_[std::size_t(current)] = {u, v};
    }
}

void TextureVertexEditor::release(float px, float py) {
    move(px, py);
    dragging_ = false;
}

void TextureVertexEditor::undo() {
    uvs_ = saved_;
}

void TextureVertexEditor::setVertex(int k, TexCoord uv) {
    if (k >= 0 && k < vertexCount()) uvs_[std::size_t(k)] = uv;
}

} // namespace ns
