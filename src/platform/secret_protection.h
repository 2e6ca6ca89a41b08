// Protection of the stored sign-in token: the text kept on disk is never the token itself.
// Windows protects it for the current user with the system's data protection service; POSIX
// seals it with a random per-user key kept in the user's configuration directory.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace pinmark {

// The protected form of a token: this scheme's marker prefix followed by base64 text.
Result<std::string> protectSecret(std::string_view plain);

// True when a stored value carries a protection marker (of any scheme this program knows).
bool isProtectedSecret(std::string_view stored);

// The plain token of a stored value. A value without a marker is a plain token from an older
// file and comes back unchanged. A marked value that cannot be unprotected (other user, other
// machine, lost key, damaged text, another platform's scheme) fails.
Result<std::string> unprotectSecret(std::string_view stored);

}  // namespace pinmark
