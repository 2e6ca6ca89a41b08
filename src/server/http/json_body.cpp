// Parsing request bodies and reading their members.
#include "server/http/json_body.h"

namespace pinmark::server {

// Turns a request body into a JSON object and hands out its members by type. The checks run from
// cheap to costly: emptiness, a bound on the number of values taken from the raw text, then the
// real parse and the demand for an object at the root. The typed readers look members up through
// find, so a repeated name resolves the same way in both.
Result<JsonBody> JsonBody::parse(std::string_view body) {
  if (body.empty()) return Result<JsonBody>::fail("The request needs a JSON body.");
  if (jsonValueCountBound(body) > kMaxBodyValues) {
    return Result<JsonBody>::fail("The request body holds too many values.");
  }
  Result<JsonValue> parsed = parseJson(body);
  if (!parsed.ok()) return Result<JsonBody>::fail("The request body is not valid JSON.");
  if (!parsed->isObject()) return Result<JsonBody>::fail("The request body must be a JSON object.");
  JsonBody b;
  b.root_ = std::move(*parsed);
  return b;
}

const JsonValue* JsonBody::find(std::string_view name) const {
  const JsonValue* found = nullptr;
  // Runs on after a match, so {"a":1,"a":2} yields the 2.
  for (const auto& [key, value] : root_.members) {
    if (key == name) found = &value;
  }
  return found;
}

// Callers must tell three outcomes apart: a failure, success without a value, and success with
// one.
Result<std::optional<std::string>> JsonBody::text(std::string_view name) const {
  const JsonValue* v = find(name);
  if (v == nullptr || v->isNull()) return std::optional<std::string>();
  if (!v->isString()) {
    return Result<std::optional<std::string>>::fail("\"" + std::string(name) +
                                                    "\" must be a text.");
  }
  return std::optional<std::string>(v->text);
}

Result<std::optional<bool>> JsonBody::boolean(std::string_view name) const {
  const JsonValue* v = find(name);
  if (v == nullptr || v->isNull()) return std::optional<bool>();
  if (!v->isBool()) {
    return Result<std::optional<bool>>::fail("\"" + std::string(name) +
                                             "\" must be true or false.");
  }
  return std::optional<bool>(v->boolean);
}

}  // namespace pinmark::server
