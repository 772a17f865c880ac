/*
 * Reads and writes Block files: a magic word, a node count, then each node's record followed by
 * its tables. Export goes from the Clipboard through clipboardExportable, blockBytes and
 * writeSideFile. Import goes through readSideFile and parseBlock, and the Clipboard's nodes are
 * replaced only after every node has been read. The two commands ask for a file first, passing the
 * settings store and kBlockFolderValue to the file chooser; the export command checks the
 * Clipboard before the dialog opens.
 */
#include "lodmodel/BlockFile.h"

#include "lodmodel/LodWriter.h"
#include "lodmodel/NodeReader.h"
#include "lodmodel/SideFiles.h"
#include "platform/FolderMemory.h"
#include "platform/SilentUi.h"
#include "platform/TextFormat.h"

namespace ns {

namespace {

constexpr const char* kFileError = "File Error";
constexpr const char* kNotABlock = "This file does not appear to be a NS Block file.";
constexpr const char* kBlockShort =
    "The block file ends before its last node; the Clipboard was not changed.";
constexpr const char* kExportTitle = "Block Export Error";

// Keeps the node reader's message so that a file that merely ends early can be reported as such.
class KeptMessageUi : public SilentUi {
  public:
    // The fields are public so that parseBlock can read the reader's message after a failed node;
    // each new message overwrites the previous one.
    std::string text, title;
    Icon icon = Icon::None;
    void message(const std::string& t, const std::string& ti, Icon i) override {
        text = t;
        title = ti;
        icon = i;
    }
};

FileRequest blockRequest(FileRequest::Mode mode, const char* title) {
    FileRequest request;
    request.mode = mode;
    request.title = title;
    // Both the open and the save dialog show only *.blk files.
    request.filters = {{"Block File", "*.blk"}};
    request.presetName = "*.blk";
    // The import's dialog does not insist on an existing file; a missing one is reported on reading.
    request.mustExist = false;
    return request;
}

} // namespace

std::vector<uint8_t> blockBytes(const std::vector<NodeRecord>& nodes) {
    ByteWriter out;
    out.u32(kBlockMagic);
    out.i32(int32_t(nodes.size()));
    // Each link is written as the index the node already holds, with no remapping.
    const LinkValue asHeld = [](int index) { return int32_t(index); };
    for (const NodeRecord& n : nodes) {
        writeNodeRecord(out, n, asHeld);
        writeNodeTables(out, n);
    }
    return out.take();
}

bool parseBlock(const std::vector<uint8_t>& bytes, int colorCount, Ui& ui, std::vector<NodeRecord>& out) {
    ByteReader in(bytes);
    const uint32_t magic = in.u32();
    const int32_t count = in.i32();
    // A file too short for the header, a wrong magic word, or a count outside 1 to kMaxBlockNodes
    // all give the same message.
    if (in.isShort() || magic != kBlockMagic || count < 1 || count > kMaxBlockNodes) {
        ui.message(kNotABlock, kFileError, Icon::Error);
        return false;
    }
    // The count is bounded above before this allocation.
    std::vector<NodeRecord> nodes(static_cast<std::size_t>(count));
    NodeReadOptions options;
    options.mode = ReadMode::Block;
    options.colorCount = colorCount;
    for (NodeRecord& n : nodes) {
        // A fresh KeptMessageUi for each node keeps one node's message from carrying over to the
        // next.
        KeptMessageUi kept;
        if (readNode(in, options, kept, n)) continue;
        // The reader's past-end and repeated-data messages become the single "ends before its last
        // node" message; any other message is passed on unchanged.
        if (kept.text == kMsgDataPastEnd || kept.text == kMsgDataRepeated)
            ui.message(kBlockShort, kFileError, Icon::Error);
        else
            ui.message(kept.text, kept.title, kept.icon);
        return false;
    }
    // out is assigned only after every node has been read, so a failed import leaves the caller's
    // vector as it was.
    out = std::move(nodes);
    return true;
}

bool clipboardExportable(const NodeClipboard& clipboard, Ui& ui) {
    if (clipboard.empty()) {
        ui.message("The Clipboard holds no nodes to export.", kExportTitle, Icon::Warning);
        return false;
    }
    // The same limit as parseBlock's count check, so an exported file can be imported again.
    if (clipboard.count() > kMaxBlockNodes) {
        ui.message(formatText("The Clipboard holds %d nodes; a Block file holds no more than %d.",
                              clipboard.count(), kMaxBlockNodes),
                   kExportTitle, Icon::Warning);
        return false;
    }
    return true;
}

bool exportBlock(const NodeClipboard& clipboard, const std::filesystem::path& path, Ui& ui) {
    if (!clipboardExportable(clipboard, ui)) return false;
    // The whole file is built in memory before it is written.
    if (!writeSideFile(path, blockBytes(clipboard.nodes), ui)) return false;
    ui.message(formatText("%d Block Nodes have been exported from the Clipboard.", clipboard.count()),
               "Block Imported", Icon::Information);
    return true;
}

bool importBlock(NodeClipboard& clipboard, const std::filesystem::path& path, int colorCount, Ui& ui) {
    std::vector<uint8_t> bytes;
    if (!readSideFile(path, bytes, ui)) return false;
    std::vector<NodeRecord> nodes;
    if (!parseBlock(bytes, colorCount, ui, nodes)) return false;
    // Any nodes already on the Clipboard are replaced, and the Clipboard is marked as holding a
    // block.
    clipboard.nodes = std::move(nodes);
    clipboard.holdsBlock = true;
    ui.message(
        formatText("%d Block Nodes have been imported into the Clipboard.\nSelect the node you wish to "
                   "insert this block below.",
                   clipboard.count()),
        "Block Imported", Icon::Information);
    return true;
}

bool blockExportCommand(const NodeClipboard& clipboard, SettingsStore& store, const std::string& startFolder,
                        Ui& ui) {
    // Refused before the dialog: such a file would not import again.
    if (!clipboardExportable(clipboard, ui)) return false;
    FileChoice choice = chooseFileReporting(
        ui, store, kBlockFolderValue, blockRequest(FileRequest::Mode::Save, "Save Block AS"), startFolder);
    if (!choice.ok) return false;
    // The chosen path goes through withDefaultExtension with ".blk" before the export.
    return exportBlock(clipboard, withDefaultExtension(choice.path(), ".blk"), ui);
}

bool blockImportCommand(NodeClipboard& clipboard, SettingsStore& store, const std::string& startFolder,
                        int colorCount, Ui& ui) {
    FileChoice choice =
        chooseFileReporting(ui, store, kBlockFolderValue,
                            blockRequest(FileRequest::Mode::Open, "Open Import Block"), startFolder);
    // A cancelled dialog returns false and leaves the Clipboard unchanged.
    if (!choice.ok) return false;
    return importBlock(clipboard, choice.path(), colorCount, ui);
}

} // namespace ns
