/*
 * Turns model positions, measured distances and rotation angles into the text of a drawing area's
 * read-outs; a position leaves the length read-out as it was.
 */
#include "drawing/Gestures.h"

#include "platform/TextFormat.h"

#include <cmath>

namespace ns {

void showPosition(Readouts& r, Vec3 p) {
    r.x = formatText("%6.3f", double(p.x));
    r.y = formatText("%6.3f", double(p.y));
    r.z = formatText("%6.3f", double(p.z));
}

void showMeasure(Readouts& r, Vec3 d, float du, float dv) {
    r.x = formatText("%5.2f", double(d.x));
    r.y = formatText("%5.2f", double(d.y));
    r.z = formatText("%5.2f", double(d.z));
    // This is the drag's screen length, worked in double: du 3 and dv 4 give "5.00".
    r.len = formatText("%5.2f", std::sqrt(double(du) * du + double(dv) * dv));
}

void showRotation(Readouts& r, Vec3 rotation, float swept) {
    r.x = formatText("%5.2f", double(rotation.x));
    r.y = formatText("%5.2f", double(rotation.y));
    r.z = formatText("%5.2f", double(rotation.z));
    r.len = formatText("%5.2f", double(swept));
}

} // namespace ns
