// The reply object writer.
#include "server/http/json_writer.h"

#include "base/json_text.h"

namespace pinmark::server {

// Builds one JSON object straight into the caller's string. The value methods go through member,
// which writes the comma, key and colon, so a value must follow before the next member is started;
// close comes last.
std::string& JsonObjectWriter::member(std::string_view key) {
  if (!first_) out_.push_back(',');
  first_ = false;
  appendJsonString(out_, key);
  out_.push_back(':');
  return out_;
}

JsonObjectWriter& JsonObjectWriter::text(std::string_view key, std::string_view value) {
  appendJsonString(member(key), value);
  return *this;
}

JsonObjectWriter& JsonObjectWriter::integer(std::string_view key, int64_t value) {
  appendJsonInt(member(key), value);
  return *this;
}

JsonObjectWriter& JsonObjectWriter::boolean(std::string_view key, bool value) {
  member(key).append(value ? "true" : "false");
  return *this;
}

// The text is copied without quoting or escaping, so it must be one complete JSON value.
JsonObjectWriter& JsonObjectWriter::raw(std::string_view key, std::string_view json) {
  member(key).append(json);
  return *this;
}

}  // namespace pinmark::server
