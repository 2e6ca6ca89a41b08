// Windows text at the API boundary: UTF-8 <-> UTF-16, the wide-character environment and
// file names outside the ANSI code page.
#include "platform/win32/utf16.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/environment.h"

namespace pinmark {
namespace {

TEST(Utf16, RoundTripsEveryPlane) {
  // The characters take one, two, three and four bytes in UTF-8. The last lies beyond U+FFFF and
  // becomes a surrogate pair in the 16-bit wchar_t of Windows.
  const std::string utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAF";  // a é € 🎯
  const std::wstring utf16 = L"a\u00e9\u20ac\U0001F3AF";
  ASSERT_EQ(utf8ToUtf16(utf8), utf16);
  EXPECT_EQ(utf16ToUtf8(utf16), utf8);
  EXPECT_EQ(utf8ToUtf16(""), std::wstring());
  EXPECT_EQ(utf16ToUtf8(L""), "");
}

TEST(Utf16, RefusesInvalidUtf8AndReplacesUnpairedSurrogates) {
  // In order: a byte that UTF-8 never uses, a sequence cut short, an overlong slash and an encoded
  // surrogate.
  for (const char* bad : {"\xFF", "a\xC3", "\xC0\xAF", "\xED\xA0\x80"}) {
    EXPECT_FALSE(utf8ToUtf16(bad).has_value()) << bad;
  }
  // A high surrogate before an ordinary letter and a low one at the end; each becomes U+FFFD,
  // bytes EF BF BD.
  const std::wstring lone = {L'a', static_cast<wchar_t>(0xD800), L'b',
                             static_cast<wchar_t>(0xDC00)};
  EXPECT_EQ(utf16ToUtf8(lone),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
}

TEST(Utf16, EnvironmentIsReadWide) {
  ASSERT_EQ(_wputenv_s(L"PINMARK_TEST_WIDE", L"C:\\Spiele\\\u00dcberall \u20ac"), 0);
  EXPECT_EQ(environmentVariable("PINMARK_TEST_WIDE"),
            "C:\\Spiele\\\xC3\x9C"
            "berall \xE2\x82\xAC");
  // An empty value removes the variable in this runtime, so a missing variable reads as empty
  // text.
  ASSERT_EQ(_wputenv_s(L"PINMARK_TEST_WIDE", L""), 0);
  EXPECT_EQ(environmentVariable("PINMARK_TEST_WIDE"), "");
}

}  // namespace
}  // namespace pinmark
