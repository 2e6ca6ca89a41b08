// Reading editor scripts: one event per line (or per command-line argument) into ScriptEvents,
// with messages that name the line.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "editor/script.h"

namespace pinmark {

namespace {

using EventKind = ScriptEvent::Kind;

// Turns script text, or a list of arguments, into ScriptEvents, stopping at the first error. Both
// entry points number their items and pass each one to parseLine, which looks up the event's name
// and lets a LineReader consume the arguments from left to right. Whatever remains after the
// arguments is an error. The helpers pass string views into the caller's text, and text is copied
// only when it goes into an event or a message.
struct EventName {
  std::string_view name;
  EventKind kind;
};

constexpr EventName kEvents[] = {
    {"move", EventKind::Move},   {"down", EventKind::Down},           {"up", EventKind::Up},
    {"click", EventKind::Click}, {"drag", EventKind::Drag},           {"key", EventKind::Key},
    {"text", EventKind::Text},   {"clipboard", EventKind::Clipboard}, {"wheel", EventKind::Wheel},
    {"wait", EventKind::Wait},   {"shot", EventKind::Shot},
};

// Matched exactly, including case and the "+", so "escape" or "Ctrl + V" is refused.
constexpr std::string_view kKeyNames[] = {
    "Escape", "Enter",      "Backspace",   "Tab",        "Ctrl+V",   "Ctrl+A",
    "Ctrl+C", "Ctrl+X",     "Delete",      "Left",       "Right",    "Home",
    "End",    "Shift+Left", "Shift+Right", "Shift+Home", "Shift+End"};

// '\r' counts as blank so that lines ending in "\r\n" read the same as those ending in '\n'.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back()))
    s.remove_suffix(1);
  return s;
}

// The next blank-separated word of rest (removed from it), or empty at the end.
std::string_view nextWord(std::string_view& rest) {
  // Only leading blanks matter here: from " 10 20" the word is "10" and rest becomes " 20", which
  // the next call trims.
  rest = trimBlanks(rest);
  size_t end = 0;
  while (end < rest.size() && !isBlank(rest[end]))
    ++end;
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

// Reads one line's event; `where` is "line 3" or "event 3".
class LineReader {
 public:
  // Keeps views only, so the texts behind where and rest must outlive the reader.
  LineReader(std::string_view where, std::string_view rest) : where_(where), rest_(rest) {}

  Status fail(std::string_view message) const {
    return Status::fail(std::string(where_) + ": " + std::string(message));
  }

  // A whole number within [lo, hi].
  Result<int64_t> number(std::string_view what, int64_t lo, int64_t hi) {
    const std::string_view word = nextWord(rest_);
    if (word.empty()) return fail("missing " + std::string(what));
    int64_t v = 0;
    // from_chars takes a leading '-' but no '+', and stops at the first character that doesn't
    // fit. "12x" and "1.5" therefore parse in part and are caught below by end not reaching the
    // word's end.
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // Checked first because v is left at 0 on overflow and must not reach the range test.
    if (ec == std::errc::result_out_of_range) {
      return fail(std::string(what) + " " + std::string(word) + " is out of range");
    }
    if (ec != std::errc() || end != word.data() + word.size()) {
      return fail("'" + std::string(word) + "' is not a whole number");
    }
    if (v < lo || v > hi) {
      return fail(std::string(what) + " " + std::string(word) + " is out of range (" +
                  std::to_string(lo) + " to " + std::to_string(hi) + ")");
    }
    return v;
  }

  Result<int64_t> coordinate(std::string_view what) {
    return number(what, -kMaxScriptCoordinate, kMaxScriptCoordinate);
  }

  // A double-quoted string with \" and \\ escapes, valid UTF-8.
  Result<std::string> quoted() {
    rest_ = trimBlanks(rest_);
    if (rest_.empty() || rest_.front() != '"') return fail("expected a text in double quotes");
    std::string out;
    // Starts behind the opening quote and ends on the closing one. For "a\"b" the loop stops at i
    // = 5 with a"b in out, and six characters are removed from rest_.
    size_t i = 1;
    for (;; ++i) {
      if (i >= rest_.size()) return fail("the text has no closing quote");
      const char c = rest_[i];
      if (c == '"') break;
      if (c == '\\') {
        if (i + 1 >= rest_.size()) return fail("the text has no closing quote");
        // Stepping over the escaped character here keeps \" from ending the text.
        const char e = rest_[++i];
        if (e != '"' && e != '\\') {
          return fail(std::string("unknown escape '\\") + e + "' (only \\\" and \\\\)");
        }
        out.push_back(e);
        continue;
      }
      out.push_back(c);
    }
    rest_.remove_prefix(i + 1);
    // The scan above may go byte by byte because no byte of a multi-byte UTF-8 character equals a
    // quote or backslash; validity is checked on the unescaped result.
    for (size_t j = 0; j < out.size();) {
      size_t len = 1;
      if (decodeUtf8(out, j, len) < 0) return fail("the text is not valid UTF-8");
      j += len;
    }
    return out;
  }

  // A file name: a quoted text, or one word.
  Result<std::string> fileName() {
    // Without quotes the name ends at the first blank and backslashes are literal; a quoted name
    // may hold blanks but needs each backslash doubled.
    rest_ = trimBlanks(rest_);
    if (!rest_.empty() && rest_.front() == '"') return quoted();
    const std::string_view word = nextWord(rest_);
    if (word.empty()) return fail("missing file name");
    return std::string(word);
  }

  std::string_view word() { return nextWord(rest_); }

  // Rejects leftovers: "move 1 2 3" fails with "unexpected '3' after move".
  Status end(std::string_view event) {
    rest_ = trimBlanks(rest_);
    if (!rest_.empty()) {
      return fail("unexpected '" + std::string(rest_) + "' after " + std::string(event));
    }
    return Status::success();
  }

 private:
  std::string_view where_;
  std::string_view rest_;
};

// The event of one line, none for a blank or comment line.
Result<std::optional<ScriptEvent>> parseLine(std::string_view line, std::string_view where,
                                             int64_t number) {
  std::string_view rest = trimBlanks(line);
  // '#' starts a comment only at the front of a line; "down # now" fails in end() instead.
  if (rest.empty() || rest.front() == '#') return std::optional<ScriptEvent>();
  const std::string_view name = nextWord(rest);
  LineReader r(where, rest);

  const EventName* found = nullptr;
  for (const EventName& e : kEvents) {
    if (e.name == name) found = &e;
  }
  if (!found) return r.fail("unknown event '" + std::string(name) + "'");

  ScriptEvent ev;
  ev.kind = found->kind;
  ev.line = number;
  switch (ev.kind) {
    case EventKind::Move:
    case EventKind::Click: {
      Result<int64_t> x = r.coordinate("X");
      if (!x.ok()) return x.status();
      Result<int64_t> y = r.coordinate("Y");
      if (!y.ok()) return y.status();
      ev.a = *x, ev.b = *y;
      break;
    }
    case EventKind::Drag: {
      // Lists the fields in argument order, so "drag 1 2 3 4" gives a = 1, b = 2, c = 3, d = 4.
      int64_t* const parts[] = {&ev.a, &ev.b, &ev.c, &ev.d};
      const char* const names[] = {"X1", "Y1", "X2", "Y2"};
      for (int i = 0; i < 4; ++i) {
        Result<int64_t> v = r.coordinate(names[i]);
        if (!v.ok()) return v.status();
        *parts[i] = *v;
      }
      break;
    }
    case EventKind::Down:
    case EventKind::Up:
      break;
    case EventKind::Key: {
      // A missing name comes back empty, matches no key and is reported as unknown key ''.
      const std::string_view key = r.word();
      bool known = false;
      for (std::string_view k : kKeyNames)
        known |= k == key;
      if (!known) {
        return r.fail(
            "unknown key '" + std::string(key) +
            "' (Escape, Enter, Backspace, Delete, Tab, Left, Right, Home, End, Shift+ one of "
            "those four, Ctrl+A, Ctrl+C, Ctrl+X or Ctrl+V)");
      }
      ev.text = key;
      break;
    }
    case EventKind::Text:
    case EventKind::Clipboard: {
      Result<std::string> t = r.quoted();
      if (!t.ok()) return t.status();
      ev.text = std::move(*t);
      break;
    }
    case EventKind::Wheel: {
      // With the full int64_t range as limits, only a number too long for the type is refused.
      Result<int64_t> n = r.number("wheel turn", INT64_MIN, INT64_MAX);
      if (!n.ok()) return n.status();
      ev.a = *n;
      break;
    }
    case EventKind::Wait: {
      Result<int64_t> ms = r.number("wait", 0, kMaxScriptWaitMs);
      if (!ms.ok()) return ms.status();
      ev.a = *ms;
      break;
    }
    case EventKind::Shot: {
      Result<std::string> f = r.fileName();
      if (!f.ok()) return f.status();
      ev.text = std::move(*f);
      break;
    }
  }
  // One check serves every kind, including down and up, which read no arguments.
  if (Status s = r.end(name); !s.ok()) return s;
  return std::optional<ScriptEvent>(std::move(ev));
}

}  // namespace

// Uses the same wording as the prefixes the parse functions put before their errors.
std::string ScriptEvent::place() const {
  return (fromArguments ? "event " : "line ") + std::to_string(line);
}

Result<std::vector<ScriptEvent>> parseScript(std::string_view text) {
  std::vector<ScriptEvent> events;
  int64_t number = 0;
  // Blank and comment lines are counted too, so numbers match the text. A final '\n' leaves
  // nothing behind it and adds no line.
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    // Without a further '\n', end is npos: substr takes all that is left and the next line empties
    // text, which ends the loop.
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    Result<std::optional<ScriptEvent>> ev =
        parseLine(line, "line " + std::to_string(number), number);
    if (!ev.ok()) return ev.status();
    // The Result holds an optional, which is empty for a blank or comment line; such lines add no
    // event.
    if (*ev) events.push_back(std::move(**ev));
  }
  return events;
}

Result<std::vector<ScriptEvent>> parseScriptEvents(std::span<const std::string> items) {
  std::vector<ScriptEvent> events;
  int64_t number = 0;
  for (const std::string& item : items) {
    ++number;
    // '\n' isn't a blank to the word reader, so an argument holding several lines is refused
    // before parsing.
    if (item.find('\n') != std::string::npos) {
      return Status::fail("event " + std::to_string(number) + ": one event per argument");
    }
    Result<std::optional<ScriptEvent>> ev =
        parseLine(item, "event " + std::to_string(number), number);
    if (!ev.ok()) return ev.status();
    if (*ev) {
      (*ev)->fromArguments = true;
      events.push_back(std::move(**ev));
    }
  }
  return events;
}

}  // namespace pinmark
