// POSIX file types: only regular files are read, and nothing blocks on a FIFO or device.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/read_regular_file.h"
#include "temp_dir.h"

namespace pinmark {
namespace {

using testing_support::TempDirTest;

class ReadRegularFilePosix : public TempDirTest {};

TEST_F(ReadRegularFilePosix, RefusesFifosAndDevicesWithoutBlocking) {
  const std::filesystem::path fifo = dir_ / "pipe.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(readRegularFile(fifo.string(), 1000).ok());  // a FIFO without writer
  EXPECT_FALSE(readRegularFile("/dev/zero", 1000).ok());
}

}  // namespace
}  // namespace pinmark
