#pragma once
// What the number-entry dialogs accept. Text that is not wholly a number is refused (the dialog beeps
// and stays open) rather than read as 0.
#include "platform/Ui.h"

#include <optional>
#include <string>

namespace ns {

std::optional<long long> parseWholeInteger(const std::string& text);
std::optional<double> parseWholeDecimal(const std::string& text);

// GetDataDlg: an integer, or in the distance mode a decimal number times 1000, truncated.
std::optional<int> parseDataEntry(NumberMode mode, const std::string& text);
// GetLODNumberDlg in LOD mode: an integer not above lodCount - 1.
std::optional<int> parseLodEntry(const std::string& text, int lodCount);
// FilterAngleDlg: a decimal angle whose whole part fits an int (the dialog also returns it truncated).
// The range of angles that make sense is the caller's to check.
std::optional<double> parseAngleEntry(const std::string& text);
// The shading filter angle as the dialog shows it ("%4.1f").
std::string angleText(double angle);

} // namespace ns
