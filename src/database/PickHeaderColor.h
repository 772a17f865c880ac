#pragma once
// Every colour button of the editor: the system colour chooser, then the header colour nearest to the
// colour chosen among those with the same alpha.
#include "database/HdrFile.h"
#include "platform/Ui.h"

namespace ns {

// A header colour's red, green, blue and alpha times 255, truncated (and kept within 0..255); all 0
// when the number names no colour.
struct ColorBytes {
    int red = 0, green = 0, blue = 0, alpha = 0;
    bool operator==(const ColorBytes&) const = default;
};
ColorBytes headerColorBytes(const HdrFile& hdr, int number);

// The colour number whose alpha differs from alpha by less than 0.001 and whose sum of red, green and
// blue differences is smallest (below 3.0; the first of equal ones). Values 0 to 255. -1 when no colour
// has that alpha.
int nearestHeaderColor(const HdrFile& hdr, int red, int green, int blue, int alpha);

// `PickHeaderColor`: opens the chooser at red, green, blue; -1 when it was cancelled or no colour has
// the alpha.
int PickHeaderColor(const HdrFile& hdr, int red, int green, int blue, int alpha, Ui& ui);

} // namespace ns
