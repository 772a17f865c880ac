#pragma once
// The program's texts (UTF-8 std::string) as the widgets take them.
#include <QString>

#include <string>

namespace ns {

inline QString q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace ns
