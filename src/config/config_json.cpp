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
    {"size", &C::size},
    {"customLines", &C::customLines},
    {"thickness", &C::thickness},
    {"innerShow", &C::innerShow},
    {"innerOpacity", &C::innerOpacity},
    {"innerThickness", &C::innerThickness},
    {"innerOffset", &C::innerOffset},
    {"innerHorizLength", &C::innerHorizLength},
    {"innerVertLength", &C::innerVertLength},
    {"innerLengthLinked", &C::innerLengthLinked},
    {"outerShow", &C::outerShow},
    {"outerOpacity", &C::outerOpacity},
    {"outerThickness", &C::outerThickness},
    {"outerOffset", &C::outerOffset},
    {"outerHorizLength", &C::outerHorizLength},
    {"outerVertLength", &C::outerVertLength},
    {"outerLengthLinked", &C::outerLengthLinked},
    {"centerDot", &C::centerDot},
    {"dotSize", &C::dotSize},
    {"outline", &C::outline},
    {"outlineThickness", &C::outlineThickness},
    {"outlineOpacity", &C::outlineOpacity},
    {"enableHue", &C::enableHue},
    {"hue", &C::hue},
    {"color", &C::color},
    {"opacity", &C::opacity},
    {"rotation", &C::rotation},
    {"crosshair", &C::crosshair},
    {"offsetX", &C::offsetX},
    {"offsetY", &C::offsetY},
}};

// One scalar in its JSON form; a real that is not a finite number fails.
template <class T>
Status appendValue(std::string& out, const T& v) {
  // The writer is chosen at compile time from the field's type. The last branch takes whatever is
  // not an integer, real or bool, which in kFields is the strings.
  if constexpr (std::is_same_v<T, int64_t>) {
    appendJsonInt(out, v);
  } else if constexpr (std::is_same_v<T, double>) {
    if (!appendJsonReal(out, v)) {
      // JSON has no notation for these values, so the error names which one was found. The test
      // for NaN comes first because NaN compares false with 0 and would otherwise be called
      // "-Inf".
      return Status::fail(std::string("json: unsupported value: ") + (std::isnan(v) ? "NaN"
                                                                      : v > 0       ? "+Inf"
                                                                                    : "-Inf"));
    }
  } else if constexpr (std::is_same_v<T, bool>) {
    out.append(v ? "true" : "false");
  } else {
    appendJsonString(out, v);
  }
  return Status::success();
}

// Starts a new line and indents it by two spaces a level; level 0 gives the newline alone.
void appendIndent(std::string& out, size_t level) {
  out.push_back('\n');
  out.append(level * 2, ' ');
}

}  // namespace

// Driven by kFields, the same table that decodeCrosshairConfig reads with, so the keys written and
// the keys understood stay the same. A new setting needs its entry there to be saved and loaded.
Status appendCrosshairConfigJson(std::string& out, const CrosshairConfig& cfg, int indentLevel) {
  const bool indent = indentLevel >= 0;
  out.push_back('{');
  bool first = true;
  for (const Field& f : kFields) {
    // The comma goes before each member but the first, so none is left hanging before the closing
    // brace.
    if (!first) out.push_back(',');
    first = false;
    // Members sit one level deeper than the braces: at level 1 they get four spaces and the
    // closing brace gets two.
    if (indent) appendIndent(out, static_cast<size_t>(indentLevel) + 1);
    appendJsonString(out, f.name);
    out.append(indent ? ": " : ":");
    Status st = std::visit(
        [&](auto ptr) -> Status {
          // The visitor must compile for every alternative of the target, including Reader,
          // although the entries of kFields are all plain member pointers.
          if constexpr (std::is_same_v<decltype(ptr), Field::Reader>) {
            assert(false && "the settings table holds only scalar fields");
            return Status::success();
          } else {
            return appendValue(out, cfg.*ptr);
          }
        },
        f.target);
    // Stops at the first value that cannot be written. By then out already holds the opening
    // brace, the earlier members and this key, so a caller must discard the text on failure.
    if (!st.ok()) return st;
  }
  if (indent) appendIndent(out, static_cast<size_t>(indentLevel));
  out.push_back('}');
  return Status::success();
}

// Writes straight into the record passed in, so whatever it holds beforehand serves as the
// fallback for members the document lacks. Callers that want defaults must fill them in first.
Status decodeCrosshairConfig(const JsonValue& value, CrosshairConfig& into, ConfigDecodeMode mode,
                             std::string_view path) {
  // The mode only selects how a member of the wrong type is treated; the table and the matching of
  // names are the same for both.
  return readJsonObject<C>(
      value, kFields, into, path, "CrosshairConfig",
      mode == ConfigDecodeMode::Strict ? JsonMemberErrors::Stop : JsonMemberErrors::Ignore);
}

}  // namespace pinmark
