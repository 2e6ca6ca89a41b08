// Reading JSON objects into records through a member table. Each entry names a member and
// says where its value goes: a scalar field of the record (int64_t, double, bool, text) or a
// reader function for anything else (nested records, dictionaries, raw values). Members are
// matched to entries by exact name, else without regard to letter case; unknown members are
// ignored and applied in document order, so a later duplicate wins.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "base/json_reader.h"
#include "base/result.h"

namespace pinmark {

template <class Record>
struct JsonMember {
  // Reads value (null included) into the record; field names the member in error texts.
  using Reader = Status (*)(const JsonValue& value, Record& into, std::string_view field);
  using Target = std::variant<int64_t Record::*, double Record::*, bool Record::*,
                              std::string Record::*, Reader>;

  std::string_view name;
  Target target;
};

// What a member of the wrong type does to the rest of the read.
enum class JsonMemberErrors {
  Stop,      // the read ends there and returns the failure
  Continue,  // the other members are still read; the first failure is returned
  Ignore,    // the field keeps its value, the other members are still read; never fails
};

// The error of a value that does not fit a field:
// "json: cannot unmarshal <what> into field <field> of type <type>", where <what> names the
// JSON value ("string", "array", "number", ...; for a number where an int64 or float64 is
// wanted, the number itself, shortened beyond 32 characters) and an empty field reads "value".
Status jsonTypeError(const JsonValue& value, std::string_view field, std::string_view type);

// "<path>.<name>", or name alone for an empty path.
std::string jsonFieldPath(std::string_view path, std::string_view name);

// Reads a scalar into a field: an int64_t takes only a JSON integer within its range, a double
// any number, a bool true or false, a text a string. Null leaves the field as it was.
template <class T>
Status readJsonScalar(const JsonValue& value, T& into, std::string_view field) {
  if (value.isNull()) return Status::success();
  if constexpr (std::is_same_v<T, int64_t>) {
    const std::optional<int64_t> n = jsonInteger(value);
    if (!n) return jsonTypeError(value, field, "int64");
    into = *n;
  } else if constexpr (std::is_same_v<T, double>) {
    const std::optional<double> d = jsonReal(value);
    if (!d) return jsonTypeError(value, field, "float64");
    into = *d;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!value.isBool()) return jsonTypeError(value, field, "bool");
    into = value.boolean;
  } else {
    static_assert(std::is_same_v<T, std::string>);
    if (!value.isString()) return jsonTypeError(value, field, "string");
    into = value.text;
  }
  return Status::success();
}

// Reads value into a record of the named type through its member table. Null leaves the record
// as it was; anything but an object fails with jsonTypeError(value, path, type), or is passed
// over when errors is Ignore. path prefixes the member names in error texts.
template <class Record>
Status readJsonObject(const JsonValue& value, std::span<const JsonMember<Record>> table,
                      Record& into, std::string_view path, std::string_view type,
                      JsonMemberErrors errors) {
  if (value.isNull()) return Status::success();
  if (!value.isObject()) {
    return errors == JsonMemberErrors::Ignore ? Status::success()
                                              : jsonTypeError(value, path, type);
  }
  Status first;
  for (const auto& item : value.members) {
    // Named copies of the pair's parts: lambdas below may not capture structured bindings.
    const auto& name = item.first;
    const auto& member = item.second;
    const JsonMember<Record>* entry =
        findMemberEntry(table, name, [](const JsonMember<Record>& m) { return m.name; });
    if (entry == nullptr) continue;
    const std::string field = jsonFieldPath(path, entry->name);
    Status s = std::visit(
        [&](auto target) -> Status {
          if constexpr (std::is_same_v<decltype(target), typename JsonMember<Record>::Reader>) {
            return target(member, into, field);
          } else {
            return readJsonScalar(member, into.*target, field);
          }
        },
        entry->target);
    if (s.ok() || errors == JsonMemberErrors::Ignore) continue;
    if (errors == JsonMemberErrors::Stop) return s;
    if (first.ok()) first = std::move(s);
  }
  return first;
}

}  // namespace pinmark
