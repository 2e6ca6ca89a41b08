// Results of storage operations: a value, or a failure whose kind the handlers map to a reply
// (not found, a unique value already taken, or the store itself failing).
#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace pinmark::server {

enum class StoreError {
  NotFound,   // no such row (or not visible to the caller)
  Duplicate,  // a unique value is taken; detail names it ("username", "email", "share_code", ...)
  Failed,     // the database failed; detail is for the log only
};

struct StoreFailure {
  StoreError kind = StoreError::Failed;
  std::string detail;
};

inline StoreFailure NotFoundFailure() {
  return {StoreError::NotFound, {}};
}
inline StoreFailure DuplicateFailure(std::string what) {
  return {StoreError::Duplicate, std::move(what)};
}
inline StoreFailure StoreFailed(std::string detail) {
  return {StoreError::Failed, std::move(detail)};
}

template <class T>
class [[nodiscard]] Stored {
 public:
  Stored(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit on purpose
  Stored(StoreFailure f) : v_(std::in_place_index<1>, std::move(f)) {}  // NOLINT

  bool ok() const { return v_.index() == 0; }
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

  const StoreFailure& failure() const {
    assert(!ok());
    return std::get<1>(v_);
  }
  StoreError kind() const { return failure().kind; }
  bool is(StoreError k) const { return !ok() && failure().kind == k; }

 private:
  std::variant<T, StoreFailure> v_;
};

// Success without a value.
struct StoreDone {};
using StoreStatus = Stored<StoreDone>;

inline StoreStatus StoreOk() {
  return StoreDone{};
}

}  // namespace pinmark::server
