// The Windows token protection is the system's per-user data protection: the stored blob opens
// with CryptUnprotectData itself, and a blob protected by the system outside this program opens
// through unprotectSecret.
#include <windows.h>

#include <wincrypt.h>

#include <gtest/gtest.h>

#include <string>

#include "base/base64.h"
#include "platform/secret_protection.h"

namespace pinmark {
namespace {

constexpr std::string_view kMarker = "pinmark-dpapi1:";

TEST(DataProtection, StoredTextIsMarkerAndBase64OfTheSystemsBlob) {
  auto stored = protectSecret("dpapi token");
  ASSERT_TRUE(stored.ok()) << stored.error();
  ASSERT_TRUE(stored->starts_with(kMarker)) << *stored;

  auto blob = base64Decode(std::string_view(*stored).substr(kMarker.size()));
  ASSERT_TRUE(blob.has_value());
  DATA_BLOB in{static_cast<DWORD>(blob->size()), reinterpret_cast<BYTE*>(blob->data())};
  DATA_BLOB out{0, nullptr};
  ASSERT_TRUE(
      CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.pbData), out.cbData), "dpapi token");
  LocalFree(out.pbData);

  std::string plain = "made elsewhere";
  DATA_BLOB src{static_cast<DWORD>(plain.size()), reinterpret_cast<BYTE*>(plain.data())};
  DATA_BLOB sealed{0, nullptr};
  ASSERT_TRUE(CryptProtectData(&src, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                               &sealed));
  const std::string text =
      std::string(kMarker) +
      base64Encode(std::string_view(reinterpret_cast<const char*>(sealed.pbData), sealed.cbData));
  LocalFree(sealed.pbData);
  auto back = unprotectSecret(text);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(*back, plain);
}

}  // namespace
}  // namespace pinmark
