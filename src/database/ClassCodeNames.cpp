/*
 * Maps class codes to names through four fixed tables indexed by code. The Text forms put the
 * number in front: classCodeText(4) gives "4) Objective" and classCodeText(20) gives "20) ?".
 */
#include "database/ClassCodeNames.h"

#include "platform/TextFormat.h"

#include <cstdio>

namespace ns {

namespace {

// Each table is sized by its count constant from the header, so the bound that lookup checks and
// the table it reads cannot drift apart.
const char* const kDomains[kDomainNames] = {"Unknown", "Abstract", "Air",         "Land",
                                            "Sea",     "Space",    "Underground", "Undersea"};
const char* const kClasses[kClassCodeNames] = {"Abstract", "Animal", "Feature", "Manager", "Objective",
                                               "SFX",      "Unit",   "Vehicle", "Weapon",  "Weather",
                                               "Dialog",   "Game",   "Group",   "Session"};
const char* const kModes[kModeNames] = {"Normal", "Crimson", "Shark", "Viper", "Tiger"};
const char* const kFileTypes[kFileTypeNames] = {"Unknown", "Feature", "None",  "Objective",
                                                "Unit",    "Vehicle", "Weapon"};

std::string lookup(const char* const* names, int count, int code) {
    // Negative codes and codes at or past the count give "?". modeName(5) is "?", since the mode
    // table has five entries, 0 to 4.
    return code >= 0 && code < count ? names[code] : "?";
}

// The number is printed even when the name is "?", so an unknown code can still be identified.
std::string numbered(int code, const std::string& name) {
    return formatText("%d) ", code) + name;
}

} // namespace

std::string domainName(int code) {
    return lookup(kDomains, kDomainNames, code);
}
std::string classCodeName(int code) {
    return lookup(kClasses, kClassCodeNames, code);
}
std::string modeName(int code) {
    return lookup(kModes, kModeNames, code);
}
std::string fileTypeName(int code) {
    return lookup(kFileTypes, kFileTypeNames, code);
}

std::string domainText(int code) {
    return numbered(code, domainName(code));
}
std::string classCodeText(int code) {
    return numbered(code, classCodeName(code));
}
std::string modeText(int code) {
    return numbered(code, modeName(code));
}
std::string fileTypeText(int code) {
    return numbered(code, fileTypeName(code));
}

} // namespace ns
