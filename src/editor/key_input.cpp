// The editor's keyboard and wheel handlers: editing keys, typed characters and pasted text for
// the focused text field, Tab between dialog fields, Enter and Escape, and wheel scrolling.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text.h"
#include "codes/code_text.h"
#include "editor/editor.h"
#include "editor/frame_parts.h"
#include "editor/game_codes.h"
#include "editor/ops/community_ops.h"
#include "editor/ops/share_ops.h"
#include "editor/ops/sign_in_ops.h"

namespace pinmark {

namespace {

// The text fields that take typed characters, each with the byte length below which it still
// takes one more character (so a field may end a few bytes beyond its limit).
struct TextField {
  std::string_view id;
  std::string Editor::*text;
  size_t limit;
};

constexpr TextField kTextFields[] = {
    {"login_ident", &Editor::loginIdent, 60},   {"login_email", &Editor::loginEmail, 80},
    {"login_pass", &Editor::loginPass, 60},     {"share_name", &Editor::shareName, 50},
    {"share_desc", &Editor::shareDesc, 160},    {"comm_search", &Editor::commSearch, 40},
    {"rename_input", &Editor::renameInput, 40},
};

constexpr std::string_view kHexFieldId = "color_hex";
constexpr size_t kHexFieldLength = 7;  // "#" and six digits

const TextField* findTextField(std::string_view id) {
  for (const TextField& f : kTextFields) {
    if (f.id == id) return &f;
  }
  return nullptr;
}

// The text of the focused field (the hex field included), or null when none is focused.
std::string* focusedText(Editor& ed) {
  if (ed.Input.FocusedID == kHexFieldId) return &ed.colorHexInput;
  const TextField* f = findTextField(ed.Input.FocusedID);
  return f ? &(ed.*f->text) : nullptr;
}

bool isTypable(char32_t ch) {
  return ch >= 32 && ch != 127 && !(ch >= 0xD800 && ch <= 0xDFFF) && ch <= 0x10FFFF;
}

bool isHexDigit(char32_t ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// What became of one character offered to the focused field.
enum class Typed {
  Taken,
  Ignored,  // not a character this field takes; later ones may still be
  Full,     // the field takes nothing more
};

// The hex colour field takes "#" into an empty field and hexadecimal digits (upper-cased, a "#"
// put in front when empty) up to seven characters; the seventh applies the colour at once.
Typed typeIntoHexField(Editor& ed, char32_t ch) {
  std::string& text = ed.colorHexInput;
  if (ch == '#') {
    if (!text.empty()) return Typed::Ignored;
    text = "#";
    return Typed::Taken;
  }
  if (!isHexDigit(ch)) return Typed::Ignored;
  if (text.size() >= kHexFieldLength) return Typed::Full;
  if (text.empty()) text = "#";
  text.push_back(static_cast<char>(ch >= 'a' ? ch - 'a' + 'A' : ch));
  if (text.size() == kHexFieldLength) ed.commitColorHex();
  return Typed::Taken;
}

Typed typeChar(Editor& ed, char32_t ch) {
  if (!isTypable(ch)) return Typed::Ignored;
  if (ed.Input.FocusedID == kHexFieldId) return typeIntoHexField(ed, ch);
  const TextField* f = findTextField(ed.Input.FocusedID);
  if (!f) return Typed::Full;
  std::string& text = ed.*f->text;
  // A game code pasted into the search box is taken whole: codes are longer than searches.
  const size_t limit =
      f->text == &Editor::commSearch && isGameCodeSearch(text) ? codes::kMaxTextBytes : f->limit;
  if (text.size() >= limit) return Typed::Full;
  AppendUtf8(text, static_cast<int32_t>(ch));
  return Typed::Taken;
}

// Removes the last character, all bytes of its UTF-8 encoding (at most four bytes, so a text
// that is not valid UTF-8 still loses at least one byte and never more than a character).
void removeLastChar(std::string& text) {
  size_t n = 0;
  while (n < 3 && n < text.size() &&
         (static_cast<unsigned char>(text[text.size() - 1 - n]) & 0xC0) == 0x80)
    ++n;
  text.resize(text.size() - (n < text.size() ? n + 1 : text.size()));
}

bool handleTab(Editor& ed) {
  std::string& focus = ed.Input.FocusedID;
  if (ed.activeModal == modal::kShare) {
    focus = focus == "share_name" ? "share_desc" : "share_name";
    return true;
  }
  if (ed.activeModal == modal::kLogin) {
    if (ed.authTab == 0) {
      focus = focus == "login_ident" ? "login_pass" : "login_ident";
    } else {
      focus = focus == "login_ident"   ? "login_email"
              : focus == "login_email" ? "login_pass"
                                       : "login_ident";
    }
    return true;
  }
  return false;
}

bool handleEnter(Editor& ed) {
  if (ed.Input.FocusedID == kHexFieldId) {
    ed.commitColorHex();
    ed.Input.FocusedID.clear();
    return true;
  }
  if (ed.activeModal == modal::kRename) {
    submitRename(ed);
    return true;
  }
  if (ed.activeModal == modal::kLogin) {
    if (ed.authTab == 1) {
      submitRegister(ed);
    } else {
      submitLogin(ed);
    }
    return true;
  }
  if (ed.activeModal == modal::kShare) {
    submitShare(ed);
    return true;
  }
  if (ed.activeModal.empty() && ed.Input.FocusedID == "comm_search") {
    searchOrImportCode(ed);
    return true;
  }
  return false;
}

// Escape closes one layer per press, the innermost first.
bool handleEscape(Editor& ed) {
  if (!ed.activeModal.empty()) {
    ed.closeModal();
    return true;
  }
  if (ed.colorPickerOpen) {
    ed.colorPickerOpen = false;
    return true;
  }
  if (ed.Input.FocusedID == kHexFieldId) {
    ed.commitColorHex();
    ed.Input.FocusedID.clear();
    return true;
  }
  if (ed.PresetMenuOpen) {
    ed.PresetMenuOpen = false;
    return true;
  }
  return false;
}

// The community list has no bound of its own here (its page clamps it to the list's height);
// this keeps the target finite and exact whatever the wheel reports.
constexpr double kMaxCommunityScroll = 1e12;

}  // namespace

bool Editor::HandleKeyDown(int vk) {
  switch (vk) {
    case kVkBack:
      if (std::string* text = focusedText(*this)) removeLastChar(*text);
      return true;
    case kVkTab:
      return handleTab(*this);
    case kVkReturn:
      return handleEnter(*this);
    case kVkEscape:
      return handleEscape(*this);
    default:
      return false;
  }
}

void Editor::HandleChar(char32_t ch) {
  typeChar(*this, ch);
}

void Editor::HandlePaste(std::string_view utf8) {
  if (!focusedText(*this)) return;
  for (size_t i = 0; i < utf8.size();) {
    size_t len = 1;
    const int32_t cp = DecodeUtf8(utf8, i, len);
    i += len;
    if (cp < 0) continue;  // broken bytes are dropped like control characters
    if (typeChar(*this, static_cast<char32_t>(cp)) == Typed::Full) break;
  }
}

void Editor::HandleScroll(int64_t delta) {
  if (!activeModal.empty()) return;
  if (!anim) anim = NewAnimManager(clockFunction());
  // Over the open preset menu the wheel scrolls the menu, not the page beneath.
  if (scrollPresetMenu(*this, delta)) return;
  const double d = 0.4 * static_cast<double>(delta);
  if (ActivePage == kPageEditor) {
    double& target = pageAnim.SettingsTargetScrollY;
    target -= d;
    if (target < 0) target = 0;
    if (target > static_cast<double>(settingsMaxScr)) target = static_cast<double>(settingsMaxScr);
  } else {
    double& target = pageAnim.CommTargetScrollY;
    target -= d;
    if (target < 0) target = 0;
    if (target > kMaxCommunityScroll) target = kMaxCommunityScroll;
  }
  stillAnimating = true;
}

}  // namespace pinmark
