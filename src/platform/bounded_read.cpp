/*
 * Reads a file piece by piece into the end of a string through a platform callback, and stops at
 * the file's end, an error or the size limit.
 */
#include "platform/bounded_read.h"

namespace pinmark {

FileRead readBounded(std::optional<uint64_t> knownSize, uint64_t maxBytes, std::string& bytes,
                     const std::function<ReadPiece(char* into, size_t want)>& readSome) {
  FileRead r;
  if (knownSize) {
    if (*knownSize > maxBytes) {
      r.outcome = ReadOutcome::kTooLarge;
      return r;
    }
    bytes.reserve(bytes.size() + static_cast<size_t>(*knownSize) + 1);
  }
  constexpr size_t kChunk = 1 << 20;
  const size_t start = bytes.size();
  for (;;) {
    const size_t got = bytes.size() - start;
    // Checked before the subtraction below, which therefore cannot wrap. With maxBytes 10 and 10
    // bytes read, left is 0 and want is 1; if that byte arrives, got is 11 and the file is too
    // large.
    if (got > maxBytes) {
      r.outcome = ReadOutcome::kTooLarge;
      return r;
    }
    const uint64_t left = maxBytes - got;  // one byte more is read to see the file's end
    const size_t want = left >= kChunk ? kChunk : static_cast<size_t>(left) + 1;
    const size_t old = bytes.size();
    bytes.resize(old + want);
    const ReadPiece piece = readSome(bytes.data() + old, want);
    // Cuts off the part of the piece that was not filled; bytes from earlier pieces stay, also
    // after an error.
    bytes.resize(old + (piece.error ? 0 : piece.count));
    if (piece.error) {
      r.outcome = ReadOutcome::kReadFailed;
      r.error = piece.error;
      return r;
    }
    if (piece.count == 0) return r;
  }
}

}  // namespace pinmark
