#pragma once
// The drawing area of the LOD editing window: the wireframe pass of the editor's scene.
#include "drawing/ui/PictureArea.h"
#include "lodediting/LodEditor.h"

namespace ns {

class LodDrawingArea : public PictureArea {
    Q_OBJECT
  public:
    LodDrawingArea(LodEditor& editor, Ui& ui, int side, QWidget* parent = nullptr);

  protected:
    DrawResult drawPicture(ImageCanvas& canvas) override;

  private:
    LodEditor& editor_;
};

} // namespace ns
