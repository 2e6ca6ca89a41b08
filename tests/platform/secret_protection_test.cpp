// Token protection, whichever scheme this platform uses: round trips, damaged values, the
// other platform's marker, and plain tokens from older files.
#include "platform/secret_protection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "test_env.h"

namespace pinmark {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSodiumMarker = "pinmark-sbox1:";
constexpr std::string_view kDpapiMarker = "pinmark-dpapi1:";

// On POSIX the key lives under $XDG_CONFIG_HOME; each test gets a fresh one.
class SecretProtection : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_support::makeTempDir();
    home_.emplace("XDG_CONFIG_HOME", dir_.string().c_str());
  }
  void TearDown() override {
    home_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  static std::string protect(std::string_view plain) {
    auto r = protectSecret(plain);
    EXPECT_TRUE(r.ok()) << r.error();
    return r.ok() ? *r : std::string();
  }

  fs::path dir_;
  std::optional<testing_support::ScopedEnv> home_;
};

TEST_F(SecretProtection, RoundTripsAndNeverStoresTheTokenInTheClear) {
  const std::string tokens[] = {"eyJhbGciOiJIUzI1NiJ9.payload.signature", "x", "",
                                std::string("n\0ul \xE2\x80\xA8 <&>", 12)};
  for (const auto& token : tokens) {
    const std::string stored = protect(token);
    EXPECT_TRUE(isProtectedSecret(stored)) << stored;
    if (token.size() >= 8) {  // shorter texts may occur in base64 by chance
      EXPECT_EQ(stored.find(token), std::string::npos) << stored;
    }
    auto back = unprotectSecret(stored);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, token);
  }
  // A fresh random nonce (or salt) per value: the same token never gives the same text twice.
  EXPECT_NE(protect("same token"), protect("same token"));
}

TEST_F(SecretProtection, PlainValuesFromOlderFilesPassThroughUnchanged) {
  for (std::string_view plain :
       {"plain-token-123", "", "pinmark-sbox1", "PINMARK-SBOX1:abcd", " pinmark-dpapi1:AAAA"}) {
    EXPECT_FALSE(isProtectedSecret(plain)) << plain;
    auto r = unprotectSecret(plain);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(*r, plain);
  }
}

TEST_F(SecretProtection, DamagedValuesFail) {
  const std::string stored = protect("a token worth keeping safe");
  const size_t marker = stored.find(':') + 1;
  const size_t end = stored.find('=') == std::string::npos ? stored.size() : stored.find('=');
  ASSERT_GT(end, marker + 48);

  // One changed character in the sealed text itself and in its check value at the end.
  std::vector<std::string> damaged;
  for (size_t pos : {end - 40, end - 20, end - 1}) {
    std::string s = stored;
    s[pos] = s[pos] == 'A' ? 'B' : 'A';
    damaged.push_back(s);
  }
  damaged.push_back(stored.substr(0, stored.size() - 4));  // whole base64 groups missing
  damaged.push_back(stored.substr(0, stored.size() - 1));  // broken base64
  damaged.push_back(stored.substr(0, marker));             // marker only
  damaged.push_back(stored.substr(0, marker) + "!!!!");    // not base64
  damaged.push_back(stored + "AAAA");                      // extra bytes
  for (const auto& s : damaged) {
    EXPECT_TRUE(isProtectedSecret(s));
    EXPECT_FALSE(unprotectSecret(s).ok()) << s;
  }
}

TEST_F(SecretProtection, TheOtherPlatformsMarkerIsRecognisedButCannotBeOpened) {
  const std::string own = protect("token");
  const bool ownIsSodium = own.starts_with(kSodiumMarker);
  ASSERT_TRUE(ownIsSodium || own.starts_with(kDpapiMarker)) << own;
  const std::string_view ownMarker = ownIsSodium ? kSodiumMarker : kDpapiMarker;
  const std::string_view foreignMarker = ownIsSodium ? kDpapiMarker : kSodiumMarker;

  const std::string foreign = std::string(foreignMarker) + own.substr(ownMarker.size());
  EXPECT_TRUE(isProtectedSecret(foreign));
  EXPECT_FALSE(unprotectSecret(foreign).ok());
}

}  // namespace
}  // namespace pinmark
