// Recognising protected token values; the same on every platform.
#include "platform/secret_protection.h"
#include "platform/secret_markers.h"

namespace pinmark {

bool isProtectedSecret(std::string_view stored) {
  return stored.starts_with(secret_markers::kSodiumBox) ||
         stored.starts_with(secret_markers::kDpapi);
}

}  // namespace pinmark
