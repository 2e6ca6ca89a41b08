// Crosshair field rules and the stored form of settings.
#include "server/rules/crosshair_rules.h"

#include "config/config_json.h"
#include "config/crosshair_config.h"
#include "server/rules/account_rules.h"

namespace pinmark::server {

namespace {

// Checks the text fields of a crosshair and turns received settings into one regular stored text.
// storedSettings first bounds the size of the tree, then decodes it over the defaults, and finally
// writes the decoded record back as JSON, so the client's own text is never what gets stored. A
// failed decode is repeated member by member just to word the message.
bool hasControl(std::string_view text, bool allowLineBreaks) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (allowLineBreaks && (c == '\n' || c == '\t' || c == '\r')) continue;
    if (u < 0x20 || u == 0x7f) return true;
  }
  return false;
}

// Values in a tree, bounded: counting stops once past the limit.
size_t countValues(const JsonValue& v, size_t limit) {
  // Starts at one for the value itself, so an object with three plain members counts 4.
  size_t n = 1;
  for (const JsonValue& item : v.items) {
    // Besides ending the count early, this keeps limit - n from wrapping below zero, as both are
    // unsigned.
    if (n > limit) return n;
    n += countValues(item, limit - n);
  }
  for (const auto& [key, member] : v.members) {
    if (n > limit) return n;
    n += countValues(member, limit - n);
  }
  return n;
}

// The user's words for the record's JSON types, from the decoder's "... of type T" text.
std::string wantedType(const std::string& decoderError) {
  if (decoderError.ends_with("int64")) return "a whole number";
  if (decoderError.ends_with("float64")) return "a number";
  if (decoderError.ends_with("bool")) return "true or false";
  return "a text";
}

}  // namespace

std::string checkCrosshairName(std::string_view name) {
  if (name.empty()) return "Crosshair name is required.";
  if (countChars(name) > kNameMaxChars)
    return "Crosshair names may be at most 100 characters long.";
  if (hasControl(name, false)) return "Crosshair names may not contain control characters.";
  return {};
}

std::string checkDescription(std::string_view description) {
  if (countChars(description) > kDescriptionMaxChars) {
    return "Descriptions may be at most 500 characters long.";
  }
  if (hasControl(description, true)) return "Descriptions may not contain control characters.";
  return {};
}

Result<std::string> storedSettings(const JsonValue& settings) {
  if (!settings.isObject()) {
    return Result<std::string>::fail("The crosshair settings must be a JSON object.");
  }
  // The cheap member count comes first, so an object with too many members is refused without
  // walking its tree.
  if (settings.members.size() > kSettingsMaxMembers ||
      countValues(settings, kSettingsMaxValues) > kSettingsMaxValues) {
    return Result<std::string>::fail("The crosshair settings are too large.");
  }
  CrosshairConfig cfg = defaultConfig();
  if (Status s = decodeCrosshairConfig(settings, cfg, ConfigDecodeMode::Strict); !s.ok()) {
    // Decode member by member to name the one that failed.
    for (const auto& member : settings.members) {
      JsonValue one;
      one.kind = JsonValue::Kind::Object;
      one.members.push_back(member);
      CrosshairConfig scratch = defaultConfig();
      // Each member is tried alone on fresh defaults, so the first one to fail is the one named. A
      // text sent for a setting decoded as int64 gives "must be a whole number".
      if (Status ms = decodeCrosshairConfig(one, scratch, ConfigDecodeMode::Strict); !ms.ok()) {
        return Result<std::string>::fail("The crosshair setting \"" + member.first + "\" must be " +
                                         wantedType(ms.error()) + ".");
      }
    }
    // Reached when each member decodes alone but the whole object does not.
    return Result<std::string>::fail("The crosshair settings are not valid.");
  }
  // The value count treats a long string as one value, so the two text settings need their own
  // limit in bytes.
  if (cfg.color.size() > kSettingsMaxTextBytes || cfg.crosshair.size() > kSettingsMaxTextBytes) {
    return Result<std::string>::fail("The crosshair settings are too large.");
  }
  std::string out;
  if (Status s = appendCrosshairConfigJson(out, cfg, -1); !s.ok()) {
    return Result<std::string>::fail("The crosshair settings are not valid.");
  }
  return out;
}

}  // namespace pinmark::server
