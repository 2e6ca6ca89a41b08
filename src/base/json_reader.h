// A strict JSON reader (RFC 8259) producing a small document tree that keeps members in their
// order, duplicates included, and numbers as their source text, so that callers can apply
// their own member matching and integer rules. Nesting depth is bounded, so no input can
// exhaust the stack.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "base/text.h"

namespace pinmark {

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };

  Kind kind = Kind::Null;
  bool boolean = false;
  std::string text;  // String: the decoded UTF-8 text. Number: the number's source text.
  std::vector<JsonValue> items;                            // Array
  std::vector<std::pair<std::string, JsonValue>> members;  // Object, in document order

  // Defined below the class: clang with libstdc++ rejects the implicit one, which needs the
  // member pair type complete while the class is not yet.
  JsonValue();

  bool isNull() const { return kind == Kind::Null; }
  bool isBool() const { return kind == Kind::Bool; }
  bool isNumber() const { return kind == Kind::Number; }
  bool isString() const { return kind == Kind::String; }
  bool isArray() const { return kind == Kind::Array; }
  bool isObject() const { return kind == Kind::Object; }
};

inline JsonValue::JsonValue() = default;

inline constexpr size_t kJsonMaxDepth = 1000;

// Parses exactly one JSON value with optional surrounding white space; anything else after it
// is an error. Invalid UTF-8 inside strings becomes U+FFFD. Errors are short texts such as
// "unexpected end of JSON input" or "invalid character 'x' looking for beginning of value".
Result<JsonValue> parseJson(std::string_view text);

// An upper bound of the number of values in a JSON text, counted without building anything:
// every value but the first follows a comma or an opening bracket (string contents skipped).
// A document tree costs far more memory than its text, so callers refuse texts with more
// values than any real document of theirs holds before parsing them.
uint64_t jsonValueCountBound(std::string_view text);

// The entry of a record's member table that an object member named `name` fills: the entry
// whose key (given by keyOf) equals the name exactly, else one equal to it without regard to
// letter case, else none.
template <class Table, class KeyOf>
auto findMemberEntry(const Table& table, std::string_view name, KeyOf keyOf)
    -> decltype(&*std::begin(table)) {
  for (const auto& entry : table) {
    if (std::string_view(keyOf(entry)) == name) return &entry;
  }
  for (const auto& entry : table) {
    if (equalFoldKey(keyOf(entry), name)) return &entry;
  }
  return nullptr;
}

// A Number whose source text is an integer (no fraction, no exponent) within int64_t.
std::optional<int64_t> jsonInteger(const JsonValue& v);

// A Number as a double (the nearest double; a value beyond the double range fails).
std::optional<double> jsonReal(const JsonValue& v);

}  // namespace pinmark
