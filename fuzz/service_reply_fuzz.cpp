// Service replies as the client reads them: any bytes, decoded into every reply record and
// made into crosshair settings, must neither crash nor misbehave.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "api/client.h"
#include "api/reply_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pinmark;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)parseConfigInto(text);
  Result<JsonValue> doc = parseJson(text);
  if (!doc.ok()) return 0;
  PaginatedResponse page;
  if (decodeReply(*doc, page).ok()) {
    for (const CommunityCrosshair& c : page.items) {
      (void)parseConfigInto(c.configRaw ? &*c.configRaw : nullptr);
    }
  }
  std::vector<CommunityCrosshair> list;
  (void)decodeReply(*doc, list);
  AuthResponse auth;
  (void)decodeReply(*doc, auth);
  GoogleCheckResponse check;
  (void)decodeReply(*doc, check);
  UserProfile profile;
  (void)decodeReply(*doc, profile);
  LikeReply like;
  (void)decodeReply(*doc, like);
  ErrorReply error;
  (void)decodeReply(*doc, error);
  return 0;
}
