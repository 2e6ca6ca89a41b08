// POSIX specifics of replacing the state file: permission bits and symbolic links.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "temp_dir.h"

namespace pinmark {
namespace {

using testing_support::readFile;
using testing_support::writeFile;

class AtomicFilePosixTest : public testing_support::TempDirTest {};

// Masks off the file type that st_mode also carries, so the result compares directly with 0644.
// stat follows symbolic links, and a failed call is recorded and gives 0.
mode_t modeOf(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0);
  return st.st_mode & 07777;
}

TEST_F(AtomicFilePosixTest, NewFilesGet0644AndReplacedFilesKeepTheirBits) {
  // This mask would cut 0644 down to 0600, so the check below passes only if the mode doesn't
  // depend on it. It belongs to the whole process and is put back before an assertion can leave
  // the test.
  const mode_t oldMask = ::umask(077);
  const auto file = dir_ / "config.json";
  Status st = writeFileAtomically(file, "{}");
  ::umask(oldMask);
  ASSERT_TRUE(st.ok()) << st.error();
  EXPECT_EQ(modeOf(file), 0644u);

  ::chmod(file.c_str(), 0600);
  ASSERT_TRUE(writeFileAtomically(file, "{\"a\": 1}").ok());
  EXPECT_EQ(modeOf(file), 0600u);
  EXPECT_EQ(readFile(file), "{\"a\": 1}");
}

TEST_F(AtomicFilePosixTest, SymbolicLinkKeepsPointingAtTheNewContents) {
  const auto real = dir_ / "real.json";
  const auto link = dir_ / "config.json";
  // The target exists first, so its changed text proves the write went through the link.
  writeFile(real, "old");
  std::filesystem::create_symlink(real, link);
  ASSERT_TRUE(writeFileAtomically(link, "new").ok());
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readFile(real), "new");
}

}  // namespace
}  // namespace pinmark
