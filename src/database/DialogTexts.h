#pragma once
// The texts of the shared dialogs that core operations open through the Ui seam: the labels and start
// texts of the number entry, and the captions of the progress window.
#include "platform/Ui.h"

#include <string>

namespace ns {

// The number entry of a mode: its label, and the text it starts with. Most modes fix the start text; the
// modes that show a value of the database (LOD number, maximum nodes, search area, palette count, OCD
// record) start with the caller's value.
NumberRequest numberRequest(NumberMode mode, const std::string& callerValue = {});

// The long operations that show a progress window.
enum class ProgressKind { RebuildLod, CompactTexFile, CheckTexFile, OrphanedTextures, OrphanedParents };
std::string progressCaption(ProgressKind kind);

} // namespace ns
