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
#include "editor/hotkey_capture.h"
#include "editor/ops/community_ops.h"
#include "editor/ops/share_ops.h"
#include "editor/ops/sign_in_ops.h"
#include "editor/slider_number.h"
#include "ui/text_edit.h"

namespace pinmark {

namespace {

// The text fields that take typed characters, each with its limit in characters (grapheme
// clusters, what the dialogs' counters show).
struct TextField {
  std::string_view id;
  std::string Editor::*text;
  size_t limit;
};

constexpr TextField kTextFields[] = {
    {"login_ident", &Editor::loginIdent, 60},   {"login_email", &Editor::loginEmail, 80},
    {"login_pass", &Editor::loginPass, 60},     {"share_name", &Editor::shareName, 50},
    {"share_desc", &Editor::shareDesc, 160},    {"comm_search", &Editor::commSearch, 40},
    {"rename_input", &Editor::renameInput, 40}, {"game_program", &Editor::gameProgramInput, 60},
};

constexpr std::string_view kHexFieldId = "color_hex";
constexpr size_t kHexFieldLength = 7;  // "#" and six digits

const TextField* findTextField(std::string_view id) {
  for (const TextField& f : kTextFields) {
    if (f.id == id) return &f;
  }
  return nullptr;
}

// The text of the focused field (the hex field and the number boxes included), or null when none
// is focused.
std::string* focusedText(Editor& ed) {
  if (ed.input.focusedId == kHexFieldId) return &ed.colorHexInput;
  if (focusedSliderNumber(ed)) return &ed.sliderNumberInput;
  const TextField* f = findTextField(ed.input.focusedId);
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

// The hex colour field takes "#" at its start and hexadecimal digits (upper-cased, a "#" put in
// front of the first) up to seven characters; the seventh applies the colour at once.
Typed typeIntoHexField(Editor& ed, char32_t ch) {
  std::string& text = ed.colorHexInput;
  InputState& in = ed.input;
  syncCaret(in, text);
  const ByteRange sel = selectedRange(in);
  const bool hasHash =
      sel.begin > 0 ? text.front() == '#' : sel.end < text.size() && text[sel.end] == '#';
  if (ch == '#') {
    if (sel.begin != 0 || hasHash) return Typed::Ignored;
    return insertAtCaret(in, text, "#", kHexFieldLength) ? Typed::Taken : Typed::Full;
  }
  if (!isHexDigit(ch) || (hasHash && sel.begin == 0)) return Typed::Ignored;
  std::string add;
  if (!hasHash && sel.begin == 0) add += '#';
  add.push_back(static_cast<char>(ch >= 'a' ? ch - 'a' + 'A' : ch));
  if (text.size() - (sel.end - sel.begin) + add.size() > kHexFieldLength) return Typed::Full;
  insertAtCaret(in, text, add, kHexFieldLength);
  if (text.size() == kHexFieldLength && in.caret == text.size()) ed.commitColorHex();
  return Typed::Taken;
}

// A number box takes what fits a number of its slider (see sliderNumberChar).
Typed typeIntoSliderNumber(Editor& ed, const SliderField& f, char32_t ch) {
  std::string& text = ed.sliderNumberInput;
  InputState& in = ed.input;
  syncCaret(in, text);
  const char c = sliderNumberChar(f, text, selectedRange(in), ch);
  if (c == 0) return Typed::Ignored;
  return insertAtCaret(in, text, std::string_view(&c, 1), kSliderNumberLength) ? Typed::Taken
                                                                               : Typed::Full;
}

// The field's limit for its text about to take add: the search box takes a whole game code,
// which is longer than any search.
size_t limitFor(const TextField& f, const std::string& text, std::string_view add) {
  if (f.text == &Editor::commSearch && (isGameCodeSearch(text) || isGameCodeSearch(add))) {
    return codes::kMaxTextBytes;
  }
  return f.limit;
}

// A character typed into the focused field: it replaces the selection or goes in at the caret.
Typed typeChar(Editor& ed, char32_t ch) {
  if (!isTypable(ch)) return Typed::Ignored;
  if (ed.input.focusedId == kHexFieldId) return typeIntoHexField(ed, ch);
  if (const SliderField* number = focusedSliderNumber(ed)) {
    return typeIntoSliderNumber(ed, *number, ch);
  }
  const TextField* f = findTextField(ed.input.focusedId);
  if (!f) return Typed::Full;
  std::string utf8;
  appendUtf8(utf8, static_cast<int32_t>(ch));
  return insertAtCaret(ed.input, ed.*f->text, utf8, limitFor(*f, ed.*f->text, utf8)) ? Typed::Taken
                                                                                     : Typed::Full;
}

// Ctrl+C and Ctrl+X: the selected clusters go to the clipboard (a cut removes them). Nothing
// selected leaves the clipboard as it is; a masked field (the password) gives nothing away.
void copySelection(Editor& ed, std::string& text, bool cut) {
  InputState& in = ed.input;
  if (in.focusedId == "login_pass") return;
  syncCaret(in, text);
  const ByteRange r = selectedRange(in);
  if (r.empty() || !ed.callbacks.onCopyText) return;
  ed.callbacks.onCopyText(std::string_view(text).substr(r.begin, r.end - r.begin));
  if (cut) deleteBackward(in, text);
}

// The caret keys of the focused field; false when no field has the keyboard.
bool handleCaretKey(Editor& ed, int vk) {
  std::string* text = focusedText(ed);
  if (!text) return false;
  InputState& in = ed.input;
  const bool shift = in.shiftHeld;
  switch (vk) {
    case kVkBack:
      deleteBackward(in, *text);
      return true;
    case kVkDelete:
      deleteForward(in, *text);
      return true;
    case kVkLeft:
      moveCaret(in, *text, CaretMove::Left, shift);
      return true;
    case kVkRight:
      moveCaret(in, *text, CaretMove::Right, shift);
      return true;
    case kVkHome:
      moveCaret(in, *text, CaretMove::Home, shift);
      return true;
    case kVkEnd:
      moveCaret(in, *text, CaretMove::End, shift);
      return true;
    case kVkLetterA:
      if (!in.ctrlHeld) return false;
      selectAll(in, *text);
      return true;
    case kVkLetterC:
    case kVkLetterX:
      if (!in.ctrlHeld) return false;
      copySelection(ed, *text, vk == kVkLetterX);
      return true;
    default:
      return false;
  }
}

bool handleTab(Editor& ed) {
  if (focusedSliderNumber(ed)) {
    applySliderNumber(ed);
    return true;
  }
  std::string& focus = ed.input.focusedId;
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
  if (focusedSliderNumber(ed)) {
    applySliderNumber(ed);
    return true;
  }
  if (ed.input.focusedId == kHexFieldId) {
    ed.commitColorHex();
    ed.input.focusedId.clear();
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
  if (ed.activeModal.empty() && ed.input.focusedId == "comm_search") {
    searchOrImportCode(ed);
    return true;
  }
  return false;
}

// Escape closes one layer per press, the innermost first: a number box being typed into (its
// value stays as it was) before the dialog it is in.
bool handleEscape(Editor& ed) {
  if (focusedSliderNumber(ed)) {
    cancelSliderNumber(ed);
    return true;
  }
  if (!ed.activeModal.empty()) {
    ed.closeModal();
    return true;
  }
  if (ed.colorPickerOpen) {
    ed.colorPickerOpen = false;
    return true;
  }
  if (ed.input.focusedId == kHexFieldId) {
    ed.commitColorHex();
    ed.input.focusedId.clear();
    return true;
  }
  if (ed.presetMenuOpen) {
    ed.presetMenuOpen = false;
    return true;
  }
  return false;
}

// The community list has no bound of its own here (its page clamps it to the list's height);
// this keeps the target finite and exact whatever the wheel reports.
constexpr double kMaxCommunityScroll = 1e12;

}  // namespace

bool Editor::handleKeyDown(int vk) {
  if (hotkeyCapture >= 0) return captureHotkey(*this, vk);
  if (handleCaretKey(*this, vk)) return true;
  switch (vk) {
    case kVkBack:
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

void Editor::handleChar(char32_t ch) {
  typeChar(*this, ch);
}

void Editor::handlePaste(std::string_view utf8) {
  if (!focusedText(*this)) return;
  if (input.focusedId == kHexFieldId || focusedSliderNumber(*this)) {
    for (size_t i = 0; i < utf8.size();) {
      size_t len = 1;
      const int32_t cp = decodeUtf8(utf8, i, len);
      i += len;
      if (cp >= 0 && typeChar(*this, static_cast<char32_t>(cp)) == Typed::Full) break;
    }
    return;
  }
  // Broken bytes and control characters (line breaks among them) are dropped; what is left goes
  // in as one piece, as much of it as the field's limit takes.
  std::string clean;
  for (size_t i = 0; i < utf8.size();) {
    size_t len = 1;
    const int32_t cp = decodeUtf8(utf8, i, len);
    i += len;
    if (cp >= 0 && isTypable(static_cast<char32_t>(cp))) appendUtf8(clean, cp);
  }
  const TextField* f = findTextField(input.focusedId);
  if (f && !clean.empty()) {
    insertAtCaret(input, this->*f->text, clean, limitFor(*f, this->*f->text, clean));
  }
}

void Editor::handleScroll(int64_t delta) {
  if (!activeModal.empty()) return;
  if (!anim) anim = makeAnimManager(clockFunction());
  // Over the open preset menu the wheel scrolls the menu, not the page beneath.
  if (scrollPresetMenu(*this, delta)) return;
  const double d = 0.4 * static_cast<double>(delta);
  if (activePage == kPageEditor) {
    double& target = pageAnim.settingsTargetScrollY;
    target -= d;
    if (target < 0) target = 0;
    if (target > static_cast<double>(settingsScrollLimit))
      target = static_cast<double>(settingsScrollLimit);
  } else {
    double& target = pageAnim.commTargetScrollY;
    target -= d;
    if (target < 0) target = 0;
    if (target > kMaxCommunityScroll) target = kMaxCommunityScroll;
  }
  stillAnimating = true;
}

}  // namespace pinmark
