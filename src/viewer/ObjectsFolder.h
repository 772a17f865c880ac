#pragma once
// Which folder holds KoreaObj.hdr, .lod and .tex for the viewer.
#include <optional>
#include <string>

namespace ns::viewer {

struct FolderSources {
    std::optional<std::string> argument;      // the second command-line argument
    std::optional<std::string> settingsValue; // the editor's Paths\FalconObjects
    std::optional<std::string> gameBaseDir;   // the game's own key (Windows only)
    bool windows = false;
    std::string currentDir;
};

struct FolderChoice {
    std::string folder;  // with a trailing separator
    std::string printed; // "read NS reg\n", "read F4 reg\n" or nothing
};

// The argument; else the editor's setting; else, on Windows, the game's folder and then the game's usual
// place; elsewhere the current directory, where the editor starts the viewer.
FolderChoice chooseObjectsFolder(const FolderSources& sources);

// The settings of this machine: the editor's store (or an ini file), and on Windows the game's key.
FolderSources readFolderSources(const std::optional<std::string>& argument,
                                const std::optional<std::string>& settingsFile,
                                const std::string& currentDir);

} // namespace ns::viewer
