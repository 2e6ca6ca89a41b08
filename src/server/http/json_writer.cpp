// The reply object writer.
#include "server/http/json_writer.h"

#include "base/json_text.h"

namespace pinmark::server {

// Appends members straight to the caller's string. Member writes the comma (except before the
// first), the quoted key and the colon, then returns the string so the typed methods can add the
// value.
std::string& JsonObjectWriter::Member(std::string_view key) {
  if (!first_) out_.push_back(',');
  first_ = false;
  AppendJsonString(out_, key);
  out_.push_back(':');
  return out_;
}

JsonObjectWriter& JsonObjectWriter::Text(std::string_view key, std::string_view value) {
  AppendJsonString(Member(key), value);
  return *this;
}

JsonObjectWriter& JsonObjectWriter::Int(std::string_view key, int64_t value) {
  AppendJsonInt(Member(key), value);
  return *this;
}

JsonObjectWriter& JsonObjectWriter::Bool(std::string_view key, bool value) {
  Member(key).append(value ? "true" : "false");
  return *this;
}

JsonObjectWriter& JsonObjectWriter::Raw(std::string_view key, std::string_view json) {
  // Goes in unquoted and unchecked, so it must be one complete JSON value.
  Member(key).append(json);
  return *this;
}

}  // namespace pinmark::server
