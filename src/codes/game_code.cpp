// One entry for any game code: CS or Valorant chosen by the text's start, and the export
// forms by name.
#include "base/text.h"
#include "codes/code_conversion.h"
#include "codes/code_text.h"

namespace pinmark::codes {

// Looks at the first characters only, in upper case, and leaves checking the rest to the decoders.
// Cutting the text before trimming bounds the work when a caller passes something huge.
std::optional<GameCodeKind> DetectGameCode(std::string_view text) {
  const std::string_view trimmed = TrimUnicodeSpace(text.substr(0, kMaxTextBytes));
  if (trimmed.starts_with("CS")) return GameCodeKind::Cs;
  if (trimmed.starts_with("0")) return GameCodeKind::Valorant;
  return std::nullopt;
}

std::string NotAGameCode() {
  return "not a game crosshair code: CS codes start with CSGO- or CS, Valorant codes with 0;";
}

// A decoder's own failure is passed on unchanged, so the user sees why a code of a recognised kind
// was refused. The general message is kept for text of neither kind.
Result<ImportedCrosshair> ImportGameCode(std::string_view text, int64_t height) {
  if (text.size() > kMaxTextBytes) return Status::Fail(TooLongText());
  const std::optional<GameCodeKind> kind = DetectGameCode(text);
  if (kind == GameCodeKind::Cs) {
    auto cs = DecodeCsCode(text);
    if (!cs) return cs.status();
    return ImportCsCode(*cs, height);
  }
  if (kind == GameCodeKind::Valorant) {
    auto val = DecodeValorantCode(text);
    if (!val) return val.status();
    return ImportValorantCode(*val, height);
  }
  return Status::Fail(NotAGameCode());
}

// The format name must match exactly. Each branch hands out.lost to the converter along with the
// config, then turns the converted code into text. The forms cs and cs-commands convert to the
// same CurrentV1 code and differ only in that last step.
Result<ExportedCode> ExportGameCode(const CrosshairConfig& cfg, std::string_view format,
                                    int64_t height) {
  ExportedCode out;
  if (format == "cs") {
    out.text = EncodeCsCode(ExportCsCode(cfg, CsLayout::CurrentV1, height, out.lost));
  } else if (format == "cs-legacy") {
    out.text = EncodeCsCode(ExportCsCode(cfg, CsLayout::LegacyV1, height, out.lost));
  } else if (format == "cs-commands") {
    out.text = CsConsoleCommands(ExportCsCode(cfg, CsLayout::CurrentV1, height, out.lost));
  } else if (format == "valorant") {
    out.text = EncodeValorantCode(ExportValorantCode(cfg, height, out.lost));
  } else {
    return Status::Fail("unknown code format \"" + std::string(format) +
                        "\"; the formats are cs, cs-legacy, cs-commands and valorant");
  }
  return out;
}

}  // namespace pinmark::codes
