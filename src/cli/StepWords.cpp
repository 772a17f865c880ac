/*
 * Splits a step's text into blank-separated words and turns single words into ints or
 * comma-separated number lists. numberList reads each item through wholeNumber, which accepts a
 * value from parseWholeInteger only when it fits an int.
 */
#include "cli/StepWords.h"

#include "platform/NumberText.h"

#include <cctype>
#include <climits>
#include <sstream>

namespace ns::cli {

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

std::string lowerCase(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::optional<int> wholeNumber(const std::string& text) {
    auto v = parseWholeInteger(text);
    if (!v || *v < INT_MIN || *v > INT_MAX) return std::nullopt;
    return int(*v);
}

std::optional<std::vector<int>> numberList(const std::string& text) {
    std::vector<int> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        // The search for a range dash starts at index 1, so a leading minus sign is not taken as
        // one: "-3" is a single number, "-3-2" is the range -3 to 2, and "2--5" gives 2 and -5,
        // which runs backwards and is refused.
        const std::size_t dash = item.find('-', 1);
        if (dash == std::string::npos) {
            auto n = wholeNumber(item);
            // The cap is checked before each single number is stored, so the list never holds more
            // than kMaxListed numbers.
            if (!n || out.size() >= kMaxListed) return std::nullopt;
            out.push_back(*n);
            continue;
        }
        auto a = wholeNumber(item.substr(0, dash)), b = wholeNumber(item.substr(dash + 1));
        if (!a || !b || *a > *b) return std::nullopt;
        // The count checked before anything is stored.
        if (static_cast<long long>(*b) - *a + 1 > static_cast<long long>(kMaxListed - out.size()))
            return std::nullopt;
        for (long long n = *a; n <= *b; ++n)
            out.push_back(int(n));
    }
    // Empty text gives no items, so it yields nothing rather than an empty list.
    if (out.empty()) return std::nullopt;
    return out;
}

} // namespace ns::cli
