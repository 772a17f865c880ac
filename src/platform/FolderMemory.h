#pragma once
#include "platform/SettingsStore.h"
#include "platform/Ui.h"

namespace ns {

// A file dialog that starts in the folder remembered under Paths\<valueName> (or startFolder when that
// value is missing) and remembers the chosen file's folder afterwards. A cancelled dialog writes
// nothing. With rememberStart the folder the dialog started in is written back instead of the chosen
// one (the two LOD save dialogs do this).
FileChoice chooseFileRemembered(Ui& ui, SettingsStore& settings, const std::string& valueName,
                                FileRequest request, const std::string& startFolder,
                                bool rememberStart = false);

// Reports a dialog that failed ("File open error# %d"); a cancel is silent. True when a file was chosen.
bool fileChosenOrReported(Ui& ui, const FileChoice& choice);

// chooseFileRemembered that also reports a failed dialog ("File open error# %d"); a cancel is silent.
// ok is false unless a file was chosen.
FileChoice chooseFileReporting(Ui& ui, SettingsStore& settings, const std::string& valueName,
                               FileRequest request, const std::string& startFolder,
                               bool rememberStart = false);

} // namespace ns
