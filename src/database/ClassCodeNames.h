#pragma once
// Names the browser and the reports show for class codes.
#include <string>

namespace ns {

// The bare name of a code, or "?" for a code outside its table.
std::string domainName(int code);
std::string classCodeName(int code);
std::string modeName(int code);
std::string fileTypeName(int code);

// "%d) %s", code then name; a code outside its table shows as "%d) ?".
std::string domainText(int code);
std::string classCodeText(int code);
std::string modeText(int code);
std::string fileTypeText(int code);

constexpr int kDomainNames = 8;
constexpr int kClassCodeNames = 14;
constexpr int kModeNames = 5;
constexpr int kFileTypeNames = 7;

} // namespace ns
