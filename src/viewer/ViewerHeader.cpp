/*
 * Decides whether KoreaObj.hdr is usable. headerFromBytes loads the bytes into an HdrFile, then
 * headerAccepted checks the load status, the directory counts and each parent record. A header
 * that did not open is accepted with every table left empty.
 */
#include "viewer/ViewerHeader.h"

#include "viewer/ViewerFiles.h"

namespace ns::viewer {

namespace {
constexpr int kParentListLimit = 100;

// Counts of 2^31 and above read as negative here, so they are refused like 0.
bool positive(uint32_t count) {
    return static_cast<int32_t>(count) > 0;
}
} // namespace

bool headerAccepted(const HdrFile& hdr, HdrStatus status) {
    // These statuses stop the load at a directory, leaving the rest of the header unread.
    if (status == HdrColorOverrun || status == HdrTextureOverrun || status == HdrLodOverrun ||
        status == HdrParentOverrun)
        return false;
    if (!positive(hdr.colorCount) || !positive(hdr.paletteCount) || !positive(hdr.textureCount) ||
        !positive(hdr.lodCount) || !positive(hdr.parentCount))
        return false;
    // Bounded by the loaded list too, so a parentCount larger than the parents actually read never
    // indexes past them.
    for (uint32_t i = 0; i < hdr.parentCount && i < hdr.parents.size(); ++i) {
        const ParentRecord& p = hdr.parents[i];
        if (p.nSlot >= kParentListLimit || p.dynamicCount >= kParentListLimit || p.nLOD >= kParentListLimit)
            return false;
    }
    return true;
}

std::unique_ptr<ViewerHeader> headerFromBytes(bool opened, const std::vector<uint8_t>& bytes) {
    auto h = std::make_unique<ViewerHeader>();
    h->present = opened;
    // A missing file is not an error; hdr stays default-constructed and is never loaded.
    if (!opened) {
        h->accepted = true;
        return h;
    }
    HdrStatus status = h->hdr.load(bytes);
    h->accepted = headerAccepted(h->hdr, status);
    return h;
}

std::unique_ptr<ViewerHeader> loadViewerHeader(const std::filesystem::path& objectsFolder) {
    std::vector<uint8_t> bytes;
    bool opened = readDatabaseBytes(objectsFolder, "KoreaObj.hdr", 0, kToTheEnd, bytes);
    return headerFromBytes(opened, bytes);
}

} // namespace ns::viewer
