// Whole-file reading and writing for tests: bytes exactly as stored, no line-ending changes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "test_path.h"

namespace pinmark::testing_support {

// The file's bytes; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline std::string readFile(const FilePath& p) {
  return readFile(fsPath(p));
}

// The same as unsigned bytes (for decoders that take them).
inline std::vector<uint8_t> readFileBytes(const std::filesystem::path& p) {
  const std::string bytes = readFile(p);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Replaces the file's contents with bytes; false when it cannot be written.
inline bool writeFile(const std::filesystem::path& p, std::span<const uint8_t> bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return out.good();
}
inline bool writeFile(const std::filesystem::path& p, const std::string& bytes) {
  return writeFile(
      p, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace pinmark::testing_support
