// A token that cannot be protected is never written in the clear.
#include <gtest/gtest.h>

#include "config/state_file.h"
#include "temp_dir.h"
#include "test_env.h"

namespace pinmark {
namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

class StateFilePosixTest : public testing_support::TempDirTest {};

TEST_F(StateFilePosixTest, UnprotectableTokenFailsTheSaveAndKeepsTheFile) {
  const auto file = dir_ / "config.json";
  WriteFile(file, "previous");
  // A configuration home that is a plain file: no key can be created under it.
  const auto blocker = dir_ / "not-a-directory";
  WriteFile(blocker, "");
  AppState s = DefaultAppState();
  s.AuthToken = "clear-token-789";
  Status st;
  {
    testing_support::ScopedEnv home("XDG_CONFIG_HOME", blocker.c_str());
    st = SaveAppState(file, s);
  }
  EXPECT_EQ(st.error().substr(0, 19), "protect authToken: ") << st.error();
  EXPECT_EQ(ReadFile(file), "previous");
}

}  // namespace
}  // namespace pinmark
