#include "objectives/ui/ObjectiveDrawingArea.h"

#include "drawing/image/ImageCanvas.h"

#include <algorithm>

namespace ns {

// The editor has no redraw timer: a press or release paints the picture again.
ObjectiveDrawingArea::ObjectiveDrawingArea(ObjectiveView& view, Ui& ui, int side, QWidget* parent)
    : PictureArea(view, ui, side, true, parent), view_(view) {}

DrawResult ObjectiveDrawingArea::drawPicture(ImageCanvas& canvas) {
    std::span<const ColorEntry> colours;
    if (hdr_) colours = {hdr_->colors.data(), std::min<std::size_t>(hdr_->colorCount, hdr_->colors.size())};
    DrawResult shown;
    shown.error = drawObjective(canvas, view_.area(), view_.scene(colours)).error;
    return shown;
}

} // namespace ns
