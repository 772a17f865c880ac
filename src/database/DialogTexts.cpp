/*
 * Maps each number-entry mode to its label and starting text, and each progress operation to its
 * window caption. numberRequest joins the two per-mode lookups into the request that the Ui's
 * number entry takes.
 */
#include "database/DialogTexts.h"

namespace ns {

namespace {

// Any mode without its own case, Static among them, gets the label "Static".
std::string numberLabel(NumberMode mode) {
    switch (mode) {
    case NumberMode::Distance:
        return "Distance (ft)";
    case NumberMode::Texture:
        return "Texture #:";
    case NumberMode::Lod:
        return "LOD #:";
    case NumberMode::Parent:
        return "Parent #:";
    case NumberMode::TextureOrLast:
        return "Texture #(-1 = last):";
    case NumberMode::ParentOrAppend:
        return "Parent#(-1 = Append)";
    case NumberMode::LodOrAppend:
        return "LOD#(-1 = Append)";
    case NumberMode::LodDistance:
        return "LOD Dist.(feet)";
    case NumberMode::MaxNodes:
        return "Max Number Nodes";
    case NumberMode::MinSearchArea:
        return "Min Search Area";
    case NumberMode::Palette:
        return "Palette # (>13)";
    case NumberMode::Vector:
        return "Vector #:";
    case NumberMode::OcdId:
        return "OCD ID#";
    case NumberMode::Angle:
        return "Angle (deg)";
    default:
        return "Static";
    }
}

// The modes that start from a database value pass callerValue through unchanged. The three "or
// last/append" modes start at -1, the value their labels offer, so accepting the default picks
// last or append. Modes without a case, such as Texture, Parent and Vector, start empty.
std::string numberStart(NumberMode mode, const std::string& callerValue) {
    switch (mode) {
    case NumberMode::Distance:
        return "0.01";
    case NumberMode::Lod:
    case NumberMode::MaxNodes:
    case NumberMode::MinSearchArea:
    case NumberMode::Palette:
    case NumberMode::OcdId:
        return callerValue;
    case NumberMode::TextureOrLast:
    case NumberMode::ParentOrAppend:
    case NumberMode::LodOrAppend:
        return "-1";
    case NumberMode::LodDistance:
        return "10000";
    case NumberMode::Angle:
        return "0";
    default:
        return {};
    }
}

} // namespace

// Only the pass-through modes use callerValue; every other mode ignores it, so the empty default
// is enough for them.
NumberRequest numberRequest(NumberMode mode, const std::string& callerValue) {
    return {mode, numberLabel(mode), numberStart(mode, callerValue)};
}

std::string progressCaption(ProgressKind kind) {
    switch (kind) {
    case ProgressKind::CompactTexFile:
        return "Compacting KoreaObj.tex File";
    case ProgressKind::CheckTexFile:
        return "Checking KoreaObj.tex File";
    case ProgressKind::OrphanedTextures:
        return "Checking for Orphaned Textures";
    case ProgressKind::OrphanedParents:
        return "Checking for Orphaned Parents";
    // RebuildLod shares the default, so any kind without its own case gets the LOD rebuild
    // caption.
    case ProgressKind::RebuildLod:
    default:
        return "Rebuilding LOD file";
    }
}

} // namespace ns
