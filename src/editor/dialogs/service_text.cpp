// Bounding and cleaning service texts before they are measured and drawn.
#include "editor/dialogs/service_text.h"

#include "base/text.h"

namespace pinmark {

// Both functions limit a text by bytes without splitting a UTF-8 character: one keeps the start,
// the other the end.
std::string boundedServiceText(std::string_view text, size_t maxBytes) {
  const bool cut = text.size() > maxBytes;
  if (cut) {
    size_t end = maxBytes;
    while (end > 0 && isUtf8ContinuationByte(text[end]))
      --end;
    text = text.substr(0, end);
  }
  std::string out(text);
  for (char& c : out) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) c = ' ';
  }
  // Added on top of the limit: up to maxBytes + 3 bytes.
  if (cut) out += "...";
  return out;
}

std::string_view boundedTail(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t start = text.size() - maxBytes;
  while (start < text.size() && isUtf8ContinuationByte(text[start]))
    ++start;
  return text.substr(start);
}

}  // namespace pinmark
