/*
 * Keeps AppSettings in step with the settings store. At start-up the stored preferences are read,
 * and a missing one is written with its default. Each menu change writes its new value back at
 * once. The chosen header path fixes the objects folder that gameFile searches.
 */
#include "database/AppSettings.h"
#include "database/DialogTexts.h"

#include "platform/FileSystem.h"
#include "platform/FolderMemory.h"
#include "platform/TextFormat.h"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace ns {

namespace {

// Case-insensitive equality of whole strings: both must end together, so "HIRES" matches "hires"
// but "hiresx" does not.
bool equalsNoCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == '\0';
}

// A decimal number at the start of the text, as the preferences are stored.
std::optional<int> parseDecimal(const std::string& text) {
    const char* s = text.c_str();
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (end == s) return std::nullopt;
    return static_cast<int>(v);
}

} // namespace

std::filesystem::path AppSettings::gameFile(const std::string& name) const {
    // With no objects folder set yet, the current folder is searched.
    return findGameFile(
        objectsFolder.empty() ? std::filesystem::path(".") : std::filesystem::path(objectsFolder), name);
}

void parseCommandLine(AppSettings& settings, const std::string& commandLine) {
    auto first = commandLine.find('-');
    if (first == std::string::npos) return;
    std::string word = commandLine.substr(first + 1);
    // Only the first switch is examined. For "-hires -qkdv", first is 0 and second is 7, so the
    // length is 5 and the word is "hires"; the later "-qkdv" is ignored.
    auto second = commandLine.find('-', first + 1);
    if (second != std::string::npos) {
        // The word ends two characters before the next switch: the separating blank goes with it.
        std::size_t length = second >= first + 2 ? second - first - 2 : 0;
        word = commandLine.substr(first + 1, length);
    }
    // hiRes is assigned on every call, so any word other than "hires" turns it off. The developer
    // menu can only be switched on here.
    settings.hiRes = equalsNoCase(word, "hires");
    if (equalsNoCase(word, "qkdv")) settings.developerMenu = true;
}

void applyStartupPreferences(AppSettings& settings, SettingsStore& store, const std::string& currentFolder) {
    settings.startFolder = currentFolder;
    std::string base = currentFolder;
    // Trailing separators are trimmed, but at least one character is kept, so a root "/" stays as
    // it is.
    while (base.size() > 1 && (base.back() == '/' || base.back() == '\\'))
        base.pop_back();
    settings.tempLodPath = (std::filesystem::path(base) / "Temp.lod").string();

    // A stored value that is not a number leaves hiRes unchanged; a missing one is written from
    // the current value so later runs find it.
    if (auto hi = store.read("Preferences", "HiRes")) {
        if (auto v = parseDecimal(*hi)) settings.hiRes = *v != 0;
    } else {
        store.write("Preferences", "HiRes", std::to_string(settings.hiRes ? 1 : 0));
    }
    if (auto area = store.read("Preferences", "MinSearchArea")) {
        // A value out of range (stored by an older version) keeps the default.
        if (auto v = parseDecimal(*area); v && *v >= kMinSearchAreaLow && *v <= kMinSearchAreaHigh)
            settings.minSearchArea = *v;
    } else {
        settings.minSearchArea = 2;
        store.write("Preferences", "MinSearchArea", "2");
    }
}

void useHeaderPath(AppSettings& settings, SettingsStore& store, const std::string& headerPath) {
    settings.headerPath = headerPath;
    // A bare file name has no folder part; the current folder is used then, and always with a
    // trailing separator.
    settings.objectsFolder = withTrailingSeparator(folderPart(headerPath));
    if (settings.objectsFolder.empty())
        settings.objectsFolder = withTrailingSeparator(std::filesystem::current_path().string());
    store.write("Paths", "FalconObjects", settings.objectsFolder);
}

std::optional<std::string> chooseObjectHeader(SettingsStore& store, Ui& ui) {
    FileRequest request;
    request.mode = FileRequest::Mode::Open;
    request.title = "Open Falcon 4 Object Header File";
    request.presetName = "KoreaObj.hdr";
    request.filters = {{"F4 Object File  ", "*.hdr"}};
    request.mustExist = true;
    // With nothing stored, the dialog gets an empty initial folder.
    request.initialFolder = store.read("Paths", "FalconObjects").value_or("");
    // Not chooseFileRemembered: a missing value leaves the dialog's own folder, not the start folder.
    FileChoice choice = ui.chooseFile(request);
    if (!fileChosenOrReported(ui, choice)) return std::nullopt;
    return choice.path();
}

bool locateObjectDatabase(AppSettings& settings, SettingsStore& store, Ui& ui) {
    auto chosen = chooseObjectHeader(store, ui);
    if (!chosen) return false;
    useHeaderPath(settings, store, *chosen);
    return true;
}

bool toggleHiRes(AppSettings& settings, SettingsStore& store) {
    settings.hiRes = !settings.hiRes;
    store.write("Preferences", "HiRes", std::to_string(settings.hiRes ? 1 : 0));
    return settings.hiRes;
}

bool changeMinSearchArea(AppSettings& settings, SettingsStore& store, Ui& ui) {
    int n = ui.getNumber(numberRequest(NumberMode::MinSearchArea, std::to_string(settings.minSearchArea)));
    // kNumberCancelled is how getNumber reports a cancelled dialog.
    if (n == kNumberCancelled) return false;
    if (n < kMinSearchAreaLow || n > kMinSearchAreaHigh) {
        ui.message(formatText("Min Search Area must be a number from %d to %d.", kMinSearchAreaLow,
                              kMinSearchAreaHigh),
                   "Error", Icon::Warning);
        return false;
    }
    // The value is stored only after it has passed the range check.
    settings.minSearchArea = n;
    store.write("Preferences", "MinSearchArea", std::to_string(n));
    return true;
}

bool toggleUseTreeFiles(AppSettings& settings) {
    // Unlike the other toggles, this one writes nothing to the store.
    settings.useTreeFiles = !settings.useTreeFiles;
    return settings.useTreeFiles;
}

} // namespace ns
