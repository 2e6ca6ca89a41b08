// Failures of storage operations, which return Result<T, StoreFailure>: a kind the handlers
// map to a reply (not found, a unique value already taken, or the store itself failing).
#pragma once

#include <string>
#include <utility>

#include "base/result.h"

namespace pinmark::server {

enum class StoreError {
  NotFound,   // no such row (or not visible to the caller)
  Duplicate,  // a unique value is taken; detail names it ("username", "email", "share_code", ...)
  LimitReached,  // the owner already has as many rows as allowed (crosshairs per account)
  Failed,        // the database failed; detail is for the log only
};

struct StoreFailure {
  StoreError kind = StoreError::Failed;
  std::string detail;
};

inline StoreFailure notFoundFailure() {
  return {StoreError::NotFound, {}};
}
inline StoreFailure duplicateFailure(std::string what) {
  return {StoreError::Duplicate, std::move(what)};
}
inline StoreFailure storeFailed(std::string detail) {
  return {StoreError::Failed, std::move(detail)};
}

// Whether r failed with the given kind.
template <class T>
bool isFailure(const Result<T, StoreFailure>& r, StoreError kind) {
  return !r.ok() && r.error().kind == kind;
}

// Success without a value.
struct StoreDone {};
using StoreStatus = Result<StoreDone, StoreFailure>;

inline StoreStatus storeOk() {
  return StoreDone{};
}

}  // namespace pinmark::server
