#pragma once
// Block files (".blk"): the nodes of the node clipboard with their tables, so that a branch of one LOD
// can be pasted into another, also in a later run. Entries are laid out as in the LOD image, links are
// block-relative node numbers and table offsets are ignored on reading.
#include "lodmodel/NodeClipboard.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ns {

constexpr uint32_t kBlockMagic = 0x3F5E4D3C;
constexpr int kMaxBlockNodes = 3000;

// The settings value whose folder the block file dialogs start in (Paths\Parts).
inline constexpr const char* kBlockFolderValue = "Parts";

// The bytes of a block file holding the nodes in order (links and offsets as the nodes hold them).
std::vector<uint8_t> blockBytes(const std::vector<NodeRecord>& nodes);

// Reads the entries of a block file into out. Refuses, with its message, a wrong magic or a count
// outside 1 to 3000 ("File Error"), an entry the node reader refuses ("LOD Error" with the reader's
// message), and a file that ends before its last entry ("File Error"). Bytes after the last entry are
// ignored. colorCount: colour numbers outside the header's colour table are read as 0.
bool parseBlock(const std::vector<uint8_t>& bytes, int colorCount, Ui& ui, std::vector<NodeRecord>& out);

// Refuses, with a message, a clipboard that no block file can hold (empty, or more than 3000 nodes).
bool clipboardExportable(const NodeClipboard& clipboard, Ui& ui);

// Writes the whole clipboard to the file (beside, then renamed over it) and shows "%d Block Nodes have
// been exported from the Clipboard.". The clipboard is left as it was. False, with a message, when the
// clipboard is refused or the file could not be written.
bool exportBlock(const NodeClipboard& clipboard, const std::filesystem::path& path, Ui& ui);

// Replaces the clipboard with the nodes of the file, sets holdsBlock and shows "%d Block Nodes have been
// imported into the Clipboard....". Every entry is read before the clipboard changes, so a refused file
// leaves it as it was. The links are taken as they stand; paste block checks them.
bool importBlock(NodeClipboard& clipboard, const std::filesystem::path& path, int colorCount, Ui& ui);

// "Block - Export" (the LOD editing window's tool and the parts factory's "Save to"): refuses a clipboard
// that no block file can hold, asks for the file ("Save Block AS", folder memory Paths\Parts) and exports.
// True when a file was written.
bool blockExportCommand(const NodeClipboard& clipboard, SettingsStore& store, const std::string& startFolder,
                        Ui& ui);
// "Block - Import": asks for the file ("Open Import Block") and imports it. True when the clipboard
// changed; the window then shows the clipboard's count.
bool blockImportCommand(NodeClipboard& clipboard, SettingsStore& store, const std::string& startFolder,
                        int colorCount, Ui& ui);

} // namespace ns
