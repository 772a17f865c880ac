/*
 * Keeps a renderer's model-view matrix stack and texture-table stack; each frame starts from reset
 * with one base matrix and no tables.
 */
#include "viewer/Renderer.h"

namespace ns::viewer {

void RenderStacks::reset(const Mat4& base) {
    matrices_.assign(1, base);
    tables_.clear();
}

void RenderStacks::pushTransform(const Transform12& t) {
    // Each push multiplies onto the current top, so nested transforms add up.
    matrices_.push_back(matrices_.back() * Mat4::fromTransform(t));
}

void RenderStacks::popTransform() {
    if (matrices_.size() > 1) matrices_.pop_back();
}

bool RenderStacks::pushTextureTable(const std::vector<int32_t>& table) {
    // Depth is capped at kTextureTableDepth. The table is held by pointer, so it must outlive its
    // stack entry.
    if (tables_.size() >= kTextureTableDepth) return false;
    tables_.push_back(&table);
    return true;
}

void RenderStacks::popTextureTable() {
    if (!tables_.empty()) tables_.pop_back();
}

std::optional<int32_t> RenderStacks::textureNumber(int32_t local) const {
    if (tables_.empty() || local < 0) return std::nullopt;
    const std::vector<int32_t>& top = *tables_.back();
    if (std::size_t(local) >= top.size()) return std::nullopt;
    return top[std::size_t(local)];
}

} // namespace ns::viewer
