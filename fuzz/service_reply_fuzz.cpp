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
  Result<JsonValue> doc = ParseJson(text);
  if (!doc.ok()) return 0;
  PaginatedResponse page;
  if (DecodeReply(*doc, page).ok()) {
    for (const CommunityCrosshair& c : page.Items) {
      (void)parseConfigInto(c.ConfigRaw ? &*c.ConfigRaw : nullptr);
    }
  }
  std::vector<CommunityCrosshair> list;
  (void)DecodeReply(*doc, list);
  AuthResponse auth;
  (void)DecodeReply(*doc, auth);
  GoogleCheckResponse check;
  (void)DecodeReply(*doc, check);
  UserProfile profile;
  (void)DecodeReply(*doc, profile);
  LikeReply like;
  (void)DecodeReply(*doc, like);
  ErrorReply error;
  (void)DecodeReply(*doc, error);
  return 0;
}
