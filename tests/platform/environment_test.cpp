// Environment variables read the same way on every platform: the value, or empty when unset.
#include "platform/environment.h"

#include <gtest/gtest.h>

#include "test_env.h"

namespace pinmark {
namespace {

using testing_support::setEnv;

TEST(Environment, ReadsSetValuesAndEmptyForUnset) {
  setEnv("PINMARK_TEST_ENV", "http://127.0.0.1:9/api");
  EXPECT_EQ(environmentVariable("PINMARK_TEST_ENV"), "http://127.0.0.1:9/api");
  setEnv("PINMARK_TEST_ENV", nullptr);
  EXPECT_EQ(environmentVariable("PINMARK_TEST_ENV"), "");
}

}  // namespace
}  // namespace pinmark
