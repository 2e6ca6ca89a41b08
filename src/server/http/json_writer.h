// Writing JSON replies: an object writer over the project's JSON text formatter, members in
// the order they are added.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pinmark::server {

class JsonObjectWriter {
 public:
  explicit JsonObjectWriter(std::string& out) : out_(out) { out_.push_back('{'); }
  JsonObjectWriter(const JsonObjectWriter&) = delete;
  JsonObjectWriter& operator=(const JsonObjectWriter&) = delete;

  JsonObjectWriter& text(std::string_view key, std::string_view value);
  JsonObjectWriter& integer(std::string_view key, int64_t value);
  JsonObjectWriter& boolean(std::string_view key, bool value);
  // A value that is already JSON text.
  JsonObjectWriter& raw(std::string_view key, std::string_view json);
  // Starts a member whose value the caller appends to the output next.
  std::string& member(std::string_view key);
  void close() { out_.push_back('}'); }

 private:
  std::string& out_;
  bool first_ = true;
};

}  // namespace pinmark::server
