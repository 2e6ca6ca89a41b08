// One entry for any game code: CS or Valorant chosen by the text's start, and the export
// forms by name.
#include "base/text.h"
#include "codes/code_conversion.h"
#include "codes/code_text.h"

namespace pinmark::codes {

// Cuts the text to kMaxTextBytes before trimming, so the work stays bounded for text of any
// length. Only the first characters after white space are compared: a result names the decoder to
// try and does not mean that the code is valid.
std::optional<GameCodeKind> detectGameCode(std::string_view text) {
  const std::string_view trimmed = trimUnicodeSpace(text.substr(0, kMaxTextBytes));
  if (trimmed.starts_with("CS")) return GameCodeKind::Cs;
  if (trimmed.starts_with("0")) return GameCodeKind::Valorant;
  return std::nullopt;
}

std::string notAGameCode() {
  return "not a game crosshair code: CS codes start with CSGO- or CS, Valorant codes with 0;";
}

Result<ImportedCrosshair> importGameCode(std::string_view text, int64_t height) {
  // The limit counts surrounding white space too, because the text is measured before it is
  // trimmed.
  if (text.size() > kMaxTextBytes) return Status::fail(tooLongText());
  const std::optional<GameCodeKind> kind = detectGameCode(text);
  if (kind == GameCodeKind::Cs) {
    auto cs = decodeCsCode(text);
    if (!cs) return cs.status();
    return importCsCode(*cs, height);
  }
  if (kind == GameCodeKind::Valorant) {
    auto val = decodeValorantCode(text);
    if (!val) return val.status();
    return importValorantCode(*val, height);
  }
  return Status::fail(notAGameCode());
}

// The exporters fill out.lost while the text is built, so text and losses come from the same
// conversion. "cs" and "cs-commands" share the CurrentV1 layout and differ only in how the result
// is written out.
Result<ExportedCode> exportGameCode(const CrosshairConfig& cfg, std::string_view format,
                                    int64_t height) {
  ExportedCode out;
  if (format == "cs") {
    out.text = encodeCsCode(exportCsCode(cfg, CsLayout::CurrentV1, height, out.lost));
  } else if (format == "cs-legacy") {
    out.text = encodeCsCode(exportCsCode(cfg, CsLayout::LegacyV1, height, out.lost));
  } else if (format == "cs-commands") {
    out.text = csConsoleCommands(exportCsCode(cfg, CsLayout::CurrentV1, height, out.lost));
  } else if (format == "valorant") {
    out.text = encodeValorantCode(exportValorantCode(cfg, height, out.lost));
  } else {
    // Format names are matched exactly, including letter case; an empty name ends up here too.
    return Status::fail("unknown code format \"" + std::string(format) +
                        "\"; the formats are cs, cs-legacy, cs-commands and valorant");
  }
  return out;
}

}  // namespace pinmark::codes
