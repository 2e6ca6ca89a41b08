// Editing the focused single-line or wrapped text field in grapheme clusters: the caret and
// selection kept in InputState, typing and pasting under a limit counted in clusters, deleting
// and moving by whole clusters. Pure functions on the field's text; drawing is elsewhere.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ui/input_state.h"

namespace pinmark {

// Makes the caret belong to the focused field: a field that has just gained the keyboard, or
// whose text was set by other code than these functions (a dialog filling it in), gets the caret
// at the end of text with nothing selected; otherwise caret and anchor stay where they are.
void syncCaret(InputState& in, std::string_view text);

// The selected bytes [first, second) of the focused field (empty when nothing is selected).
struct ByteRange {
  size_t begin = 0, end = 0;
  bool empty() const { return begin == end; }
};
ByteRange selectedRange(const InputState& in);

// Replaces the selection (or inserts at the caret) with the longest prefix of whole clusters of
// add that keeps text within maxClusters clusters; the caret ends after what was inserted.
// Returns false when nothing of add fitted (the selection is then left in place).
bool insertAtCaret(InputState& in, std::string& text, std::string_view add, size_t maxClusters);

// Backspace and Delete: the selection, or else the cluster before (after) the caret.
void deleteBackward(InputState& in, std::string& text);
void deleteForward(InputState& in, std::string& text);

// Caret moves in logical order; with extend (Shift held) the anchor stays and the selection
// grows, otherwise a selection collapses to its start (left) or end (right) first.
enum class CaretMove { Left, Right, Home, End };
void moveCaret(InputState& in, std::string_view text, CaretMove move, bool extend);

void selectAll(InputState& in, std::string_view text);

// Puts the caret at offset (a press on the text); with extend the anchor stays (a drag).
void placeCaret(InputState& in, size_t offset, bool extend);

}  // namespace pinmark
