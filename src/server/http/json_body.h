// Request bodies: one JSON object read with the project's JSON reader, and its members taken
// by type, each failure worded for the user ("\"name\" must be a text.").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json_reader.h"
#include "base/result.h"

namespace pinmark::server {

// Bodies with more values than this are refused before a tree is built.
inline constexpr uint64_t kMaxBodyValues = 2000;

class JsonBody {
 public:
  // Parses the body; it must be a JSON object.
  static Result<JsonBody> parse(std::string_view body);

  // The member of that exact name (the last one when repeated), or null.
  const JsonValue* find(std::string_view name) const;

  // Absent or null members give nothing; members of another type fail.
  Result<std::optional<std::string>> text(std::string_view name) const;
  Result<std::optional<bool>> boolean(std::string_view name) const;

 private:
  JsonValue root_;
};

}  // namespace pinmark::server
