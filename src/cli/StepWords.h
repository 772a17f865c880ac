#pragma once
// The words of the step commands (node-edit, tree-op, texmap): a step's words, whole numbers and number
// lists.
#include <optional>
#include <string>
#include <vector>

namespace ns::cli {

// A list names at most this many numbers, so that a hostile range cannot claim unbounded memory.
constexpr std::size_t kMaxListed = 1000000;

// The blank-separated words of a step.
std::vector<std::string> words(const std::string& text);
std::string lowerCase(std::string text);
// A whole number that fits an int.
std::optional<int> wholeNumber(const std::string& text);
// "2,5", "3-7" or a mix, in the order written; nothing when an item is malformed, a range runs
// backwards, the list is empty or it names more than kMaxListed numbers.
std::optional<std::vector<int>> numberList(const std::string& text);

} // namespace ns::cli
