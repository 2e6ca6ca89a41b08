// Caret, selection, typing and deleting in grapheme clusters.
#include "ui/text_edit.h"

#include <algorithm>
#include <cstdint>

#include "base/grapheme.h"

namespace pinmark {

namespace {

// A limit of n characters holds at most this many bytes per character (a long emoji sequence
// is about 30), so that marks and joiners, which add no character, cannot grow a field forever.
constexpr size_t kMaxBytesPerCluster = 32;

// offset clamped into text and moved back to the start of the cluster it falls in.
size_t onBoundary(std::string_view text, size_t offset) {
  if (offset >= text.size()) return text.size();
  return isGraphemeBoundary(text, offset) ? offset : previousGraphemeBoundary(text, offset);
}

// FNV-1a: tells whether the text under the caret is still the one the caret was set for.
uint64_t textKey(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

void collapseTo(InputState& in, size_t offset) {
  in.caret = in.selectionAnchor = offset;
}

// The text was edited here: the caret belongs to its new state.
void edited(InputState& in, std::string_view text) {
  in.caretTextKey = textKey(text);
}

// Removes the selection; true when there was one.
bool eraseSelection(InputState& in, std::string& text) {
  const ByteRange r = selectedRange(in);
  if (r.empty()) return false;
  text.erase(r.begin, r.end - r.begin);
  collapseTo(in, r.begin);
  edited(in, text);
  return true;
}

}  // namespace

void syncCaret(InputState& in, std::string_view text) {
  const uint64_t key = textKey(text);
  if (in.caretField != in.focusedId || in.caretTextKey != key) {
    in.caretField = in.focusedId;
    in.caretTextKey = key;
    collapseTo(in, text.size());
    in.textScrollX = 0;
    return;
  }
  in.caret = onBoundary(text, in.caret);
  in.selectionAnchor = onBoundary(text, in.selectionAnchor);
}

ByteRange selectedRange(const InputState& in) {
  return ByteRange{std::min(in.caret, in.selectionAnchor), std::max(in.caret, in.selectionAnchor)};
}

bool insertAtCaret(InputState& in, std::string& text, std::string_view add, size_t maxClusters) {
  syncCaret(in, text);
  const ByteRange r = selectedRange(in);
  const size_t kept = countGraphemes(std::string_view(text).substr(0, r.begin)) +
                      countGraphemes(std::string_view(text).substr(r.end));
  if (kept > maxClusters) return false;
  // At most two clusters can merge where add meets the kept text, so no more than room + 2 of
  // add's clusters can fit; the few candidates beyond that are tried longest first.
  size_t take = graphemePrefixBytes(add, maxClusters - kept + 2);
  std::string candidate;
  candidate.reserve(text.size() + take);
  candidate.append(text, 0, r.begin).append(add.substr(0, take)).append(text, r.end);
  // Marks and joiners add no cluster; the bytes are bounded all the same.
  const size_t maxBytes = maxClusters * kMaxBytesPerCluster;
  while (take > 0 && (countGraphemes(candidate) > maxClusters || candidate.size() > maxBytes)) {
    const size_t shorter = previousGraphemeBoundary(add, take);
    candidate.erase(r.begin + shorter, take - shorter);
    take = shorter;
  }
  if (take == 0) return false;
  text.swap(candidate);
  // What was typed may join the cluster after it (a mark before a mark): the caret goes after
  // the whole cluster.
  size_t caret = r.begin + take;
  if (!isGraphemeBoundary(text, caret))
    caret = nextGraphemeBoundary(text, previousGraphemeBoundary(text, caret));
  collapseTo(in, caret);
  edited(in, text);
  return true;
}

void deleteBackward(InputState& in, std::string& text) {
  syncCaret(in, text);
  if (eraseSelection(in, text) || in.caret == 0) return;
  const size_t from = previousGraphemeBoundary(text, in.caret);
  text.erase(from, in.caret - from);
  collapseTo(in, from);
  edited(in, text);
}

void deleteForward(InputState& in, std::string& text) {
  syncCaret(in, text);
  if (eraseSelection(in, text) || in.caret >= text.size()) return;
  const size_t to = nextGraphemeBoundary(text, in.caret);
  text.erase(in.caret, to - in.caret);
  edited(in, text);
}

void moveCaret(InputState& in, std::string_view text, CaretMove move, bool extend) {
  syncCaret(in, text);
  const ByteRange r = selectedRange(in);
  size_t to = in.caret;
  switch (move) {
    case CaretMove::Left:
      if (!extend && !r.empty()) {
        to = r.begin;
      } else if (to > 0) {
        to = previousGraphemeBoundary(text, to);
      }
      break;
    case CaretMove::Right:
      if (!extend && !r.empty()) {
        to = r.end;
      } else if (to < text.size()) {
        to = nextGraphemeBoundary(text, to);
      }
      break;
    case CaretMove::Home:
      to = 0;
      break;
    case CaretMove::End:
      to = text.size();
      break;
  }
  placeCaret(in, to, extend);
}

void selectAll(InputState& in, std::string_view text) {
  syncCaret(in, text);
  in.selectionAnchor = 0;
  in.caret = text.size();
}

void placeCaret(InputState& in, size_t offset, bool extend) {
  in.caret = offset;
  if (!extend) in.selectionAnchor = offset;
}

}  // namespace pinmark
