// The start-at-login command: its form, and which commands found in the entry start this program.
#include "platform/start_at_login.h"

#include <gtest/gtest.h>

namespace pinmark {
namespace {

TEST(StartAtLogin, CommandNamesThePathQuotedThenTray) {
  const std::string exe = "C:\\Users\\Ann Lee\\AppData\\Local\\Programs\\Pinmark\\pinmark.exe";
  EXPECT_EQ(loginStartCommand(exe), "\"" + exe + "\" --tray");
  EXPECT_TRUE(loginStartNames(loginStartCommand(exe), exe));
  const struct {
    const char* command;
    bool names;
  } cases[] = {
      {"\"C:\\P\\pinmark.exe\" --tray", true},
      {"  \"c:\\p\\PINMARK.EXE\"   --tray ", true},
      {"C:\\P\\pinmark.exe --tray", true},
      {"\"C:\\P\\pinmark.exe\"", false},  // not --tray
      {"\"C:\\P\\pinmark.exe\" --tray --x", false},
      {"\"D:\\Other\\pinmark.exe\" --tray", false},
      {"\"C:\\P\\pinmark.exe --tray", false},  // unclosed quote
      {"", false},
      {"\"\" --tray", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(loginStartNames(c.command, "C:\\P\\pinmark.exe"), c.names) << c.command;
}

}  // namespace
}  // namespace pinmark
