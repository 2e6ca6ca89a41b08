// Feeds arbitrary text to both game-code readers. Every input must fail cleanly or give a
// code that writes back to a text reading as the same code; an imported crosshair exports
// to codes that read back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "codes/code_conversion.h"
#include "codes/cs_code.h"
#include "codes/valorant_code.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pinmark::codes;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (auto cs = decodeCsCode(text); cs.ok()) {
    const std::string written = encodeCsCode(*cs);
    auto again = decodeCsCode(written);
    if (!again.ok() || !(*again == *cs) || encodeCsCode(*again) != written) std::abort();
  }

  if (auto val = decodeValorantCode(text); val.ok()) {
    const std::string written = encodeValorantCode(*val);
    auto again = decodeValorantCode(written);
    if (!again.ok()) std::abort();
    for (ValorantSection section : kValorantSections) {
      for (const ValorantKey& k : valorantKeys(section)) {
        if (valorantValue(*again, section, k.key) != valorantValue(*val, section, k.key)) {
          std::abort();
        }
      }
    }
    if (encodeValorantCode(*again) != written) std::abort();
  }
  // Whatever imports exports again to codes that read back.
  if (auto imported = importGameCode(text, size % 2 == 0 ? 1080 : 1441); imported.ok()) {
    for (const char* format : {"cs", "cs-legacy", "valorant"}) {
      auto exported = exportGameCode(imported->config, format, 1080);
      if (!exported.ok() || !importGameCode(exported->text, 1080).ok()) std::abort();
    }
  }
  return 0;
}
