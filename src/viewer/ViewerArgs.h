#pragma once
// The viewer's command line: the model argument and the objects folder, and the options that render
// without a user (a snapshot, thumbnails of every LOD).
#include <optional>
#include <string>
#include <vector>

namespace ns::viewer {

enum class ViewerMode { View, Snapshot, Thumbnails };

// Exit codes of the program.
constexpr int kExitClosed = 0;
constexpr int kExitEscape = 1;
constexpr int kExitHeaderRejected = 1;
constexpr int kExitUsage = 2;
constexpr int kExitFailed = 3; // a snapshot or thumbnail that could not be made or written

struct ViewerOptions {
    ViewerMode mode = ViewerMode::View;
    std::optional<std::string> model;         // first argument
    std::optional<std::string> objectsFolder; // second argument
    std::string outputPath;                   // snapshot file or thumbnail folder
    int width = 640, height = 480;            // snapshot size; thumbnails are width x width
    std::string keys;
    bool window = false;
    std::optional<std::string> settingsFile;
    std::string error; // set when the command line was refused
};

constexpr int kDefaultThumbnailSize = 128;
constexpr int kMaxImageSide = 8192;

ViewerOptions parseViewerArgs(const std::vector<std::string>& args);
std::string viewerUsage();

// The model argument names a LOD file when its last four characters are exactly ".lod".
bool isLodFilePath(const std::string& model);
// The number at the start of the argument, as C's atol reads it (0 when there is none); arguments beyond
// the range of int give -1, which no directory holds.
long long lodNumberOf(const std::string& model);
// The window's title for a model argument.
std::string windowTitle(const std::string& modelArgument);

// The argument up to and including its last '/' or '\'; empty when it has none.
std::string modelFolderOf(const std::string& model);

} // namespace ns::viewer
