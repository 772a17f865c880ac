/*
 * Implements classes. It locks the given folder for reading, points the settings' objects folder
 * at it and loads the class table. It then prints every entry either as one element of a JSON
 * array or as one text line. The guard lives until run returns, so the folder stays locked through
 * loading and printing. No header is opened, as the comment below notes.
 */
#include "cli/Command.h"
#include "cli/Database.h"
#include "database/ClassCodeNames.h"
#include "database/ClassTable.h"
#include "platform/FileSystem.h"

#include <cstdio>

namespace ns::cli {
namespace {

int run(const Args& args, ConsoleUi& ui) {
    if (args.positional.size() != 1) return usageError(registry().at("classes"));
    // The class files need no header: the folder alone locates them.
    DatabaseGuard guard;
    if (!guard.open(args.positional[0], Access::Read, ui)) return kExitFailed;
    AppSettings settings;
    settings.objectsFolder = withTrailingSeparator(args.positional[0]);
    ClassTable table;
    if (!loadClassTableReporting(table, settings, ui)) return kExitFailed;
    bool json = args.has("--json");
    // The JSON array is opened before the loop and closed after it. An empty table prints "[" and
    // then "\n]".
    if (json) std::printf("[");
    for (int k = 0; k < table.count(); ++k) {
        const ClassTableEntry& e = table.entries[std::size_t(k)];
        if (json) {
            // Each object after the first is preceded by a comma and a newline. Names are
            // JSON-escaped here, while the text form prints the raw name between quotes.
            std::printf("%s\n{\"ct\": %d, \"domain\": %d, \"class\": %d, \"type\": %d, \"subtype\": %d, "
                        "\"specific\": %d, \"mode\": %d, \"fileType\": %d, \"fileTypeName\": \"%s\", "
                        "\"record\": %u, \"name\": \"%s\", \"parents\": [",
                        k ? "," : "", k, e.domain, e.classCode, e.type, e.subtype, e.specific, e.mode,
                        e.fileType, jsonEscape(fileTypeName(e.fileType)).c_str(), e.recordIndex,
                        jsonEscape(e.name).c_str());
            // The first parent is printed bare and each later one after ", ", giving for example
            // [4, 9, 12].
            for (std::size_t s = 0; s < e.parents.size(); ++s)
                std::printf(s ? ", %u" : "%u", e.parents[s]);
            std::printf("]}");
        } else {
            // The text form spells the codes through the name helpers, where the JSON form gives
            // bare numbers.
            std::printf("CT %d  %s  %s  type %d  subtype %d  specific %d  %s  %s  record %u  \"%s\"  parents",
                        k, domainText(e.domain).c_str(), classCodeText(e.classCode).c_str(), e.type,
                        e.subtype, e.specific, modeText(e.mode).c_str(), fileTypeText(e.fileType).c_str(),
                        e.recordIndex, e.name.c_str());
            // Parents follow the word "parents" separated by spaces; an entry with none ends the
            // line right after that word.
            for (uint16_t p : e.parents)
                std::printf(" %u", p);
            std::printf("\n");
        }
    }
    if (json) std::printf("\n]\n");
    return kExitOk;
}

Register reg({"classes",
              "<dir> [--json]",
              "list the class table: CT number, codes, file type, record, name and the seven parents",
              {},
              {"--json"},
              run});

} // namespace
} // namespace ns::cli
