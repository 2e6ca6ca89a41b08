// The POSIX token key: where it is made, its permissions, its reuse, the race between two
// first uses, and the key files that are refused rather than replaced.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/secret_protection.h"

namespace pinmark {
namespace {

namespace fs = std::filesystem;

// Sizes the buffer from the file first, then fills it in one binary read. A missing file makes
// file_size throw, which fails the running test.
std::string readFile(const fs::path& p) {
  std::string bytes(fs::file_size(p), '\0');
  std::ifstream(p, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The inner block closes the stream before the mode changes. chmod sets the exact mode whatever
// the umask is. A failed assertion here leaves only this helper, and the calling test goes on.
void writeFile(const fs::path& p, const std::string& bytes, mode_t mode) {
  { std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes; }
  ASSERT_EQ(::chmod(p.c_str(), mode), 0);
}

// The mask drops the file type and keeps the permission bits together with setuid, setgid and
// sticky. stat follows links, so for a link this gives the mode of its target.
mode_t modeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

// Points XDG_CONFIG_HOME and HOME at a fresh temporary tree and restores both afterwards.
class TokenKey : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep parallel runs apart. Clearing the tree first removes what an
    // aborted run with the same id may have left.
    root_ = fs::temp_directory_path() /
            ("pinmark-key-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    // The old values must be copied before the setenv calls below, which may invalidate the
    // pointers from getenv.
    for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      saved_.push_back({name, v != nullptr, v != nullptr ? v : ""});
    }
    ::setenv("HOME", (root_ / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ / "xdg").c_str(), 1);
    // Neither directory is made here, so the first protectSecret in a test has to create the whole
    // path.
    keyDir_ = root_ / "xdg" / "pinmark";
    keyFile_ = keyDir_ / "token.key";
  }
  void TearDown() override {
    // The environment belongs to the whole process, so a variable that was unset has to be unset
    // again; setting it to an empty text would be a different state for later tests.
    for (const auto& s : saved_) {
      if (s.had) {
        ::setenv(s.name, s.value.c_str(), 1);
      } else {
        ::unsetenv(s.name);
      }
    }
    fs::remove_all(root_);
  }

  struct Saved {
    // Points at the string literals in SetUp, which outlive the fixture, so no copy is needed.
    const char* name;
    bool had;
    std::string value;
  };
  std::vector<Saved> saved_;
  fs::path root_, keyDir_, keyFile_;
};

TEST_F(TokenKey, MadeOnFirstUseOwnerOnlyAndReused) {
  EXPECT_FALSE(fs::exists(keyFile_));
  auto first = protectSecret("token-1");
  ASSERT_TRUE(first.ok()) << first.error();

  ASSERT_TRUE(fs::is_regular_file(keyFile_));
  EXPECT_EQ(fs::file_size(keyFile_), 32u);
  EXPECT_EQ(modeOf(keyFile_), 0600u);
  EXPECT_EQ(modeOf(keyDir_), 0700u);
  const std::string key = readFile(keyFile_);

  auto second = protectSecret("token-2");
  ASSERT_TRUE(second.ok()) << second.error();
  // The second call must read the existing key. A new one would make the first stored token
  // unreadable.
  EXPECT_EQ(readFile(keyFile_), key);
  EXPECT_EQ(*unprotectSecret(*first), "token-1");
  EXPECT_EQ(*unprotectSecret(*second), "token-2");
  // No temporary files are left beside the key.
  EXPECT_EQ(std::distance(fs::directory_iterator(keyDir_), fs::directory_iterator()), 1);
}

TEST_F(TokenKey, FallsBackToHomeWhenXdgIsUnsetOrRelative) {
  const fs::path homeKey = root_ / "home" / ".config" / "pinmark" / "token.key";
  // The null pointer stands for an unset variable; the cast gives the list one element type.
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    // Removing the key of the previous round makes the existence check below prove that this round
    // created it.
    fs::remove_all(root_ / "home" / ".config");
    if (xdg == nullptr) {
      ::unsetenv("XDG_CONFIG_HOME");
    } else {
      ::setenv("XDG_CONFIG_HOME", xdg, 1);
    }
    auto r = protectSecret("t");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_TRUE(fs::exists(homeKey)) << (xdg ? xdg : "(unset)");
    EXPECT_EQ(*unprotectSecret(*r), "t");
  }
  // A relative value taken literally would have made this directory under the working directory.
  EXPECT_FALSE(fs::exists("relative"));
  EXPECT_FALSE(fs::exists(keyFile_));
}

TEST_F(TokenKey, NoUsableConfigurationDirectoryFailsCleanly) {
  // A plain file where the directory should be.
  writeFile(root_ / "file", "x", 0600);
  ::setenv("XDG_CONFIG_HOME", (root_ / "file").c_str(), 1);
  // HOME is still usable here, so the failure shows that an absolute but unusable XDG_CONFIG_HOME
  // does not fall back to it.
  EXPECT_FALSE(protectSecret("t").ok());
  EXPECT_EQ(readFile(root_ / "file"), "x");

  // Neither variable set.
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("HOME");
  auto r = protectSecret("t");
  EXPECT_FALSE(r.ok());
  // 56 characters are whole base64 groups (14 of four), so the text is well formed behind its
  // marker.
  EXPECT_FALSE(unprotectSecret("pinmark-sbox1:" + std::string(56, 'A')).ok());
}

TEST_F(TokenKey, ConcurrentFirstUsesAgreeOnOneKey) {
  constexpr int kThreads = 8;
  // Sized before the threads start, so each one writes its own element without a lock and nothing
  // is reallocated meanwhile.
  std::vector<Result<std::string>> results(kThreads, Result<std::string>::fail("not run"));
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&results, i] { results[i] = protectSecret("t" + std::to_string(i)); });
  }
  for (auto& t : threads)
    t.join();
  // Had two threads sealed with different keys, only tokens under the key left on disk would open
  // here.
  for (int i = 0; i < kThreads; ++i) {
    ASSERT_TRUE(results[i].ok()) << results[i].error();
    auto back = unprotectSecret(*results[i]);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, "t" + std::to_string(i));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(keyDir_), fs::directory_iterator()), 1);
}

