#pragma once
// printf-style message texts of the texture and palette commands.
#include <cstdio>
#include <string>

namespace ns::texture_text {

template <typename... A> std::string format(const char* fmt, A... args) {
    int n = std::snprintf(nullptr, 0, fmt, args...);
    std::string out(n > 0 ? std::size_t(n) : 0, '\0');
    if (n > 0) std::snprintf(out.data(), out.size() + 1, fmt, args...);
    return out;
}

} // namespace ns::texture_text
