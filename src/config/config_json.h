// The JSON form of one crosshair's settings: the thirty members in field order, written
// indented (state file) or compact (service requests, CLI), and read back from a parsed tree
// strictly (state file, CLI) or leniently (settings received from the service).
#pragma once

#include <string>
#include <string_view>

#include "base/json_reader.h"
#include "base/result.h"
#include "config/crosshair_config.h"

namespace pinmark {

// Appends cfg as a JSON object. indentLevel >= 0 gives the indented form nested at that level
// (two spaces per level, one member per line, ": " after each key; the opening brace carries
// no indentation because it follows a key or starts the text); a negative level gives the
// compact form without any white space. Fails, leaving out in an unspecified state, when a
// real is not a finite number.
Status appendCrosshairConfigJson(std::string& out, const CrosshairConfig& cfg, int indentLevel);

enum class ConfigDecodeMode {
  // A member of the wrong JSON type (a string for a number, a fraction or an out-of-range
  // number for an integer, anything but an object for the record) fails the decode.
  Strict,
  // A member of the wrong type keeps the field's value and the other members are still
  // decoded; a value that is not an object leaves the record as it was. Never fails.
  Lenient,
};

// Decodes a settings object over `into`: members are matched to fields by exact name, else
// regardless of ASCII letter case, in document order (a later duplicate wins); unknown
// members are ignored; null or missing members leave their fields. `path` names the record in
// error texts ("config" gives "... into field config.size of type int64", see jsonTypeError).
Status decodeCrosshairConfig(const JsonValue& value, CrosshairConfig& into, ConfigDecodeMode mode,
                             std::string_view path = {});

}  // namespace pinmark
