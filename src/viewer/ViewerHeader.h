#pragma once
// KoreaObj.hdr as the viewer takes it: missing is fine (every table empty), implausible is refused.
#include "database/HdrFile.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace ns::viewer {

struct ViewerHeader {
    HdrFile hdr;
    bool present = false;  // the file opened
    bool accepted = false; // false ends the program before a window opens
};

// A loaded header is refused when a count of colours, palettes, textures, LODs or parents is 0 or below
// (read as signed), when a directory count overran its capacity so that the load stopped, or when a
// parent has 100 or more slots, dynamic positions or LODs.
bool headerAccepted(const HdrFile& hdr, HdrStatus status);

// The header from its bytes; `opened` false means the file was not there.
std::unique_ptr<ViewerHeader> headerFromBytes(bool opened, const std::vector<uint8_t>& bytes);
std::unique_ptr<ViewerHeader> loadViewerHeader(const std::filesystem::path& objectsFolder);

} // namespace ns::viewer
