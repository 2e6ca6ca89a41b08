// Natural ordering of preset names and the choice of free names.
#include "editor/preset_names.h"

#include <cstddef>

namespace pinmark {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The digit run starting at i, without its leading zeros.
std::string_view digitRun(std::string_view s, size_t& i) {
  const size_t start = i;
  while (i < s.size() && isDigit(s[i]))
    ++i;
  std::string_view run = s.substr(start, i - start);
  while (run.size() > 1 && run.front() == '0')
    run.remove_prefix(1);
  return run;
}

// Numbers of any length compare without overflow: the longer run (without zeros in front) is
// the larger.
int compareNumbers(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

}  // namespace

bool presetNameLess(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      const int c = compareNumbers(digitRun(a, i), digitRun(b, j));
      if (c != 0) return c < 0;
      continue;
    }
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    ++i;
    ++j;
  }
  if (i < a.size() || j < b.size()) return j < b.size() && i >= a.size();
  return a < b;  // same by value ("Custom 2", "Custom 02"): keep an order all the same
}

bool presetNameTaken(const AppState& st, std::string_view name) {
  const std::string key(name);
  return st.presets.contains(key) || st.customPresets.contains(key);
}

std::string nextCustomPresetName(const AppState& st) {
  // Among count + 1 numbers one is free, so this ends within the list's length.
  for (size_t n = 1;; ++n) {
    std::string name = "Custom " + std::to_string(n);
    if (!presetNameTaken(st, name)) return name;
  }
}

std::string freePresetName(const AppState& st, std::string_view base) {
  const std::string stem = base.empty() ? std::string("Imported Crosshair") : std::string(base);
  if (!presetNameTaken(st, stem)) return stem;
  for (size_t n = 2;; ++n) {
    std::string name = stem + " (" + std::to_string(n) + ")";
    if (!presetNameTaken(st, name)) return name;
  }
}

}  // namespace pinmark
