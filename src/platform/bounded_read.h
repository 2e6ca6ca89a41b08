// The loop both platforms read a whole file with: bounded by a size limit even while the file
// grows, in pieces the platform's read call fills.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "platform/file_system.h"

namespace pinmark {

// What one platform read gave: count bytes (0 at the end of the file), or an error.
struct ReadPiece {
  size_t count = 0;
  std::error_code error;
};

// Appends the file to bytes through readSome(into, want), which reads at most want bytes (never
// more than 1 MiB): at most maxBytes + 1 bytes in all. knownSize, the file's size where the
// system tells it, refuses an oversized file before anything is read.
FileRead readBounded(std::optional<uint64_t> knownSize, uint64_t maxBytes, std::string& bytes,
                     const std::function<ReadPiece(char* into, size_t want)>& readSome);

}  // namespace pinmark
