// Error values: operations that can fail return a Status or a Result<T> instead of throwing.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace pinmark {

// Success, or a short English sentence saying what went wrong.
class [[nodiscard]] Status {
 public:
  Status() = default;
  static Status success() { return Status(); }
  static Status fail(std::string message) {
    Status s;
    s.error_ = std::move(message);
    return s;
  }

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  // The error text; empty for success.
  const std::string& error() const {
    static const std::string kNone;
    return error_ ? *error_ : kNone;
  }

 private:
  std::optional<std::string> error_;
};

// A value, or an error. The error is a text unless a caller needs more, as the server's store
// does with the kind of failure (E must then differ from T).
template <class T, class E = std::string>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit on purpose
  Result(Status failure)                                             // NOLINT
      requires std::is_same_v<E, std::string> : v_(std::in_place_index<1>, failure.error()) {
    assert(!failure.ok());
  }
  Result(E failure)  // NOLINT
      requires(!std::is_same_v<E, std::string>)
      : v_(std::in_place_index<1>, std::move(failure)) {}
  static Result fail(std::string message) requires std::is_same_v<E, std::string> {
    return Result(Status::fail(std::move(message)));
  }

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    assert(ok());
    return std::get<0>(v_);
  }
  const T& value() const& {
    assert(ok());
    return std::get<0>(v_);
  }
  T&& value() && {
    assert(ok());
    return std::get<0>(std::move(v_));
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  // The error; a default one (an empty text) for success.
  const E& error() const {
    static const E kNone{};
    return ok() ? kNone : std::get<1>(v_);
  }
  Status status() const requires std::is_same_v<E, std::string> {
    return ok() ? Status::success() : Status::fail(std::get<1>(v_));
  }

 private:
  std::variant<T, E> v_;
};

}  // namespace pinmark
