// The one error text of a JSON value that does not fit its field, and field paths.
#include "base/json_members.h"

namespace pinmark {

namespace {

// Number texts come from files and the network and can be long.
constexpr size_t kMaxShownNumber = 32;

std::string_view kindName(const JsonValue& v) {
  switch (v.kind) {
    case JsonValue::Kind::Null:
      return "null";
    case JsonValue::Kind::Bool:
      return "bool";
    case JsonValue::Kind::Number:
      return "number";
    case JsonValue::Kind::String:
      return "string";
    case JsonValue::Kind::Array:
      return "array";
    case JsonValue::Kind::Object:
      return "object";
  }
  return "value";
}

}  // namespace

Status jsonTypeError(const JsonValue& value, std::string_view field, std::string_view type) {
  std::string msg = "json: cannot unmarshal ";
  msg += kindName(value);
  // A number where a number is wanted failed on its form or range: show which one.
  if (value.isNumber() && (type == "int64" || type == "float64")) {
    msg += ' ';
    if (value.text.size() <= kMaxShownNumber) {
      msg += value.text;
    } else {
      msg.append(value.text, 0, kMaxShownNumber);
      msg += "...";
    }
  }
  msg += " into ";
  if (field.empty()) {
    msg += "value";
  } else {
    msg += "field ";
    msg += field;
  }
  msg += " of type ";
  msg += type;
  return Status::fail(std::move(msg));
}

std::string jsonFieldPath(std::string_view path, std::string_view name) {
  std::string out(path);
  if (!out.empty()) out.push_back('.');
  out.append(name);
  return out;
}

}  // namespace pinmark
