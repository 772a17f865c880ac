#pragma once
// printf-style texts: the program's messages keep their %d formats as written.
#include <cstdio>
#include <string>

namespace ns {

template <typename... A> std::string formatText(const char* fmt, A... args) {
    int n = std::snprintf(nullptr, 0, fmt, args...);
    std::string out(n > 0 ? std::size_t(n) : 0, '\0');
    if (n > 0) std::snprintf(out.data(), out.size() + 1, fmt, args...);
    return out;
}

} // namespace ns
