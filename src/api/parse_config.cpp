// Settings objects received from the service, made complete over the default settings.
#include "api/client.h"
#include "config/config_json.h"

namespace pinmark {

CrosshairConfig parseConfigInto(std::string_view raw) {
  if (raw.empty()) return defaultConfig();
  Result<JsonValue> parsed = parseJson(raw);
  return parseConfigInto(parsed.ok() ? &*parsed : nullptr);
}

CrosshairConfig parseConfigInto(const JsonValue* raw) {
  CrosshairConfig cfg = defaultConfig();
  if (raw != nullptr) {
    // A member of the wrong type keeps its default; the decoder's error is of no use here.
    (void)decodeCrosshairConfig(*raw, cfg, ConfigDecodeMode::Lenient);
  }
  return cfg;
}

}  // namespace pinmark
