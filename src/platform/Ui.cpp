/*
 * Turns the number-entry modes and the progress modes into the label or caption text the dialogs
 * show. Each function is a plain switch, with a default for every value it does not name.
 */
#include "platform/Ui.h"

namespace ns {

// Every negative mode gives the distance label, not just -1. Mode 0 and anything above 12 fall
// through to "Static".
std::string numberModeLabel(int mode) {
    if (mode < 0) return "Distance (ft)";
    switch (mode) {
    case 1:
        return "Texture #:";
    case 2:
        return "LOD #:";
    case 3:
        return "Parent #:";
    case 4:
        return "Texture #(-1 = last):";
    case 5:
        return "Parent#(-1 = Append)";
    case 6:
        return "LOD#(-1 = Append)";
    case 7:
        return "LOD Dist.(feet)";
    case 8:
        return "Max Number Nodes";
    case 9:
        return "Min Search Area";
    case 10:
        return "Palette # (>13)";
    case 11:
        return "Vector #:";
    case 12:
        return "OCD ID#";
    default:
        return "Static";
    }
}

// Modes 1 to 4 name a check or a compaction. Zero, negatives and anything above 4 give the LOD
// rebuild caption.
std::string progressCaption(int mode) {
    switch (mode) {
    case 1:
        return "Compacting KoreaObj.tex File";
    case 2:
        return "Checking KoreaObj.tex File";
    case 3:
        return "Checking for Orphaned Textures";
    case 4:
        return "Checking for Orphaned Parents";
    default:
        return "Rebuilding LOD file";
    }
}

} // namespace ns
