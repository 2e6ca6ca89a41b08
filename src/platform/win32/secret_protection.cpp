// Token protection on Windows: the data protection service (CryptProtectData) for the current
// user, never showing any prompt. The stored text is the marker followed by base64 of the
// protected blob.
#include <windows.h>

#include <wincrypt.h>

#include <limits>
#include <string>

#include "base/base64.h"
#include "platform/secret_markers.h"
#include "platform/secret_protection.h"
#include "platform/win32/system_library.h"

namespace pinmark {
namespace {

// Frees a blob the data protection service allocated, on every way out.
class LocalBlob {
 public:
  LocalBlob() = default;
  LocalBlob(const LocalBlob&) = delete;
  LocalBlob& operator=(const LocalBlob&) = delete;
  ~LocalBlob() {
    if (blob.pbData != nullptr) {
      SecureZeroMemory(blob.pbData, blob.cbData);
      LocalFree(blob.pbData);
    }
  }
  DATA_BLOB blob{0, nullptr};
};

std::string errorCode(const char* what) {
  return std::string(what) + " (error " + std::to_string(GetLastError()) + ")";
}

// The data protection functions, from the crypto library loaded when a token is first sealed or
// opened (most runs of a signed-out player never load it).
using ProtectFn = decltype(&::CryptProtectData);
using UnprotectFn = decltype(&::CryptUnprotectData);

HMODULE crypt32() {
  static const HMODULE module = systemLibrary(L"crypt32.dll");
  return module;
}

bool fitsDword(size_t n) {
  return n <= std::numeric_limits<DWORD>::max();
}

DATA_BLOB inputBlob(std::string_view bytes) {
  DATA_BLOB in;
  in.cbData = static_cast<DWORD>(bytes.size());
  // The service only reads its input; the cast is the API's missing const.
  in.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
  return in;
}

}  // namespace

Result<std::string> protectSecret(std::string_view plain) {
  if (!fitsDword(plain.size())) return Result<std::string>::fail("the token is too long");
  DATA_BLOB in = inputBlob(plain);
  LocalBlob out;
  const auto protect = procAddress<ProtectFn>(crypt32(), "CryptProtectData");
  if (!protect) return Result<std::string>::fail("cannot protect the token (no crypt32.dll)");
  if (!protect(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out.blob)) {
    return Result<std::string>::fail(errorCode("cannot protect the token"));
  }
  const std::string_view sealed(reinterpret_cast<const char*>(out.blob.pbData), out.blob.cbData);
  return std::string(secret_markers::kDpapi) + base64Encode(sealed);
}

Result<std::string> unprotectSecret(std::string_view stored) {
  if (stored.starts_with(secret_markers::kSodiumBox)) {
    return Result<std::string>::fail(
        "the token was sealed with a key of another system and cannot be read here");
  }
  if (!stored.starts_with(secret_markers::kDpapi)) return std::string(stored);

  const auto sealed = base64Decode(stored.substr(secret_markers::kDpapi.size()));
  if (!sealed || sealed->empty() || !fitsDword(sealed->size())) {
    return Result<std::string>::fail("the protected token is damaged");
  }
  DATA_BLOB in = inputBlob(*sealed);
  LocalBlob out;
  const auto unprotect = procAddress<UnprotectFn>(crypt32(), "CryptUnprotectData");
  if (!unprotect) {
    return Result<std::string>::fail("the protected token cannot be opened (no crypt32.dll)");
  }
  if (!unprotect(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out.blob)) {
    return Result<std::string>::fail(errorCode("the protected token cannot be opened"));
  }
  return std::string(reinterpret_cast<const char*>(out.blob.pbData), out.blob.cbData);
}

}  // namespace pinmark
