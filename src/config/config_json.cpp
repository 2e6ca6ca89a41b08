// Writing and reading the JSON form of CrosshairConfig through one table of its fields.
#include "config/config_json.h"

#include <array>
#include <cmath>
#include <variant>

#include "base/json_text.h"
#include "base/text.h"

namespace pinmark {

namespace {

using C = CrosshairConfig;
using FieldPtr = std::variant<int64_t C::*, bool C::*, double C::*, std::string C::*>;

struct Field {
  std::string_view key;
  FieldPtr ptr;
};

// Every field with its JSON key, in field order (the order in which they are written).
const std::array<Field, 30> kFields = {{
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

const Field* findField(std::string_view key) {
  return FindMemberEntry(kFields, key, [](const Field& f) { return f.key; });
}

std::string fieldPath(std::string_view path, std::string_view key) {
  std::string out(path);
  if (!out.empty()) out.push_back('.');
  out.append(key);
  return out;
}

Status decodeField(const Field& f, const JsonValue& v, C& into, std::string_view path) {
  return std::visit(
      [&](auto ptr) -> Status {
        using T = std::remove_reference_t<decltype(into.*ptr)>;
        if constexpr (std::is_same_v<T, int64_t>) {
          if (auto n = JsonInteger(v)) {
            into.*ptr = *n;
            return Status::Ok();
          }
          return JsonTypeError(v, fieldPath(path, f.key), "int64");
        } else if constexpr (std::is_same_v<T, double>) {
          if (auto d = JsonReal(v)) {
            into.*ptr = *d;
            return Status::Ok();
          }
          return JsonTypeError(v, fieldPath(path, f.key), "float64");
        } else if constexpr (std::is_same_v<T, bool>) {
          if (v.isBool()) {
            into.*ptr = v.boolean;
            return Status::Ok();
          }
          return JsonTypeError(v, fieldPath(path, f.key), "bool");
        } else {
          static_assert(std::is_same_v<T, std::string>);
          if (v.isString()) {
            into.*ptr = v.text;
            return Status::Ok();
          }
          return JsonTypeError(v, fieldPath(path, f.key), "string");
        }
      },
      f.ptr);
}

void appendIndent(std::string& out, size_t level) {
  out.push_back('\n');
  out.append(level * 2, ' ');
}

}  // namespace

Status JsonTypeError(const JsonValue& value, std::string_view field, std::string_view type) {
  std::string what;
  switch (value.kind) {
    case JsonValue::Kind::Null:
      what = "null";
      break;
    case JsonValue::Kind::Bool:
      what = "bool";
      break;
    case JsonValue::Kind::Number:
      what = "number";
      // A number that is a number where one is wanted failed on its form or range.
      if (type == "int64" || type == "float64") what += " " + value.text;
      break;
    case JsonValue::Kind::String:
      what = "string";
      break;
    case JsonValue::Kind::Array:
      what = "array";
      break;
    case JsonValue::Kind::Object:
      what = "object";
      break;
  }
  std::string msg = "json: cannot unmarshal " + what + " into ";
  if (field.empty()) {
    msg += "value";
  } else {
    msg += "field ";
    msg.append(field);
  }
  msg += " of type ";
  msg.append(type);
  return Status::Fail(std::move(msg));
}

Status AppendCrosshairConfigJson(std::string& out, const CrosshairConfig& cfg, int indentLevel) {
  const bool indent = indentLevel >= 0;
  out.push_back('{');
  bool first = true;
  for (const Field& f : kFields) {
    if (!first) out.push_back(',');
    first = false;
    if (indent) appendIndent(out, static_cast<size_t>(indentLevel) + 1);
    AppendJsonString(out, f.key);
    out.append(indent ? ": " : ":");
    Status st = std::visit(
        [&](auto ptr) -> Status {
          const auto& v = cfg.*ptr;
          using T = std::remove_cvref_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int64_t>) {
            AppendJsonInt(out, v);
          } else if constexpr (std::is_same_v<T, double>) {
            if (!AppendJsonReal(out, v)) {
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
        },
        f.ptr);
    if (!st.ok()) return st;
  }
  if (indent) appendIndent(out, static_cast<size_t>(indentLevel));
  out.push_back('}');
  return Status::Ok();
}

Status DecodeCrosshairConfig(const JsonValue& value, CrosshairConfig& into, ConfigDecodeMode mode,
                             std::string_view path) {
  if (value.isNull()) return Status::Ok();
  if (!value.isObject()) {
    if (mode == ConfigDecodeMode::Lenient) return Status::Ok();
    return JsonTypeError(value, path, "CrosshairConfig");
  }
  for (const auto& [key, member] : value.members) {
    const Field* f = findField(key);
    if (f == nullptr || member.isNull()) continue;
    Status st = decodeField(*f, member, into, path);
    if (!st.ok() && mode == ConfigDecodeMode::Strict) return st;
  }
  return Status::Ok();
}

}  // namespace pinmark
