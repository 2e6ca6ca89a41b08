// Game codes to and from Pinmark crosshairs. Imports say in words what the crosshair cannot
// show exactly; exports say what the code cannot hold. Sizes are pixels at a render height.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "codes/cs_code.h"
#include "codes/valorant_code.h"
#include "config/crosshair_config.h"

namespace pinmark::codes {

// The render height used where no monitor is known (pinmark-cli).
inline constexpr int64_t kDefaultRenderHeight = 1080;
// Heights accepted; others are clamped into this range.
inline constexpr int64_t kMinRenderHeight = 240, kMaxRenderHeight = 65535;

enum class GameCodeKind { Cs, Valorant };

struct ImportedCrosshair {
  GameCodeKind kind = GameCodeKind::Cs;
  CrosshairConfig config;
  std::vector<std::string> approximations;  // one sentence each, for users
};

struct ExportedCode {
  std::string text;
  std::vector<std::string> lost;  // one sentence each, for users
};

// The pixel geometry CS draws a cross with at a render height: arm length, thickness and gap
// (distance from the centre square to each arm).
struct CsCrossPixels {
  int64_t length = 0, thickness = 1, gap = 0;
};
CsCrossPixels csCross(const CsCode& code, int64_t height);

ImportedCrosshair importCsCode(const CsCode& code, int64_t height);
ImportedCrosshair importValorantCode(const ValorantCode& code, int64_t height);

// The kind of code the text's first characters say (after white space): "CS" for CS codes,
// "0" for Valorant codes; nothing for other text.
std::optional<GameCodeKind> detectGameCode(std::string_view text);
// The reason text of a text that is no game code.
std::string notAGameCode();

// Reads a CS or Valorant code (chosen by its first characters) and imports it.
Result<ImportedCrosshair> importGameCode(std::string_view text, int64_t height);

// The CS code of a crosshair in the current ("CS…") or legacy v1 ("CSGO-…") layout.
CsCode exportCsCode(const CrosshairConfig& cfg, CsLayout layout, int64_t height,
                    std::vector<std::string>& lost);
ValorantCode exportValorantCode(const CrosshairConfig& cfg, int64_t height,
                                std::vector<std::string>& lost);

// The CS console commands that set every cvar of a code, one per line.
std::string csConsoleCommands(const CsCode& code);

// The code text for each export form: "cs", "cs-legacy", "cs-commands", "valorant".
Result<ExportedCode> exportGameCode(const CrosshairConfig& cfg, std::string_view format,
                                    int64_t height);

}  // namespace pinmark::codes
