#pragma once
// What the number-entry dialogs accept. Text that is not wholly a number is refused (the dialog beeps
// and stays open) rather than read as 0.
#include <optional>
#include <string>

namespace ns {

std::optional<long long> parseWholeInteger(const std::string& text);
std::optional<double> parseWholeDecimal(const std::string& text);

// GetDataDlg: an integer, or in a negative (distance) mode a decimal number times 1000, truncated.
std::optional<int> parseDataEntry(int mode, const std::string& text);
// What GetDataDlg's edit starts with. Most modes fix it; the modes that show a value of the database
// (LOD number, maximum nodes, search area, palette count, OCD record) start with the caller's value.
std::string dataEntryStart(int mode, const std::string& callerValue);
// GetLODNumberDlg in LOD mode: an integer not above lodCount - 1.
std::optional<int> parseLodEntry(const std::string& text, int lodCount);
// FilterAngleDlg: a decimal angle whose whole part fits an int (the dialog also returns it truncated).
// The range of angles that make sense is the caller's to check.
std::optional<double> parseAngleEntry(const std::string& text);
// The shading filter angle as the dialog shows it ("%4.1f").
std::string angleText(double angle);

} // namespace ns
