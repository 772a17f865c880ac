#pragma once
// The rules of the objective editor window without its widgets: the display switches and their
// captions, the three lists and their read-outs, the view buttons, the mouse gestures (objective
// variant), the click point, the area search, the tiles and the picture. The window forwards its
// controls here and shows what this keeps.
#include "database/ObjectDatabase.h"
#include "drawing/Gestures.h"
#include "objectives/AreaSearch.h"
#include "objectives/ObjectivePicture.h"
#include "objectives/TileLayout.h"
#include "platform/Ui.h"
#include "session/ObjectiveState.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ns {

enum class ObjectiveToggle { Features, Headers, PointLabels, FeatureLabels, Tiles, Isolate, Fill };
// The caption naming the action of the toggle's next click ("PHD Off" while headers are shown).
std::string toggleCaption(ObjectiveToggle t, const ObjectiveDisplay& d);

class ObjectiveView : public PictureGestures {
  public:
    ObjectiveView(ObjectiveState& objective, ObjectiveLists& lists, ObjectiveEditMemory& memory);

    // A new window: the display switches get their start values, the active list is the features',
    // "Top" is the marked view, the tile squares are emptied, the view is set up at rect.
    void open(IntRect rect);
    // A refresh of an open window keeps all that; the selections are brought inside the lists.
    void refresh();
    void resize(IntRect rect) override;

    ObjectiveState& objective() { return s_; }
    ObjectiveLists& lists() { return l_; }
    ObjectiveEditMemory& memory() { return m_; }
    DrawingArea& area() override { return area_; }
    ObjectiveDisplay& display() { return display_; }
    const ObjectiveDisplay& display() const { return display_; }

    // "Objective Display and Edit - %s - %s - OCD ID#%d".
    std::string title() const;

    // ---- Display switches ----
    void toggle(ObjectiveToggle t);
    void setMarkers(bool on) { display_.markers = on; }

    // ---- Lists ----
    std::vector<std::string> featureLines() const;
    std::vector<std::string> headerLines() const;
    // The points of the selected header.
    std::vector<std::string> pointLines() const;
    // Focus: the list becomes the active list.
    void activate(ObjectiveLists::List list) { l_.active = list; }
    // A selection change; a header selection also refills the point list (its first point selected).
    void select(ObjectiveLists::List list, int index);
    // "Features", "PHD" or "PD".
    std::string soiText() const;
    // The active list's clipboard count.
    std::string clipboardText() const;

    // The list buttons on the active list; true when the objective changed ("Copy" and "clr": when
    // the clipboard did). A refused operation has beeped or said why.
    enum class ListOp { MoveUp, MoveDown, Copy, Cut, Paste, Delete, Replace, ClearClipboard };
    bool listOp(ListOp op, Ui& ui);
    // "Add" on the active list; a feature asks chooseClass for its class (nothing: Cancel).
    bool add(const ObjectDatabase& db, Ui& ui, const std::function<std::optional<int>()>& chooseClass);

    // ---- View buttons ----
    void arrow(Arrow a);
    void preset(PresetView p);
    void zoom(bool in);
    void center();
    void reset();
    bool panMode() const override { return panMode_; }
    void setPanMode(bool on) { panMode_ = on; }
    void setFast(bool on) { speed_ = on ? 10.0f : 1.0f; }

    // ---- Mouse in the drawing area (coordinates of the area) ----
    void mousePress(MouseButton b, Modifiers m, int x, int y) override;
    void mouseMove(int x, int y) override;
    // True when an area search ran (its hits are ready for the list).
    bool mouseRelease(MouseButton b, int x, int y) override;
    // Held left or right press: the nine-zone command again; false when nothing is held.
    bool repeatTick();
    bool holding() const override { return hold_ != Hold::None; }
    Rubber rubber() const override;
    Point pressPoint() const override { return track_.press; }
    Point dragPoint() const override { return track_.drag; }
    const Readouts& readouts() const { return readouts_; }

    // The model X and Y of the last Ctrl + right click (kept in the memory the item dialogs read); none
    // after a measuring drag or a preset view.
    const std::optional<std::array<float, 2>>& clickPoint() const { return m_.clickPoint; }

    // ---- Area search ----
    // What is drawn inside the rectangle (device pixels, widened to 2 pixels each way when smaller).
    const std::vector<AreaHit>& areaSearch(IntRect rect);
    const std::vector<AreaHit>& areaHits() const { return hits_; }
    std::vector<std::string> hitLines() const;
    // A line of the list: that feature, or that header and point, becomes the selection.
    void chooseHit(const AreaHit& hit);

    // ---- Tiles ----
    const TileLayout& tileLayout() const { return tiles_; }
    // Takes the tile selection dialog's layout and pictures.
    void setTiles(const TileLayout& layout, const TilePictures& pictures);
    // Reads the pictures of a layout (a script's, the settings'); a square whose picture does not read
    // is emptied after the message.
    void loadTiles(TileLayout layout, Ui& ui);
    const TileImages& tileImages() const { return images_; }

    // ---- Picture ----
    ObjectiveScene scene(std::span<const ColorEntry> colours) const;

  private:
    void zoneCommand();
    void clampSelections();

    ObjectiveState& s_;
    ObjectiveLists& l_;
    ObjectiveEditMemory& m_;
    DrawingArea area_;
    ObjectiveDisplay display_;
    TileLayout tiles_;
    TileImages images_;
    bool panMode_ = false;
    float speed_ = 1.0f;

    enum class Hold { None, Zones, Pan, Measure, Rotate, Area, ClickPoint };
    Hold hold_ = Hold::None;
    DragTrack track_;
    Readouts readouts_;
    Vec3 rotation_;
    std::vector<AreaHit> hits_;
};

} // namespace ns
