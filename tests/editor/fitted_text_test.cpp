// Field texts shortened at the front: the end stays visible, "..." marks what was cut, and a
// text of any length (a preset name from the service may be megabytes) costs the same.
#include <gtest/gtest.h>

#include <string>

#include "editor/fitted_text.h"
#include "editor_test_support.h"

namespace pinmark {
namespace {

TEST(FitTail, KeepsTheEndOfTextsOfAnyLength) {
  testing::EditorHarness h;
  FontManager& fm = *h.fonts;
  const int64_t room = 200;
  EXPECT_EQ(fitTail(fm, "Short name", 12, false, room, 0), "Short name");
  for (const size_t length : {size_t{300}, size_t{8} << 20}) {
    std::string text(length, 'w');
    text += "é end";
    const std::string shown = fitTail(fm, text, 12, false, room, 0);
    EXPECT_TRUE(shown.starts_with("...")) << length;
    EXPECT_TRUE(shown.ends_with("w\xC3\xA9 end")) << length;
    EXPECT_LE(fm.measureStyled(shown, 12, false).w, room) << length;
  }
  // No room at all: only the ellipsis is left.
  EXPECT_EQ(fitTail(fm, std::string(1000, 'w'), 12, false, 0, 0), "...");
}

}  // namespace
}  // namespace pinmark
