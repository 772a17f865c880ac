#pragma once
// Text listings a modder checks a model with by eye: the vector and normal tables shown by the table
// dialogs ("Output Text"), and the node tree (OutputTree.txt). Lines end with CR LF.
#include "lodmodel/LodModel.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ns {

enum class ListingKind { Vectors, Normals };

// The settings value whose folder the listing dialogs start in (Paths\WorkFolder).
inline constexpr const char* kListingFolderValue = "WorkFolder";

// "Vectors: %d" or "Normals: %d", "#,X,Y,Z", then "%d,%f,%f,%f" per entry.
std::string tableListing(ListingKind kind, const std::vector<Vec3>& table);
// A Root's texture list in the same form: "Textures: %d", "#,Texture", then "%d,%d" per entry.
std::string textureListing(const std::vector<int32_t>& textures);

// Writes the listing to the file; an error naming the file when it cannot be written.
bool writeTableListing(ListingKind kind, const std::vector<Vec3>& table, const std::filesystem::path& path,
                       Ui& ui);
// The "Output Text" button of "LODVectorDataDlg" and "LODNormalDataDlg": asks for the file ("Vectors Text
// File" or "Normals Text File", folder memory Paths\WorkFolder) and writes the table the dialog shows.
// No message follows a written file. True when one was written.
bool tableListingCommand(ListingKind kind, const std::vector<Vec3>& table, SettingsStore& store,
                         const std::string& startFolder, Ui& ui);

// OutputTree.txt: "Node,Name,Type,Offset,Vectors,Normals,Pointer", then per node "%d, %s, %d, %u, %u, %u,
// %d" with the node's number, label, tag, the node-area offset it was read from (0 for a node the editor
// made), its table owner, its normal owner and, as its handle, its number again.
std::string nodeTreeListing(const LodModel& model);
// "&Output Node Tree": writes <startFolder>/OutputTree.txt, beeps and shows "NodeTree located in %s".
bool outputNodeTree(const LodModel& model, const std::string& startFolder, Ui& ui);

} // namespace ns
