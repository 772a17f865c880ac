#pragma once
// The object database of one objects folder as the application holds it: the settings that locate it, the
// one header and the class table. The stores and commands of this layer take it (or a narrower part of it).
#include "database/AppSettings.h"
#include "database/ClassTable.h"
#include "database/HdrFile.h"
#include "platform/Result.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"

#include <filesystem>

namespace ns {

struct ObjectDatabase {
    explicit ObjectDatabase(SettingsStore& store) : store(store) {}
    ObjectDatabase(const ObjectDatabase&) = delete;
    ObjectDatabase& operator=(const ObjectDatabase&) = delete;

    SettingsStore& store;
    AppSettings settings;
    HdrFile hdr;
    ClassTable classes;
};

// Whether a header that did not load completely may be used: the editor goes on with what was read and
// refuses each write on its own; a command refuses it, since writing from it would lose what was not read
// and reading from it would report on tables that are not there.
enum class HeaderUse { AsRead, CompleteToRead, CompleteToWrite };

// Opens the object database of a folder (KoreaObj.hdr found regardless of letter case) or of a header
// file chosen by name: loads the header, reports an overrun, and makes the header's folder the objects
// folder (Paths\FalconObjects). Every program opens its database here. The header's load status, or a
// failure that has been reported (the header in memory is then cleared).
Result<HdrStatus> openDatabase(const std::filesystem::path& location, ObjectDatabase& db, Ui& ui,
                               HeaderUse use = HeaderUse::AsRead);

} // namespace ns
