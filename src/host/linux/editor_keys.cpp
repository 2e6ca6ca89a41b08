// Keysyms and typed text of the editor window in the runner's terms.
#include "host/linux/editor_keys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include "base/text.h"
#include "editor/editor.h"
#include "host/host_messages.h"

namespace pinmark::linux_host {

// Splits editor input into two routes: keysyms that act as commands become key codes, while typed
// UTF-8 becomes UTF-16 units. Letters are listed in both cases, so Shift or Caps Lock does not
// change the code.
int runnerKeyFor(uint32_t keysym) {
  switch (keysym) {
    case XKB_KEY_BackSpace:
      return kVkBack;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab:
      return kVkTab;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
      return kVkReturn;
    case XKB_KEY_Escape:
      return kVkEscape;
    case XKB_KEY_v:
    case XKB_KEY_V:
      return kVkLetterV;
    case XKB_KEY_a:
    case XKB_KEY_A:
      return kVkLetterA;
    case XKB_KEY_c:
    case XKB_KEY_C:
      return kVkLetterC;
    case XKB_KEY_x:
    case XKB_KEY_X:
      return kVkLetterX;
    case XKB_KEY_Left:
    case XKB_KEY_KP_Left:
      return kVkLeft;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right:
      return kVkRight;
    case XKB_KEY_Home:
    case XKB_KEY_KP_Home:
      return kVkHome;
    case XKB_KEY_End:
    case XKB_KEY_KP_End:
      return kVkEnd;
    case XKB_KEY_Delete:
    case XKB_KEY_KP_Delete:
      return kVkDelete;
    default:
      return 0;
  }
}

std::vector<uint32_t> utf16UnitsOfTypedText(std::string_view utf8) {
  std::vector<uint32_t> out;
  size_t i = 0;
  while (i < utf8.size()) {
    size_t len = 1;
    const int32_t decoded = decodeUtf8(utf8, i, len);
    i += len;
    const uint32_t cp = decoded < 0 ? 0xFFFDu : static_cast<uint32_t>(decoded);
    // Dropped after decoding, so the control bytes that Backspace, Tab, Return or Escape can
    // produce as text are not delivered beside their key codes.
    if (cp < 0x20 || cp == 0x7F) continue;
    if (cp >= 0x10000) {
      // Beyond the 16-bit range a character takes two units, high surrogate first: U+1F600 leaves
      // 0xF600, which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
      out.push_back(0xD800 + ((cp - 0x10000) >> 10));
      out.push_back(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out.push_back(cp);
    }
  }
  return out;
}

}  // namespace pinmark::linux_host
