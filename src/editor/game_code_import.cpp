// Game codes in the editor: which search texts are codes, the render height, the import into
// an own preset, and the codes of the active crosshair.
#include <algorithm>
#include <string>
#include <utility>

#include "base/text.h"
#include "codes/code_conversion.h"
#include "editor/community_layout.h"
#include "editor/editor.h"
#include "editor/frame_parts.h"
#include "editor/game_codes.h"
#include "editor/preset_names.h"
#include "editor/preset_store.h"

namespace pinmark {

namespace {

// The longest toast text: the approximations beyond it end in "...".
constexpr size_t kToastCodePoints = 150;
// "CS" and this many more characters before a text is taken for a CS2 code (codes have 44).
constexpr size_t kMinCsCodeTail = 18;

bool hasWhiteSpace(std::string_view s) {
  return std::ranges::any_of(s, [](char c) { return c == ' ' || c == '\t'; });
}

std::string joined(const std::vector<std::string>& sentences) {
  std::string out;
  for (const std::string& s : sentences) {
    if (!out.empty()) out += ' ';
    out += s;
  }
  return out;
}

}  // namespace

bool isGameCodeSearch(std::string_view search) {
  const std::string_view t = trimUnicodeSpace(search);
  if (t.starts_with("0;") || t.starts_with("CSGO-")) return true;
  return t.starts_with("CS") && t.size() >= 2 + kMinCsCodeTail && !hasWhiteSpace(t);
}

int64_t gameCodeRenderHeight(const Editor& ed) {
  const int64_t h = ed.callbacks.overlayMonitorHeight ? ed.callbacks.overlayMonitorHeight() : 0;
  if (h <= 0) return codes::kDefaultRenderHeight;
  return std::clamp(h, codes::kMinRenderHeight, codes::kMaxRenderHeight);
}

void importGameCode(Editor& ed, std::string_view text) {
  Result<codes::ImportedCrosshair> imported =
      codes::importGameCode(trimUnicodeSpace(text), gameCodeRenderHeight(ed));
  if (!imported.ok()) {
    ed.showToast("Cannot import the code: " + displayText(imported.error(), kToastCodePoints),
                 true);
    return;
  }
  const bool cs = imported.value().kind == codes::GameCodeKind::Cs;
  // Like any import: a taken name gets a number, as "CS2 crosshair (2)".
  const std::string name = freePresetName(ed.state, cs ? "CS2 crosshair" : "Valorant crosshair");
  activateOwnPreset(ed, name, imported.value().config);
  std::string toast = "Imported \"" + name + "\"";
  const std::vector<std::string>& notes = imported.value().approximations;
  toast += notes.empty() ? std::string(cs ? " from the CS2 code" : " from the Valorant code")
                         : " (approximated: " + joined(notes) + ")";
  ed.showToast(displayText(toast, kToastCodePoints));
}

GameCodeTexts activeGameCodes(const Editor& ed) {
  const CrosshairConfig& cfg = ed.state.config;
  const int64_t h = gameCodeRenderHeight(ed);
  GameCodeTexts out;
  const codes::CsCode cs = codes::exportCsCode(cfg, codes::CsLayout::CurrentV1, h, out.lost);
  out.csCode = codes::encodeCsCode(cs);
  // One line that the game's console takes whole: the commands separated by "; ".
  for (char c : codes::csConsoleCommands(cs)) {
    if (c != '\n') {
      out.csCommands += c;
    } else if (!out.csCommands.empty() && !out.csCommands.ends_with("; ")) {
      out.csCommands += "; ";
    }
  }
  if (out.csCommands.ends_with("; ")) out.csCommands.resize(out.csCommands.size() - 2);
  out.valorantCode = codes::encodeValorantCode(codes::exportValorantCode(cfg, h, out.lost));
  // Both exports name the losses every code shares; each is said once.
  std::vector<std::string> once;
  for (std::string& s : out.lost) {
    if (std::ranges::find(once, s) == once.end()) once.push_back(std::move(s));
  }
  out.lost = std::move(once);
  return out;
}

void openGameCodeDialog(Editor& ed) {
  ed.presetMenuOpen = false;
  ed.openModal(modal::kGameCode);
  ed.input.focusedId.clear();
}

}  // namespace pinmark
