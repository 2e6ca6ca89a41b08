// A token that cannot be protected is never written in the clear.
#include <gtest/gtest.h>

#include <cstdlib>

#include "config/state_file.h"
#include "temp_dir.h"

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
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);

  AppState s = DefaultAppState();
  s.AuthToken = "clear-token-789";
  Status st = SaveAppState(file, s);
  if (old) {
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  EXPECT_EQ(st.error().substr(0, 19), "protect authToken: ") << st.error();
  EXPECT_EQ(ReadFile(file), "previous");
}

}  // namespace
}  // namespace pinmark
