// POSIX file types in the crosshairs directory: only regular files are read, nothing blocks.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "render/crosshair_renderer.h"
#include "render/image_file.h"

namespace pinmark {
namespace {

namespace fs = std::filesystem;

TEST(ReadRegularFile, RefusesFifosDevicesAndDirectoriesWithoutBlocking) {
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / ("pinmark-fifo-" + std::to_string(rd()));
  fs::create_directories(dir / "crosshairs");
  const fs::path fifo = dir / "crosshairs" / "pipe.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  EXPECT_FALSE(ReadRegularFile(fifo.string(), 1000).ok());  // a FIFO without writer
  EXPECT_FALSE(ReadRegularFile("/dev/zero", 1000).ok());
  EXPECT_FALSE(ReadRegularFile(dir.string(), 1000).ok());
  CrosshairRenderer r(dir.string());
  EXPECT_FALSE(r.loadOrGetImage("pipe.png"));

  // Size limit: a file one byte over the limit is refused, one at the limit is read.
  const fs::path file = dir / "data.bin";
  {
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite("0123456789", 1, 10, f);
    std::fclose(f);
  }
  EXPECT_TRUE(ReadRegularFile(file.string(), 10).ok());
  EXPECT_FALSE(ReadRegularFile(file.string(), 9).ok());
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace pinmark
