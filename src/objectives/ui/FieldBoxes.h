#pragma once
// Reading the item dialogs' edit boxes: text that is not wholly a number in range leaves the field as
// it was, and no non-finite coordinate reaches the objective files.
#include "platform/NumberText.h"

#include <QLineEdit>

#include <cmath>
#include <limits>

namespace ns {

template <class T>
void readWholeBox(const QLineEdit* box, T& value, long long low = std::numeric_limits<T>::min(),
                  long long high = std::numeric_limits<T>::max()) {
    auto v = parseWholeInteger(box->text().toStdString());
    if (v && *v >= low && *v <= high) value = T(*v);
}

inline void readDecimalBox(const QLineEdit* box, float& value) {
    auto v = parseWholeDecimal(box->text().toStdString());
    if (v && std::abs(*v) <= double(std::numeric_limits<float>::max())) value = float(*v);
}

} // namespace ns
