// Windows specifics of replacing the state file: a target held open by another program.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "temp_dir.h"

namespace pinmark {
namespace {

using testing_support::readFile;
using testing_support::writeFile;

class AtomicFileWin32Test : public testing_support::TempDirTest {};

TEST_F(AtomicFileWin32Test, TargetHeldOpenWithoutDeleteSharingFailsAndKeepsTheFile) {
  const auto file = dir_ / "config.json";
  writeFile(file, "old");
  // Sharing reads but not deletion makes Windows refuse to replace the file while this handle is
  // open.
  HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Status st = writeFileAtomically(file, "new");
  // Closed before the checks, since the second write below needs the file free.
  CloseHandle(held);
  EXPECT_FALSE(st.ok());
  // A result of 0 from rfind means the message starts with this word, so the replacing step is the
  // one that failed.
  EXPECT_EQ(st.error().rfind("replace ", 0), 0u) << st.error();
  EXPECT_EQ(readFile(file), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);  // no temp file

  ASSERT_TRUE(writeFileAtomically(file, "new").ok());
  EXPECT_EQ(readFile(file), "new");
}

}  // namespace
}  // namespace pinmark
