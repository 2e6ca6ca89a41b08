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

  if (auto cs = DecodeCsCode(text); cs.ok()) {
    const std::string written = EncodeCsCode(*cs);
    auto again = DecodeCsCode(written);
    if (!again.ok() || !(*again == *cs) || EncodeCsCode(*again) != written) std::abort();
  }

  if (auto val = DecodeValorantCode(text); val.ok()) {
    const std::string written = EncodeValorantCode(*val);
    auto again = DecodeValorantCode(written);
    if (!again.ok()) std::abort();
    for (ValorantSection section : kValorantSections) {
      for (const ValorantKey& k : ValorantKeys(section)) {
        if (ValorantValue(*again, section, k.key) != ValorantValue(*val, section, k.key)) {
          std::abort();
        }
      }
    }
    if (EncodeValorantCode(*again) != written) std::abort();
  }
  // Whatever imports exports again to codes that read back.
  if (auto imported = ImportGameCode(text, size % 2 == 0 ? 1080 : 1441); imported.ok()) {
    for (const char* format : {"cs", "cs-legacy", "valorant"}) {
      auto exported = ExportGameCode(imported->config, format, 1080);
      if (!exported.ok() || !ImportGameCode(exported->text, 1080).ok()) std::abort();
    }
  }
  return 0;
}
