#pragma once
// KoreaObj.tex and the header's texture directory: decoding from the file, append and replace from
// bitmaps, delete, compaction, the bad, unused and used-by checks, and export as a bitmap.
#include "database/HdrFile.h"
#include "database/ObjectDatabase.h"
#include "platform/Ui.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ns {

// The one decoded texture that texture views read after a successful decode.
struct DecodedTexture {
    std::vector<uint8_t> pixels; // side * side indices, top row first
    int side = 0;
};

// Modes of AppendTextures besides a texture number to replace (above 1).
constexpr int kAppendMenu = 0;
constexpr int kAppendCountOnly = 1;
// Modes of CompactTextureFile; any negative mode compacts without messages.
constexpr int kCompactWithMessages = 0;
constexpr int kCompactCheckOnly = 1;
constexpr int kCompactSilent = -1;

std::filesystem::path texFilePath(const AppSettings& settings);
// Reports go to the work folder: the folder the editor was started from.
std::string workFolder(const AppSettings& settings);
// The remembered bitmap folder, else the work folder.
std::string texturesFolder(const ObjectDatabase& db);

// The number of directory entries actually held (the count clamped to the table).
uint32_t heldTextures(const HdrFile& hdr);

// The transparent colour word of a texture on palette p.
uint32_t chromaKeyFor(const HdrFile& hdr, int p);
// The directory entry of packed bytes written at `offset` for an S x S texture on palette p.
TextureEntry newTextureEntry(const HdrFile& hdr, uint32_t offset, uint32_t packedSize, int side, int p);

class BinaryFile;
// The packed bytes of a texture, as far as the file (of fileSize bytes) holds them.
void readPackedBytes(BinaryFile& file, uint64_t fileSize, uint32_t offset, uint32_t packedSize,
                     std::vector<uint8_t>& out);

// Decodes `packedSize` bytes at `offset` of the texture file against side S (bytes the file lacks are
// not read). Returns 0 (nothing decoded, overrun, or file not readable), 1 (end token) or
// floor(sqrt(bytes decoded)). With a Ui, an overrun and an unreadable file are reported.
int DecodeTexture(const std::filesystem::path& texFile, uint32_t offset, uint32_t packedSize, int side,
                  DecodedTexture& out, Ui* ui);
// Decodes texture t of the directory.
int decodeTextureNumber(const ObjectDatabase& db, int t, DecodedTexture& out, Ui* ui);

// "Append /Replace Texture....": mode 0 from the menu, 1 counts for the setup wizard, above 1 replaces
// that texture number. See the result rules of each mode in the implementation.
int AppendTextures(ObjectDatabase& db, Ui& ui, int mode);
// "Delete Texture...". False when cancelled or not saved.
bool DeleteTexture(ObjectDatabase& db, Ui& ui);
// "Compact KoreaObj.tex" (0), "Check KoreaObj.tex" (1), silent compaction (negative). False on failure.
bool CompactTextureFile(ObjectDatabase& db, Ui& ui, int mode);
// "Bad Textures Check": the number of bad textures, -1 when KoreaObj.tex cannot be read.
int CheckBadTextures(ObjectDatabase& db, Ui& ui);
// "Find Unused Textures" (report) and the silent count; -1 when KoreaObj.lod cannot be read.
int FindUnusedTextures(ObjectDatabase& db, Ui& ui, bool report);
// The LODs listing texture t (report or silent); -1 when KoreaObj.lod cannot be read.
int FindTextureUsers(ObjectDatabase& db, Ui& ui, int t, bool report);
// "Find LOD(s) Using a Texture...": asks the number first; -1 when cancelled.
int findTextureUsersCommand(ObjectDatabase& db, Ui& ui);
// Texture t as a BMP chosen in a save dialog: S on success, -1 on a size mismatch, -2 when the dialog
// was cancelled or failed.
int ExportTexture(ObjectDatabase& db, Ui& ui, int t);
// "Export Texture...": asks the number first; -2 when cancelled.
int exportTextureCommand(ObjectDatabase& db, Ui& ui);

// Text helpers shared by the texture and palette commands.
std::string textureFileOpenError(const std::filesystem::path& file);
// Writes a report with carriage return and line feed line ends; reports a failure.
bool writeReportFile(const std::filesystem::path& file, const std::string& text, Ui& ui);

} // namespace ns
