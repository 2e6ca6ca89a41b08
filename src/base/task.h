// A unit of work for a task runner: any callable taking nothing, or taking the StopToken that
// tells it to finish early (its timer was cancelled or the runner is shutting down).
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#include "base/stop_signal.h"

namespace pinmark {

namespace detail {
// Callables that can be null: function pointers and std::function.
template <typename T>
inline constexpr bool kNullableCallable = std::is_pointer_v<T>;
template <typename Signature>
inline constexpr bool kNullableCallable<std::function<Signature>> = true;
}  // namespace detail

class Task {
 public:
  Task() = default;

  // Implicit, so runners take lambdas directly: post([] { ... }) or
  // post([](const StopToken& stop) { while (stop.waitFor(1s)) ... }). A null std::function or
  // function pointer gives an empty task.
  template <typename F>
  requires(!std::same_as<std::remove_cvref_t<F>, Task> &&
           (std::invocable<std::decay_t<F>&, const StopToken&> || std::invocable<std::decay_t<F>&>))
      Task(F&& f) {  // NOLINT(google-explicit-constructor)
    if constexpr (detail::kNullableCallable<std::remove_cvref_t<F>>) {
      if (!f) return;
    }
    if constexpr (std::invocable<std::decay_t<F>&, const StopToken&>) {
      fn_ = std::forward<F>(f);
    } else {
      fn_ = [g = std::forward<F>(f)](const StopToken&) mutable { g(); };
    }
  }

  [[nodiscard]] bool empty() const { return !fn_; }

  // Runs the work; an empty task does nothing.
  void operator()(const StopToken& stop) const {
    if (fn_) fn_(stop);
  }

 private:
  std::function<void(const StopToken&)> fn_;
};

}  // namespace pinmark
