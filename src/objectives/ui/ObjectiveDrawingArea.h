#pragma once
// The drawing area of the objective editor: the objective picture of the view's scene.
#include "drawing/ui/PictureArea.h"
#include "objectives/ObjectiveView.h"

namespace ns {

class ObjectiveDrawingArea : public PictureArea {
    Q_OBJECT
  public:
    ObjectiveDrawingArea(ObjectiveView& view, Ui& ui, int side, QWidget* parent = nullptr);
    // The header whose colour table "Fill" uses; read at every paint, so a reloaded header counts.
    void setHeader(const HdrFile* hdr) { hdr_ = hdr; }

  protected:
    DrawResult drawPicture(ImageCanvas& canvas) override;

  private:
    ObjectiveView& view_;
    const HdrFile* hdr_ = nullptr;
};

} // namespace ns
