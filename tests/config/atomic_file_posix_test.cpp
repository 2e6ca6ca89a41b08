// POSIX specifics of replacing the state file: permission bits and symbolic links.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "temp_dir.h"

namespace pinmark {
namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

// Runs WriteFileAtomically on real files in the fixture's temporary directory and looks at what a
// replacement must not change: the permission bits and a symbolic link on the path.
class AtomicFilePosixTest : public testing_support::TempDirTest {};

mode_t modeOf(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0);
  // Masks off the file type, which st_mode also holds, so the result compares directly with an
  // octal mode.
  return st.st_mode & 07777;
}

TEST_F(AtomicFilePosixTest, NewFilesGet0644AndReplacedFilesKeepTheirBits) {
  // A mask of 077 would cut 0644 down to 0600, so finding 0644 shows the mask had no effect. It is
  // process-wide and is restored before an ASSERT can leave the test.
  const mode_t oldMask = ::umask(077);
  const auto file = dir_ / "config.json";
  Status st = WriteFileAtomically(file, "{}");
  ::umask(oldMask);
  ASSERT_TRUE(st.ok()) << st.error();
  EXPECT_EQ(modeOf(file), 0644u);

  ::chmod(file.c_str(), 0600);
  ASSERT_TRUE(WriteFileAtomically(file, "{\"a\": 1}").ok());
  EXPECT_EQ(modeOf(file), 0600u);
  EXPECT_EQ(ReadFile(file), "{\"a\": 1}");
}

TEST_F(AtomicFilePosixTest, SymbolicLinkKeepsPointingAtTheNewContents) {
  const auto real = dir_ / "real.json";
  const auto link = dir_ / "config.json";
  WriteFile(real, "old");
  std::filesystem::create_symlink(real, link);
  ASSERT_TRUE(WriteFileAtomically(link, "new").ok());
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "new");
}

}  // namespace
}  // namespace pinmark