TEST_F(TokenKey, AnotherKeyOrAMissingKeyReadsAsSignedOut) {
  auto stored = protectSecret("token");
  ASSERT_TRUE(stored.ok()) << stored.error();

  // This key passes the file checks with its 32 bytes and mode 0600, so the failure comes from
  // opening the token with the wrong key.
  writeFile(keyFile_, std::string(32, '\x5a'), 0600);
  EXPECT_FALSE(unprotectSecret(*stored).ok());

  fs::remove(keyFile_);
  EXPECT_FALSE(unprotectSecret(*stored).ok());
  EXPECT_FALSE(fs::exists(keyFile_)) << "opening must not make a key";
}

// Key files that fail the checks: never used to open a token; when sealing, moved aside (not
// deleted) and replaced by a fresh key.
TEST_F(TokenKey, UnsafeOrDamagedKeyFilesAreNotTrustedAndAreSetAsideWhenSealing) {
  auto stored = protectSecret("token");
  ASSERT_TRUE(stored.ok()) << stored.error();
  const std::string key = readFile(keyFile_);

  // The first two cases hold the right key, so only the mode can cause the refusal. The others
  // have mode 0600 and a wrong length: 31, 33 or 0 bytes.
  const struct {
    const char* what;
    std::string bytes;
    mode_t mode;
  } cases[] = {
      {"readable by others", key, 0644},
      {"readable by the group", key, 0640},
      {"too short", key.substr(0, 31), 0600},
      {"too long", key + "x", 0600},
      {"empty", "", 0600},
  };
  for (const auto& c : cases) {
    // Starting from an empty directory limits the count of set-aside files below to this round.
    fs::remove_all(keyDir_);
    fs::create_directories(keyDir_);
    writeFile(keyFile_, c.bytes, c.mode);

    // Opening is tested before sealing, because sealing replaces the file under test.
    EXPECT_FALSE(unprotectSecret(*stored).ok()) << c.what;
    EXPECT_EQ(readFile(keyFile_), c.bytes) << c.what << ": opening leaves the file alone";
    EXPECT_EQ(modeOf(keyFile_), c.mode) << c.what;

    auto sealed = protectSecret("new token");
    ASSERT_TRUE(sealed.ok()) << c.what << ": " << sealed.error();
    EXPECT_EQ(*unprotectSecret(*sealed), "new token") << c.what;
    EXPECT_EQ(modeOf(keyFile_), 0600u) << c.what;
    EXPECT_EQ(fs::file_size(keyFile_), 32u) << c.what;
    // Matters for the first two cases: a key that others could read must not be taken over, even
    // though its bytes are good.
    EXPECT_NE(readFile(keyFile_), key) << c.what;

    int asideCount = 0;
    for (const auto& entry : fs::directory_iterator(keyDir_)) {
      if (!entry.path().filename().string().starts_with("token.key.rejected-")) continue;
      ++asideCount;
      EXPECT_EQ(readFile(entry.path()), c.bytes) << c.what;
      EXPECT_EQ(modeOf(entry.path()), c.mode) << c.what;
    }
    EXPECT_EQ(asideCount, 1) << c.what;
  }
}

TEST_F(TokenKey, SpecialFilesInPlaceOfTheKeyAreRefusedAndLeftAlone) {
  auto stored = protectSecret("token");
  ASSERT_TRUE(stored.ok()) << stored.error();
  const std::string key = readFile(keyFile_);

  // A link in place of the key file is not followed, even to a good key.
  const fs::path elsewhere = root_ / "elsewhere.key";
  // The target has the right bytes and mode, so the link itself is the only reason left for a
  // refusal.
  writeFile(elsewhere, key, 0600);
  fs::remove(keyFile_);
  fs::create_symlink(elsewhere, keyFile_);
  EXPECT_FALSE(protectSecret("other").ok());
  EXPECT_FALSE(unprotectSecret(*stored).ok());
  EXPECT_TRUE(fs::is_symlink(keyFile_));
  EXPECT_EQ(readFile(elsewhere), key);

  // A directory or a FIFO there gives an error, not a hang.
  fs::remove(keyFile_);
  fs::create_directory(keyFile_);
  EXPECT_FALSE(protectSecret("other").ok());
  EXPECT_FALSE(unprotectSecret(*stored).ok());
  EXPECT_TRUE(fs::is_directory(keyFile_));
  fs::remove(keyFile_);
  // A plain blocking open of a FIFO for reading waits for a writer, and none ever comes here.
  ASSERT_EQ(::mkfifo(keyFile_.c_str(), 0600), 0);
  EXPECT_FALSE(protectSecret("other").ok());
  EXPECT_FALSE(unprotectSecret(*stored).ok());
  EXPECT_TRUE(fs::is_fifo(keyFile_));
  EXPECT_EQ(std::distance(fs::directory_iterator(keyDir_), {}), 1) << "nothing set aside";

  // Restoring the right key brings the token back.
  fs::remove(keyFile_);
  // The file is new but its bytes are the old ones, and those are all the stored token depends on.
  writeFile(keyFile_, key, 0600);
  EXPECT_EQ(*unprotectSecret(*stored), "token");
}

}  // namespace
}  // namespace pinmark
