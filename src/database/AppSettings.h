#pragma once
// What the editor remembers between runs and what it is told at start.
#include "platform/SettingsStore.h"
#include "platform/Ui.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ns {

struct AppSettings {
    std::string startFolder;   // current folder at start; holds Temp.lod
    std::string tempLodPath;   // the LOD working file
    std::string headerPath;    // the object header chosen at start-up
    std::string objectsFolder; // folder of headerPath, with a trailing separator
    bool hiRes = false;
    int minSearchArea = 2;
    bool developerMenu = false;
    bool useTreeFiles = false;

    // A game file of the objects folder, found regardless of letter case.
    std::filesystem::path gameFile(const std::string& name) const;
};

// Looks at the first switch of the command line (the text after the program name).
void parseCommandLine(AppSettings& settings, const std::string& commandLine);

// Records the start folder and the working file, then reads (or first writes) the two preferences.
void applyStartupPreferences(AppSettings& settings, SettingsStore& store, const std::string& currentFolder);

// The start-up dialog that locates KoreaObj.hdr. False when cancelled or failed.
bool locateObjectDatabase(AppSettings& settings, SettingsStore& store, Ui& ui);
// The same dialog without taking its answer: the path chosen, or nothing when cancelled or failed
// (a failed dialog is reported).
std::optional<std::string> chooseObjectHeader(SettingsStore& store, Ui& ui);

// Takes a header path as if the user had chosen it in the start-up dialog.
void useHeaderPath(AppSettings& settings, SettingsStore& store, const std::string& headerPath);

// "1024x768+ Display": toggles and stores the preference; returns the new value.
bool toggleHiRes(AppSettings& settings, SettingsStore& store);
// The picking tolerance in pixels that makes sense: below 1 a dragged rectangle would shrink, and a
// tolerance wider than this would find every node of a view.
constexpr int kMinSearchAreaLow = 1, kMinSearchAreaHigh = 100;
// "Minimum Search Area...": false when cancelled or refused (nothing changes). A number outside the range
// above is refused with a message.
bool changeMinSearchArea(AppSettings& settings, SettingsStore& store, Ui& ui);
// "Use Falcon4tree files (OE)": returns the new value.
bool toggleUseTreeFiles(AppSettings& settings);

} // namespace ns
