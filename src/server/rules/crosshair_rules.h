// What a crosshair's name, description, game tag and settings object may be, with the texts
// shown to the user when they are not, and the settings' stored form.
#pragma once

#include <string>
#include <string_view>

#include "base/json_reader.h"
#include "base/result.h"

namespace pinmark::server {

inline constexpr size_t kNameMaxChars = 100;
inline constexpr size_t kDescriptionMaxChars = 500;
// A settings object holds 30 members; room is left for members of later versions, which are
// accepted and dropped, but not for more.
inline constexpr size_t kSettingsMaxMembers = 64;
inline constexpr size_t kSettingsMaxValues = 256;
inline constexpr size_t kSettingsMaxTextBytes = 256;

// Names: not empty, at most 100 characters, no control characters. Takes the trimmed name.
std::string checkCrosshairName(std::string_view name);
// Descriptions: at most 500 characters; line breaks and tabs are the only control characters.
std::string checkDescription(std::string_view description);

// The stored form of a settings object received in a request: every setting, in the record's
// order, with defaults for the members not sent; members of other names are dropped. Fails
// with a text for the user when the value is not an object, is too large, or holds a setting
// of the wrong type.
Result<std::string> storedSettings(const JsonValue& settings);

}  // namespace pinmark::server
