// Base64: the standard vectors both ways, a round trip of every byte value, and the texts the
// strict decoder must refuse.
#include "base/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace pinmark {
namespace {

TEST(Base64, StandardVectorsBothWays) {
  const struct {
    std::string bytes, text;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xFB\xFF\xBF", 3), "+/+/"},
      {std::string("\0\0", 2), "AAA="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base64Encode(c.bytes), c.text);
    const auto back = base64Decode(c.text);
    ASSERT_TRUE(back.has_value()) << c.text;
    EXPECT_EQ(*back, c.bytes) << c.text;
  }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryLength) {
  std::string all;
  for (int i = 0; i < 256; ++i)
    all.push_back(static_cast<char>(i));
  for (size_t len : {size_t{1}, size_t{2}, size_t{3}, size_t{254}, size_t{255}, size_t{256}}) {
    const std::string bytes = all.substr(256 - len);
    const auto back = base64Decode(base64Encode(bytes));
    ASSERT_TRUE(back.has_value()) << len;
    EXPECT_EQ(*back, bytes) << len;
  }
}

TEST(Base64, StrictDecoderRefusesMalformedText) {
  const char* bad[] = {
      "Zg",          // missing padding
      "Zg=",         // length not a multiple of four
      "Zm9vY",       // ditto
      "Zg==Zg==",    // padding before the end
      "Z===",        // too much padding
      "====",        // padding only
      "=Zg=",        // padding first
      "Zm9v\n",      // white space
      "Zm 9v",       // ditto
      "Zm9-",        // URL-safe alphabet
      "Zm9_",        // ditto
      "Zh==",        // unused bits set after one byte
      "Zm9=",        // unused bits set after two bytes
      "Zm\xC3\xA9",  // non-ASCII
  };
  for (const char* text : bad)
    EXPECT_FALSE(base64Decode(text).has_value()) << text;
  EXPECT_FALSE(base64Decode(std::string("Zm\0v", 4)).has_value());
}

}  // namespace
}  // namespace pinmark
