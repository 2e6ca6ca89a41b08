// Which addresses may reach the browser, and how one argument is written into a Windows command
// line so the program reads it back unchanged.
#include "platform/open_browser.h"

#include <gtest/gtest.h>

#include <string>

namespace pinmark {
namespace {

// Each address goes through checkBrowserUrl alone, so even the accepted ones open no browser.
TEST(OpenBrowser, AcceptsOnlyAbsoluteHttpAddressesWithoutSpacesQuotesOrControls) {
  struct Case {
    std::string url;
    bool ok;
  };
  // The NUL case passes its length, 22 (20 characters up to the slash, the NUL and the x). Built
  // from the bare literal, the string would end at the NUL and the case would no longer test it.
  const Case cases[] = {
      {"https://accounts.example.com/o/oauth2/auth?client_id=1&state=a%20b#frag", true},
      {"http://127.0.0.1:8080/api/auth/google/start", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"https://example.com/$(touch%20x);|&`<>", true},  // no shell ever sees it
      {"", false},
      {"example.com", false},
      {"//example.com/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com/", false},
      {"https:/example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"https://?q", false},
      {"-https://example.com", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\"x", false},
      {"https://example.com/'x", false},
      {"https://example.com/\tx", false},
      {"https://example.com/\nx", false},
      {std::string("https://example.com/\0x", 22), false},
      {"https://example.com/\x7f", false},
      {"https://exämple.com/", false},
  };
  for (const Case& c : cases) {
    const Status s = checkBrowserUrl(c.url);
    EXPECT_EQ(s.ok(), c.ok) << "'" << c.url << "': " << s.error();
    // A refusal must also carry a message, since callers show error() to say why nothing opened.
    if (!c.ok) {
      EXPECT_FALSE(s.error().empty()) << c.url;
    }
  }
}

TEST(OpenBrowser, RefusedAddressIsReportedWithoutStartingAnything) {
  const Status s = openBrowserURL("file:///etc/passwd");
  ASSERT_FALSE(s.ok());
  // Both texts are compared in full: a wrong scheme and a forbidden character are told apart by
  // their messages.
  EXPECT_EQ(s.error(), "the address is not an http or https address");
  EXPECT_EQ(openBrowserURL("https://example.com/a b").error(),
            "the address holds a space, quote or control character");
}

TEST(OpenBrowser, WindowsArgumentQuotingRoundTrips) {
  struct Case {
    std::string arg, quoted;
  };
  // Text without spaces or quotes stays bare, while an empty argument needs a quoted pair or it
  // would vanish from the command line. Backslashes double only in front of a quote: in the sixth
  // case two become four, and a fifth escapes the quote itself. The one before the space in the
  // fifth case stays single.
  const Case cases[] = {
      {"https://example.com/?a=1&b=2", "https://example.com/?a=1&b=2"},
      {"", "\"\""},
      {"a b", "\"a b\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"dir\\ x\\", "\"dir\\ x\\\\\""},    // a trailing backslash is doubled before the quote
      {"a\\\\\"b", "\"a\\\\\\\\\\\"b\""},  // backslashes before a quote are doubled
      {"c:\\path\\file", "c:\\path\\file"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(quoteWindowsArgument(c.arg), c.quoted) << c.arg;
}

}  // namespace
}  // namespace pinmark
