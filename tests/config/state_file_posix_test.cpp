// A token that cannot be protected is never written in the clear.
#include <gtest/gtest.h>

#include "config/state_file.h"
#include "temp_dir.h"
#include "test_env.h"

namespace pinmark {
namespace {

using testing_support::readFile;
using testing_support::writeFile;

class StateFilePosixTest : public testing_support::TempDirTest {};

TEST_F(StateFilePosixTest, UnprotectableTokenFailsTheSaveAndKeepsTheFile) {
  const auto file = dir_ / "config.json";
  writeFile(file, "previous");
  // A configuration home that is a plain file: no key can be created under it.
  const auto blocker = dir_ / "not-a-directory";
  writeFile(blocker, "");
  AppState s = defaultAppState();
  s.authToken = "clear-token-789";
  Status st;
  {
    testing_support::ScopedEnv home("XDG_CONFIG_HOME", blocker.c_str());
    st = saveAppState(file, s);
  }
  EXPECT_EQ(st.error().substr(0, 19), "protect authToken: ") << st.error();
  EXPECT_EQ(readFile(file), "previous");
}

}  // namespace
}  // namespace pinmark
