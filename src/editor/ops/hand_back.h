// How a background task returns its result to the editor: it captures a HandBack when it starts
// (never the editor itself) and, once its work is done, hands over a closure that the editor's
// thread runs with the editor, in order with every other result. The closure checks that what it
// writes to is still the one the task started for.
#pragma once

#include <memory>
#include <utility>

#include "base/result_queue.h"
#include "editor/editor.h"

namespace pinmark {

class HandBack {
 public:
  explicit HandBack(Editor& ed) : queue_(ed.results), ed_(&ed) {}

  // Any thread: queues write(editor) for the editor's thread. The closure must be copyable.
  template <class Write>
  void operator()(Write write) const {
    queue_->push([ed = ed_, write = std::move(write)]() mutable { write(*ed); });
  }

 private:
  std::shared_ptr<ResultQueue> queue_;
  Editor* ed_;  // used only by the closures, which run on the editor's thread
};

}  // namespace pinmark
