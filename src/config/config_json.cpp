// Writing and reading the JSON form of CrosshairConfig through one table of its fields.
#include "config/config_json.h"

#include <array>
#include <cassert>
#include <cmath>

#include "base/json_members.h"
#include "base/json_text.h"

namespace pinmark {

namespace {

using C = CrosshairConfig;
using Field = JsonMember<C>;

// Every field with its JSON key, in field order (the order in which they are written).
constexpr std::array<Field, 30> kFields = {{
    {"size", &C::Size},
    {"customLines", &C::CustomLines},
    {"thickness", &C::Thickness},
    {"innerShow", &C::InnerShow},
    {"innerOpacity", &C::InnerOpacity},
    {"innerThickness", &C::InnerThickness},
    {"innerOffset", &C::InnerOffset},
    {"innerHorizLength", &C::InnerHorizLength},
    {"innerVertLength", &C::InnerVertLength},
    {"innerLengthLinked", &C::InnerLengthLinked},
    {"outerShow", &C::OuterShow},
    {"outerOpacity", &C::OuterOpacity},
    {"outerThickness", &C::OuterThickness},
    {"outerOffset", &C::OuterOffset},
    {"outerHorizLength", &C::OuterHorizLength},
    {"outerVertLength", &C::OuterVertLength},
    {"outerLengthLinked", &C::OuterLengthLinked},
    {"centerDot", &C::CenterDot},
    {"dotSize", &C::DotSize},
    {"outline", &C::Outline},
    {"outlineThickness", &C::OutlineThickness},
    {"outlineOpacity", &C::OutlineOpacity},
    {"enableHue", &C::EnableHue},
    {"hue", &C::Hue},
    {"color", &C::Color},
    {"opacity", &C::Opacity},
    {"rotation", &C::Rotation},
    {"crosshair", &C::Crosshair},
    {"offsetX", &C::OffsetX},
    {"offsetY", &C::OffsetY},
}};

// One scalar in its JSON form; a real that is not a finite number fails.
template <class T>
Status appendValue(std::string& out, const T& v) {
  // The exact field type picks the branch at compile time, and whatever is not int64_t, double or
  // bool goes to the string branch. A field of a new type needs a branch of its own here.
  if constexpr (std::is_same_v<T, int64_t>) {
    AppendJsonInt(out, v);
  } else if constexpr (std::is_same_v<T, double>) {
    if (!AppendJsonReal(out, v)) {
      // JSON has no form for these values. NaN is tested first because it would fail the v > 0
      // comparison and be named -Inf.
      return Status::Fail(std::string("json: unsupported value: ") + (std::isnan(v) ? "NaN"
                                                                      : v > 0       ? "+Inf"
                                                                                    : "-Inf"));
    }
  } else if constexpr (std::is_same_v<T, bool>) {
    out.append(v ? "true" : "false");
  } else {
    AppendJsonString(out, v);
  }
  return Status::Ok();
}

// Starts a new line and indents it: level 2 gives a line break and four spaces.
void appendIndent(std::string& out, size_t level) {
  out.push_back('\n');
  out.append(level * 2, ' ');
}

}  // namespace

// Walks kFields, the same table the decoder uses, so a field added there is both written and read.
// Level 0 starts with a brace, a line break and "size": 40 indented by two spaces; level -1 gives
// {"size":40, and so on.
Status AppendCrosshairConfigJson(std::string& out, const CrosshairConfig& cfg, int indentLevel) {
  const bool indent = indentLevel >= 0;
  out.push_back('{');
  bool first = true;
  for (const Field& f : kFields) {
    if (!first) out.push_back(',');
    first = false;
    // The cast is reached only for levels of 0 or more; a negative level would turn into a huge
    // count of spaces.
    if (indent) appendIndent(out, static_cast<size_t>(indentLevel) + 1);
    AppendJsonString(out, f.name);
    out.append(indent ? ": " : ":");
    Status st = std::visit(
        [&](auto ptr) -> Status {
          // A JsonMember can also hold a reader function, as the game settings table does. kFields
          // has none, but the visitor must compile for that alternative too.
          if constexpr (std::is_same_v<decltype(ptr), Field::Reader>) {
            assert(false && "the settings table holds only scalar fields");
            return Status::Ok();
          } else {
            return appendValue(out, cfg.*ptr);
          }
        },
        f.target);
    // The first failing field ends the writing, before the closing brace.
    if (!st.ok()) return st;
  }
  if (indent) appendIndent(out, static_cast<size_t>(indentLevel));
  out.push_back('}');
  return Status::Ok();
}

// What `into` holds beforehand decides the value of absent members: start from DefaultConfig() for
// the usual defaults, or from a value-initialised record for zeros. Both modes share the field
// table and differ only in how a member error is handled.
Status DecodeCrosshairConfig(const JsonValue& value, CrosshairConfig& into, ConfigDecodeMode mode,
                             std::string_view path) {
  return ReadJsonObject<C>(
      value, kFields, into, path, "CrosshairConfig",
      mode == ConfigDecodeMode::Strict ? JsonMemberErrors::Stop : JsonMemberErrors::Ignore);
}

}  // namespace pinmark
