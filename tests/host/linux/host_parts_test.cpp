// The Linux host's other pure parts: single-instance requests and socket names, editor keys and
// typed text, the program icon.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/editor.h"
#include "host/linux/app_icon.h"
#include "host/linux/editor_keys.h"
#include "host/linux/instance_message.h"
#include "host/linux/single_instance.h"

namespace pinmark::linux_host {
namespace {

TEST(InstanceMessage, ActionNamesRoundTrip) {
  for (InstanceAction a :
       {InstanceAction::ShowEditor, InstanceAction::ToggleOverlay, InstanceAction::NextPreset}) {
    EXPECT_EQ(actionFromName(actionName(a)), a);
    EXPECT_EQ(parseInstanceRequest(formatInstanceRequest(a)), a);
  }
  // The round trips above would pass with any spelling used both ways, so this fixes the exact
  // bytes: the program's word, one space, the action name and one newline.
  EXPECT_EQ(formatInstanceRequest(InstanceAction::ToggleOverlay), "pinmark toggle-overlay\n");
  // A request from another start shows the editor, while the F2 hotkey binding sends ToggleEditor.
  EXPECT_EQ(hostMessageFor(InstanceAction::ShowEditor), HostMessage::ShowEditor);
  EXPECT_EQ(hostMessageFor(InstanceAction::ToggleOverlay), HostMessage::ToggleOverlay);
  EXPECT_EQ(hostMessageFor(InstanceAction::NextPreset), HostMessage::CyclePreset);
}

TEST(InstanceMessage, MalformedRequestsRefused) {
  // The string with a zero byte gives its length, 19 + 1 + 1 = 21, because the plain constructor
  // would stop at the zero and merely repeat the case without a line end.
  const std::string refused[] = {
      "",
      "pinmark show-editor",      // no line end
      "pinmark show-editor\n\n",  // extra bytes
      "pinmark  show-editor\n",
      "pinmark Show-Editor\n",
      "PINMARK show-editor\n",
      "pinmark quit\n",
      "show-editor\n",
      std::string("pinmark show-editor\0\n", 21),
      "pinmark " + std::string(100, 'x') + "\n",
      std::string(1 << 16, 'p'),
  };
  for (const std::string& r : refused)
    EXPECT_EQ(parseInstanceRequest(r), std::nullopt) << r.substr(0, 40);
  EXPECT_EQ(actionFromName(""), std::nullopt);
}

TEST(InstanceMessage, SocketNamePerUserAndDisplay) {
  EXPECT_EQ(instanceSocketName(1000, ":0"), "pinmark-1000-:0");
  EXPECT_NE(instanceSocketName(1000, ":0"), instanceSocketName(1001, ":0"));
  EXPECT_NE(instanceSocketName(1000, ":0"), instanceSocketName(1000, ":1"));
  // The user id is above the largest signed 32-bit number, and the display name alone is five
  // times the limit, so the name has to be cut. A Unix socket address on Linux has 108 bytes for
  // it.
  EXPECT_LE(instanceSocketName(4000000000u, std::string(500, 'd')).size(), 100u);
}

TEST(InstanceSocket, SecondClaimPassesTheActionToTheFirst) {
  // The process id keeps test runs side by side from claiming each other's name.
  const std::string name = "pinmark-test-" + std::to_string(::getpid());
  InstanceServer first, second, third;
  std::string error;
  ASSERT_EQ(first.claim(name, InstanceAction::ShowEditor, error), InstanceServer::Claim::Primary)
      << error;
  // The second start blocks on the answer: the first answers from another thread here.
  std::optional<InstanceAction> got;
  std::thread server([&] {
    pollfd pfd{first.fd(), POLLIN, 0};
    // poll returns 1 only when a request is waiting. After five seconds without one the thread
    // ends with got still empty, so the join returns and the comparison below fails.
    if (poll(&pfd, 1, 5000) == 1) got = first.accept();
  });
  EXPECT_EQ(second.claim(name, InstanceAction::NextPreset, error), InstanceServer::Claim::Passed)
      << error;
  // The thread writes got without a lock, so it must be joined before got is read.
  server.join();
  EXPECT_EQ(got, InstanceAction::NextPreset);
  EXPECT_EQ(second.fd(), -1);
}

TEST(InstanceSocket, AStartWhileTheFirstQuitsWaitsForItToEnd) {
  const std::string name = "pinmark-test-quit-" + std::to_string(::getpid());
  // Held by pointer so that the other thread can destroy it at a chosen moment, well after
  // release().
  auto first = std::make_unique<InstanceServer>();
  std::string error;
  ASSERT_EQ(first->claim(name, InstanceAction::ShowEditor, error), InstanceServer::Claim::Primary)
      << error;
  first->release();  // quitting: no longer listening, the process not yet gone
  std::atomic<bool> ended{false};
  std::thread ender([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Set before the reset: the second claim may succeed as soon as the first instance is gone,
    // and in the other order it could return before the flag is true.
    ended = true;
    first.reset();
  });
  InstanceServer second;
  // Neither handed to the quitting instance nor run beside it.
  EXPECT_EQ(second.claim(name, InstanceAction::ShowEditor, error), InstanceServer::Claim::Primary)
      << error;
  // A claim that did not wait would return within the 300 ms sleep and find this still false.
  EXPECT_TRUE(ended.load());
  ender.join();
}

TEST(EditorKeys, RunnerKeys) {
  struct Case {
    uint32_t keysym;
    int vk;
  };
  // Several keysyms share one key: Shift+Tab arrives as ISO_Left_Tab, and both cases of a letter
  // give its capital. Keys the runner has no use for, such as F2 and b, give 0.
  const Case cases[] = {
      {XKB_KEY_BackSpace, kVkBack},
      {XKB_KEY_Tab, kVkTab},
      {XKB_KEY_ISO_Left_Tab, kVkTab},
      {XKB_KEY_Return, kVkReturn},
      {XKB_KEY_KP_Enter, kVkReturn},
      {XKB_KEY_Escape, kVkEscape},
      {XKB_KEY_v, 'V'},
      {XKB_KEY_V, 'V'},
      {XKB_KEY_a, 'A'},  // Ctrl+A selects all; a plain "a" stays text (see onEditorKey)
      {XKB_KEY_c, 'C'},  // Ctrl+C copies, Ctrl+X cuts
      {XKB_KEY_X, 'X'},
      {XKB_KEY_Left, kVkLeft},
      {XKB_KEY_KP_Right, kVkRight},
      {XKB_KEY_Home, kVkHome},
      {XKB_KEY_End, kVkEnd},
      {XKB_KEY_Delete, kVkDelete},
      {XKB_KEY_F2, 0},
      {XKB_KEY_b, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(runnerKeyFor(c.keysym), c.vk) << c.keysym;
}

TEST(EditorKeys, TypedTextAsUtf16Units) {
  using V = std::vector<uint32_t>;
  EXPECT_EQ(utf16UnitsOfTypedText("aZ"), (V{'a', 'Z'}));
  // Two bytes join as (0x03 << 6) | 0x29 = 0xE9.
  EXPECT_EQ(utf16UnitsOfTypedText("\xC3\xA9"), (V{0xE9}));                    // é
  // Above U+FFFF a character takes two units: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits
  // 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
  EXPECT_EQ(utf16UnitsOfTypedText("\xF0\x9F\x98\x80"), (V{0xD83D, 0xDE00}));  // U+1F600
  EXPECT_EQ(utf16UnitsOfTypedText("\r\t\x7F\x01"), V{});                      // controls
  // The literal is split because a is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(utf16UnitsOfTypedText("\xFF"
                                  "a"),
            (V{0xFFFD, 'a'}));                                                    // bad byte
  EXPECT_EQ(utf16UnitsOfTypedText("\xE2\x82"), (V{0xFFFD, 0xFFFD}));              // truncated
  // These bytes would decode to 0xD800, half of a surrogate pair, which UTF-8 forbids. Each of the
  // three bytes becomes its own replacement character.
  EXPECT_EQ(utf16UnitsOfTypedText("\xED\xA0\x80"), (V{0xFFFD, 0xFFFD, 0xFFFD}));  // surrogate
}

TEST(AppIcon, DrawnAtEverySize) {
  for (int32_t edge : {16, 22, 32, 64}) {
    const RgbaImage img = drawAppIcon(edge);
    ASSERT_EQ(img.width(), edge);
    const Color centre = img.pixel(edge / 2, edge / 2);
    EXPECT_EQ(centre.b, 255) << edge;                                            // the cyan dot
    EXPECT_EQ(img.pixel(edge / 5, edge / 5), (Color{24, 28, 38, 255})) << edge;  // the tile
    EXPECT_EQ(img.pixel(0, 0).a, 0) << edge;                                     // rounded corner
    const std::vector<uint32_t> words = argbWords(img);
    ASSERT_EQ(words.size(), static_cast<size_t>(edge * edge));
    // Rows follow each other without padding: at edge 16 the pixel (3, 3) is word 3 * 16 + 3 = 51.
    // Alpha is the top byte, then 24, 28 and 38 as 0x18, 0x1C and 0x26.
    EXPECT_EQ(words[static_cast<size_t>(edge / 5 * edge + edge / 5)], 0xFF181C26u) << edge;
  }
}

}  // namespace
}  // namespace pinmark::linux_host
