// The settings file's limits for sign-in, hashing waits and quotas: each read into its place,
// and values out of range or of the wrong kind refused with the setting's name.
#include <gtest/gtest.h>

#include <string>

#include "server/app/server_settings.h"

namespace pinmark::server {
namespace {

// Both tests start from the default settings and lay a small piece of JSON over them with
// applySettingsJson, the way a settings file is read. The first looks for each value in its place
// in s.service; the second expects a failed status whose text gives the setting's full dotted name
// and its allowed range. The expected texts are compared whole, so a changed limit or wording has
// to be changed here as well.
TEST(ServerSettings, LimitsAndQuotasAreReadIntoTheirPlaces) {
  ServerSettings s = defaultServerSettings();
  const Status st = applySettingsJson(
      R"({"password_hashing":{"max_concurrent":3,"max_waiting":5,"max_wait_ms":1500},)"
      R"("rate_limits":{"sign_in_account":{"burst":4,"interval_seconds":20},)"
      R"("create":{"burst":7,"interval_seconds":3}},)"
      R"("max_crosshairs_per_account":42,"max_list_depth":240})",
      s);
  ASSERT_TRUE(st.ok()) << st.error();
  EXPECT_EQ(s.service.maxConcurrentHashes, 3);
  EXPECT_EQ(s.service.maxWaitingHashes, 5);
  EXPECT_EQ(s.service.hashWaitMillis, 1500);
  EXPECT_EQ(s.service.signInIdentifierLimit.burst, 4);
  // The file gives seconds and the options hold milliseconds: 20 becomes 20 * 1000 = 20'000, and 3
  // becomes 3'000 below.
  EXPECT_EQ(s.service.signInIdentifierLimit.intervalMillis, 20'000);
  EXPECT_EQ(s.service.creationLimit.burst, 7);
  EXPECT_EQ(s.service.creationLimit.intervalMillis, 3'000);
  EXPECT_EQ(s.service.maxCrosshairsPerAccount, 42);
  EXPECT_EQ(s.service.maxListDepth, 240);
}

TEST(ServerSettings, OutOfRangeLimitsAreRefusedByName) {
  struct Case {
    const char* json;
    const char* error;
  };
  // The numbers lie one step outside their range, such as 60001 against a top of 60000 or 99
  // against a bottom of 100. "500" would fit its range, but is refused because it is a string.
  for (const Case& c : {
           Case{R"({"password_hashing":{"max_waiting":-1}})",
                "settings: password_hashing.max_waiting must be a whole number from 0 to 1024"},
           Case{R"({"password_hashing":{"max_wait_ms":60001}})",
                "settings: password_hashing.max_wait_ms must be a whole number from 0 to 60000"},
           Case{R"({"rate_limits":{"create":{"burst":0}}})",
                "settings: rate_limits.create.burst must be a whole number from 1 to 10000"},
           Case{R"({"max_crosshairs_per_account":"500"})",
                "settings: max_crosshairs_per_account must be a whole number from 0 to 1000000"},
           Case{R"({"max_list_depth":99})",
                "settings: max_list_depth must be a whole number from 100 to 1000000"},
       }) {
    ServerSettings s = defaultServerSettings();
    const Status st = applySettingsJson(c.json, s);
    EXPECT_FALSE(st.ok()) << c.json;
    EXPECT_EQ(st.error(), c.error);
  }
}

}  // namespace
}  // namespace pinmark::server
