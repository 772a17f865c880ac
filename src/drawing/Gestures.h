#pragma once
// What the drawing areas of the LOD editing window and the objective editor share about mouse holds:
// buttons and modifiers, the points of a drag, the rubber it shows and the read-outs it fills.
#include "drawing/Canvas.h"
#include "drawing/Pens.h"
#include "drawing/ViewState.h"
#include "lodmodel/LodModel.h"

#include <string>

namespace ns {

enum class MouseButton { Left, Right };
struct Modifiers {
    bool shift = false, ctrl = false;
};

// The read-outs beside a drawing area.
struct Readouts {
    std::string x, y, z, len;
};

// The rubber line or rectangle being dragged, for the window to draw.
enum class Rubber { None, Line, Rect };

// The press point, the latest point and the first point moved to of one mouse hold.
struct DragTrack {
    Point press, drag, firstDrag;
    bool dragged = false;

    void start(int x, int y) {
        press = drag = firstDrag = {x, y};
        dragged = false;
    }
    // A move while a hold is on counts as a drag once it leaves the press point.
    void moveTo(int x, int y, bool holding) {
        if (holding && (x != press.x || y != press.y)) {
            if (!dragged) firstDrag = {x, y};
            dragged = true;
        }
        drag = {x, y};
    }
    // A release where the press was, without a drag between.
    bool isClick(int x, int y) const { return !dragged && x == press.x && y == press.y; }
};

// What a drawing area hands its mouse to and reads back for the rubber: the LOD editing window's and
// the objective editor's rules.
class PictureGestures {
  public:
    virtual DrawingArea& area() = 0;
    // The area's widget changed size; the view is kept.
    virtual void resize(IntRect rect) = 0;
    virtual void mousePress(MouseButton b, Modifiers m, int x, int y) = 0;
    virtual void mouseMove(int x, int y) = 0;
    // True when the hold was an area search (its hits are ready for the list).
    virtual bool mouseRelease(MouseButton b, int x, int y) = 0;
    virtual bool holding() const = 0;
    virtual bool panMode() const = 0;
    virtual Rubber rubber() const = 0;
    virtual Point pressPoint() const = 0;
    virtual Point dragPoint() const = 0;

  protected:
    ~PictureGestures() = default;
};

// The mouse position in model values ("%6.3f"), the length empty as it was.
void showPosition(Readouts& r, Vec3 p);
// A measured distance and the length of its drag on the screen ("%5.2f").
void showMeasure(Readouts& r, Vec3 d, float du, float dv);
// The rotation angles and the sweep of the drag that turned them ("%5.2f").
void showRotation(Readouts& r, Vec3 rotation, float swept);

} // namespace ns
