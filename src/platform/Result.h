#pragma once
// What an operation that can fail gives back: its value, or the failure, which the operation has already
// reported through the Ui. A value of 0 is a value like any other, never a failure.
#include <optional>
#include <utility>

namespace ns {

// The failure of any Result: `return Failure{};`.
struct Failure {};

template <class T> class Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only when ok().
    const T& value() const { return *value_; }
    const T& operator*() const { return *value_; }
    T valueOr(T otherwise) const { return value_.value_or(std::move(otherwise)); }

  private:
    std::optional<T> value_;
};

} // namespace ns
