#pragma once
// KoreaObj.tex and the header's texture directory: decoding from the file, append and replace from
// bitmaps, delete, compaction, the bad, unused and used-by checks, and export as a bitmap.
#include "database/HdrFile.h"
#include "database/ObjectDatabase.h"
#include "database/TextureFile.h"
#include "platform/Result.h"
#include "platform/Ui.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ns {

// The one decoded texture that texture views read after a successful decode.
struct DecodedTexture {
    std::vector<uint8_t> pixels; // side * side indices, top row first
    int side = 0;
};

// How appendTextures treats its bitmaps: from the menu (the header is saved and the result reported),
// counting for the set-up wizard (a refused file is skipped and nothing is saved), or replacing one
// texture with the first bitmap.
enum class TextureAppendMode { Menu, CountOnly, Replace };
// What compactTextureFile does: report and compact, report only, or compact without messages.
enum class TextureCompaction { Compact, CheckOnly, Silent };

std::filesystem::path texFilePath(const AppSettings& settings);
// Reports go to the work folder: the folder the editor was started from.
std::string workFolder(const AppSettings& settings);
// The remembered bitmap folder, else the work folder.
std::string texturesFolder(const ObjectDatabase& db);

// The number of directory entries actually held (the count clamped to the table).
uint32_t heldTextures(const HdrFile& hdr);
// A side a texture can have: a power of two from 1 to 4096.
bool isValidTextureSide(uint32_t side);

// The transparent colour word of a texture on palette p.
uint32_t chromaKeyFor(const HdrFile& hdr, int p);
// The directory entry of packed bytes written at `offset` for an S x S texture on palette p.
TextureEntry newTextureEntry(const HdrFile& hdr, uint32_t offset, uint32_t packedSize, int side, int p);

// Decodes `packedSize` bytes at `offset` of the texture file against side S (bytes the file lacks are
// not read). Returns 0 (nothing decoded, overrun, or file not readable), 1 (end token) or
// floor(sqrt(bytes decoded)). With a Ui, an overrun and an unreadable file are reported.
int decodeStoredTexture(const std::filesystem::path& texFile, uint32_t offset, uint32_t packedSize, int side,
                        DecodedTexture& out, Ui* ui);
// Decodes texture t of the directory.
int decodeTextureNumber(const ObjectDatabase& db, int t, DecodedTexture& out, Ui* ui);

// Appends or replaces textures from 8-bit bitmaps named by texture number ("1234.bmp"). number is the
// texture Replace replaces; in the other modes it is the number for a bitmap whose name begins with none
// (-1: the next free one), and without it the user is asked. Gives the last texture number (Menu: the
// last of the directory; Replace: the one replaced) or, when counting, the number of bitmaps taken.
Result<int> appendTextures(ObjectDatabase& db, const std::vector<std::string>& bitmaps,
                           TextureAppendMode mode, std::optional<int> number, Ui& ui);
// "Append /Replace Texture....": asks for the bitmaps, then appendTextures().
Result<int> appendTexturesCommand(ObjectDatabase& db, Ui& ui,
                                  TextureAppendMode mode = TextureAppendMode::Menu,
                                  std::optional<int> number = std::nullopt);
// Deletes texture t (-1 or the last number: the last one, with the empty entries before it). False when
// t is not in the directory or the header was not saved.
bool deleteTexture(ObjectDatabase& db, int t, Ui& ui);
// "De&lete Texture...": asks whether to go on and for the number, then deleteTexture().
bool deleteTextureCommand(ObjectDatabase& db, Ui& ui);
// "Compact KoreaObj.tex", "Check KoreaObj.tex" and the silent compaction. False on failure.
bool compactTextureFile(ObjectDatabase& db, Ui& ui, TextureCompaction mode);
// "Bad Textures Check": the number of bad textures (report in BadTextures.txt).
Result<int> checkBadTextures(ObjectDatabase& db, Ui& ui);
// "Find Unused Textures" (with report) and the silent count.
Result<int> findUnusedTextures(ObjectDatabase& db, Ui& ui, bool report);
// The number of LOD texture tables listing texture t (report or silent).
Result<int> findTextureUsers(ObjectDatabase& db, Ui& ui, int t, bool report);
// "Find LOD(s) Using a Texture...": asks the number first.
Result<int> findTextureUsersCommand(ObjectDatabase& db, Ui& ui);
// Texture t as an 8-bit bitmap; a name without a dot gets ".bmp". The texture's side, or a failure
// (a number not in the directory, a texture whose size does not match, a file not written).
Result<int> exportTexture(ObjectDatabase& db, int t, const std::filesystem::path& file, Ui& ui);
// "Export Texture...": asks the number and the file first.
Result<int> exportTextureCommand(ObjectDatabase& db, Ui& ui);
// The texture dialogs' "Export Texture": texture t, asking the file only.
Result<int> exportTextureToChosenFile(ObjectDatabase& db, int t, Ui& ui);

// Text helpers shared by the texture and palette commands.
std::string textureFileOpenError(const std::filesystem::path& file);
// Writes a report with carriage return and line feed line ends; reports a failure.
bool writeReportFile(const std::filesystem::path& file, const std::string& text, Ui& ui);

} // namespace ns
