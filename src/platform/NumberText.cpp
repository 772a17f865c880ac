/*
 * Parses dialog text by trimming whitespace and requiring strtoll or strtod to consume all of it,
 * then narrows the result to each dialog's range.
 */
#include "platform/NumberText.h"

#include "platform/TextFormat.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace ns {

namespace {

std::string trimmed(const std::string& text) {
    std::size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    std::size_t e = text.find_last_not_of(" \t\r\n");
    return text.substr(b, e - b + 1);
}

} // namespace

std::optional<long long> parseWholeInteger(const std::string& text) {
    std::string t = trimmed(text);
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    // errno is cleared first because strtoll sets it only on error, so ERANGE here means this call
    // overflowed.
    errno = 0;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE) return std::nullopt;
    return v;
}

std::optional<double> parseWholeDecimal(const std::string& text) {
    std::string t = trimmed(text);
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(t.c_str(), &end);
    // isfinite also refuses "inf" and "nan", which strtod accepts.
    if (*end != '\0' || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> parseDataEntry(NumberMode mode, const std::string& text) {
    if (mode == NumberMode::Distance) {
        auto v = parseWholeDecimal(text);
        if (!v) return std::nullopt;
        // Example: "2.5" gives 2500, and "-0.0015" gives -1 because trunc goes toward zero; the
        // range check comes before the cast, which would otherwise be undefined.
        double scaled = std::trunc(*v * 1000.0);
        if (scaled < INT_MIN || scaled > INT_MAX) return std::nullopt;
        return static_cast<int>(scaled);
    }
    auto v = parseWholeInteger(text);
    if (!v || *v < INT_MIN || *v > INT_MAX) return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<int> parseLodEntry(const std::string& text, int lodCount) {
    auto v = parseWholeInteger(text);
    // lodCount - 1 is widened first so it cannot overflow; with lodCount 3, "2" passes and "3" is
    // refused, while negatives down to INT_MIN pass.
    if (!v || *v > static_cast<long long>(lodCount) - 1 || *v < INT_MIN) return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<double> parseAngleEntry(const std::string& text) {
    auto v = parseWholeDecimal(text);
    if (!v || std::fabs(*v) > 1e6) return std::nullopt;
    return v;
}

std::string angleText(double angle) {
    return formatText("%4.1f", angle);
}

} // namespace ns
