#pragma once
// "Import 3DS Model..." and "Import P3D Model...": the file, the reader its extension names, the
// conversion, and the new model put in place of the old one only when all of it succeeded.
#include "import/ImportCommon.h"
#include "platform/Ui.h"

#include <string>

namespace ns {

struct Workspace;

enum class ImportKind { Tds = 1, P3d = 2 };

// Reads and converts the file; on success the finished model replaces ws.doc.model (no source, changed
// set) and Temp.lod holds its image. On any failure or Abort the old model, its source, changed and
// Temp.lod are as they were. Shows every message.
bool importModelFile(Workspace& ws, Ui& ui, const std::string& path, ConversionOptionsSource& options);

// The menu command: the file dialog of the kind, the import, then "Save Converted File AS". True when
// a model was imported (saved or not).
bool ImportModel(Workspace& ws, Ui& ui, ImportKind kind, ConversionOptionsSource& options);

// The warning shown when the imported model has more nodes than the header lets a LOD have.
std::string maxNodesWarning(int nodes, uint32_t maxNodes);

} // namespace ns
