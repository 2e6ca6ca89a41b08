// POSIX file types in the crosshairs directory: a FIFO named like a picture draws nothing and
// never blocks the renderer.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "render/crosshair_renderer.h"
#include "temp_dir.h"

namespace pinmark {
namespace {

using testing_support::TempDirTest;

class ImageFilePosix : public TempDirTest {};

TEST_F(ImageFilePosix, FifoInTheCrosshairsDirectoryIsNotRead) {
  std::filesystem::create_directories(dir_ / "crosshairs");
  ASSERT_EQ(::mkfifo((dir_ / "crosshairs" / "pipe.png").c_str(), 0600), 0);
  CrosshairRenderer r(dir_.string());
  EXPECT_FALSE(r.loadOrGetImage("pipe.png"));
}

}  // namespace
}  // namespace pinmark
