#include "lodediting/ui/LodDrawingArea.h"

#include "drawing/image/ImageCanvas.h"

namespace ns {

// The window redraws through the editor's redraw timer, so a click only updates the rubber.
LodDrawingArea::LodDrawingArea(LodEditor& editor, Ui& ui, int side, QWidget* parent)
    : PictureArea(editor, ui, side, false, parent), editor_(editor) {}

DrawResult LodDrawingArea::drawPicture(ImageCanvas& canvas) {
    return DrawLod(canvas, editor_.area(), editor_.scene(), editor_.options());
}

} // namespace ns
