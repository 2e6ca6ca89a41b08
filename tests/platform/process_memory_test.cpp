// The process memory reading: a plausible figure in bytes that follows what the process touches.
#include "platform/process_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <optional>
#include <vector>

namespace pinmark {
namespace {

constexpr uint64_t kMiB = 1024 * 1024;

TEST(ProcessMemory, IsAPlausibleFigureInBytes) {
  const std::optional<uint64_t> bytes = processWorkingSetBytes();
  ASSERT_TRUE(bytes.has_value());
  // A running test program holds more than a megabyte and far less than a terabyte; a figure
  // in pages or kilobytes would fall below the first bound.
  EXPECT_GT(*bytes, 1 * kMiB);
  EXPECT_LT(*bytes, 1024 * 1024 * kMiB);
}

TEST(ProcessMemory, GrowsWithMemoryTheProcessTouches) {
  const std::optional<uint64_t> before = processWorkingSetBytes();
  ASSERT_TRUE(before.has_value());
  std::vector<unsigned char> block(64 * kMiB, 1);  // every page written
  const std::optional<uint64_t> after = processWorkingSetBytes();
  ASSERT_TRUE(after.has_value());
  EXPECT_GE(*after, *before + 48 * kMiB);
  // Keeps the block alive and used until after the second reading.
  EXPECT_EQ(std::accumulate(block.begin(), block.begin() + 4096, uint64_t{0}), 4096u);
}

}  // namespace
}  // namespace pinmark
