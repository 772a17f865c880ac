/*
 * Formats model tables and the node tree as CR LF text and writes them through the side-file
 * helpers. Table and texture listings are a count line, a header line, then one numbered row per
 * entry. The listing command asks for a path with the listing folder memory and adds .txt to a
 * name with no dot, while the node tree goes straight to OutputTree.txt in the start folder.
 */
#include "lodmodel/TableListing.h"

#include "lodmodel/SideFiles.h"
#include "platform/FolderMemory.h"
#include "platform/TextFormat.h"

namespace ns {

namespace {

constexpr const char* kEol = "\r\n";

} // namespace

// An empty table still gives its two header lines, e.g. "Vectors: 0" then "#,X,Y,Z".
std::string tableListing(ListingKind kind, const std::vector<Vec3>& table) {
    std::string out =
        formatText(kind == ListingKind::Vectors ? "Vectors: %d" : "Normals: %d", int(table.size()));
    out += kEol;
    out += "#,X,Y,Z";
    out += kEol;
    for (std::size_t k = 0; k < table.size(); ++k) {
        const Vec3& v = table[k];
        // Components are widened to double for %f, which prints six decimals.
        out += formatText("%d,%f,%f,%f", int(k), double(v.x), double(v.y), double(v.z));
        out += kEol;
    }
    return out;
}

std::string textureListing(const std::vector<int32_t>& textures) {
    std::string out = formatText("Textures: %d", int(textures.size()));
    out += kEol;
    out += "#,Texture";
    out += kEol;
    for (std::size_t k = 0; k < textures.size(); ++k) {
        out += formatText("%d,%d", int(k), int(textures[k]));
        out += kEol;
    }
    return out;
}

bool writeTableListing(ListingKind kind, const std::vector<Vec3>& table, const std::filesystem::path& path,
                       Ui& ui) {
    return writeSideFile(path, tableListing(kind, table), ui);
}

bool tableListingCommand(ListingKind kind, const std::vector<Vec3>& table, SettingsStore& store,
                         const std::string& startFolder, Ui& ui) {
    FileRequest request;
    request.mode = FileRequest::Mode::Save;
    request.title = kind == ListingKind::Vectors ? "Vectors Text File" : "Normals Text File";
    request.filters = {{"Export File", "*.txt"}};
    // The preset is *.*, so the .txt ending comes only from withDefaultExtension, and only for a
    // name with no dot.
    request.presetName = "*.*";
    request.mustExist = false;
    FileChoice choice = chooseFileReporting(ui, store, kListingFolderValue, request, startFolder);
    if (!choice.ok) return false;
    return writeTableListing(kind, table, withDefaultExtension(choice.path(), ".txt"), ui);
}

std::string nodeTreeListing(const LodModel& model) {
    std::string out = "Node,Name,Type,Offset,Vectors,Normals,Pointer";
    out += kEol;
    for (int i = 0; i < model.nodeCount(); ++i) {
        const NodeRecord& n = model.nodes[std::size_t(i)];
        // A zero or negative offset prints as 0, so %u never shows a wrapped negative number.
        const unsigned offset = n.offset > 0 ? unsigned(n.offset) : 0u;
        out += formatText("%d, %s, %d, %u, %u, %u, %d", i, n.label.c_str(), int(n.tag), offset,
                          unsigned(n.tableOwner), unsigned(n.normalOwner), i);
        out += kEol;
    }
    return out;
}

bool outputNodeTree(const LodModel& model, const std::string& startFolder, Ui& ui) {
    const std::filesystem::path path = std::filesystem::path(startFolder) / "OutputTree.txt";
    if (!writeSideFile(path, nodeTreeListing(model), ui)) return false;
    // The beep and the message follow only a successful write; a failed one has already shown its
    // error.
    ui.beep(Beep::Default);
    ui.message(formatText("NodeTree located in %s", path.string().c_str()), "Node Tree Written",
               Icon::Information);
    return true;
}

} // namespace ns
