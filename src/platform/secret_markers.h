// Marker prefixes of the stored-token protection schemes. Both are known on every platform
// so that a value sealed elsewhere is recognised (and then refused) instead of being taken
// for a plain token.
#pragma once

#include <string_view>

namespace pinmark::secret_markers {

// POSIX: libsodium secretbox with the per-user key file; base64(nonce || box) follows.
inline constexpr std::string_view kSodiumBox = "pinmark-sbox1:";
// Windows: the per-user data protection service; base64 of the protected blob follows.
inline constexpr std::string_view kDpapi = "pinmark-dpapi1:";

}  // namespace pinmark::secret_markers
