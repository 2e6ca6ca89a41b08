// The strict JSON reader: one forward pass over the text with an explicit stack of open
// containers (no recursion, so depth costs heap, not stack), and the number accessors.
#include "base/json_reader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "base/text.h"

namespace pinmark {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A byte shown in an error text: quoted, printable as the character whose code is the byte's
// value, escaped otherwise ('\n', '\x00', '\u0085').
std::string quoteByte(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "'";
  switch (c) {
    case '\a':
      out += "\\a";
      break;
    case '\b':
      out += "\\b";
      break;
    case '\f':
      out += "\\f";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    case '\v':
      out += "\\v";
      break;
    case '\'':
      out += "\\'";
      break;
    case '\\':
      out += "\\\\";
      break;
    default:
      if (c < 0x20 || c == 0x7F) {
        out += "\\x";
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xF]);
      } else if ((c >= 0x80 && c <= 0xA0) || c == 0xAD) {
        out += "\\u00";
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xF]);
      } else if (c >= 0x80) {
        appendUtf8(out, c);
      } else {
        out.push_back(static_cast<char>(c));
      }
  }
  out.push_back('\'');
  return out;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  Result<JsonValue> run() {
    JsonValue root;
    JsonValue* target = &root;  // the value to read next
    skipSpace();
    for (;;) {
      if (!readValue(*target)) return failure();
      // After a value: close containers and find the next value to read.
      for (;;) {
        skipSpace();
        if (stack_.empty()) {
          if (pos_ < s_.size()) return invalid("after top-level value");
          return root;
        }
        if (pos_ >= s_.size()) return Result<JsonValue>::fail("unexpected end of JSON input");
        JsonValue& top = *stack_.back();
        const char c = s_[pos_];
        if (top.isArray()) {
          if (c == ']') {
            ++pos_;
            stack_.pop_back();
            continue;
          }
          if (c != ',') return invalid("after array element");
          ++pos_;
          skipSpace();
          target = &top.items.emplace_back();
          break;
        }
        if (c == '}') {
          ++pos_;
          stack_.pop_back();
          continue;
        }
        if (c != ',') return invalid("after object key:value pair");
        ++pos_;
        skipSpace();
        target = readMember(top);
        if (target == nullptr) return failure();
        break;
      }
    }
  }

 private:
  Result<JsonValue> failure() { return Result<JsonValue>::fail(error_); }

  Result<JsonValue> invalid(std::string_view context) {
    setInvalid(context);
    return failure();
  }

  // Records "invalid character 'x' <context>" for the byte at pos_, or the end-of-input error.
  bool setInvalid(std::string_view context) {
    if (pos_ >= s_.size()) {
      error_ = "unexpected end of JSON input";
    } else {
      error_ = "invalid character " + quoteByte(s_[pos_]) + " " + std::string(context);
    }
    return false;
  }

  void skipSpace() {
    while (pos_ < s_.size() && isSpace(s_[pos_]))
      ++pos_;
  }

  // Reads the value at pos_ into v. For a container this opens it (pushes it) and goes on
  // with its first child, and so on down, until a scalar or an empty container is complete;
  // run() then continues with the siblings and closing brackets.
  bool readValue(JsonValue& v) {
    JsonValue* cur = &v;
    for (;;) {
      if (pos_ >= s_.size()) return setInvalid("");
      const char c = s_[pos_];
      if (c == '[' || c == '{') {
        if (stack_.size() >= kJsonMaxDepth) {
          error_ = "exceeded max depth";
          return false;
        }
        ++pos_;
        stack_.push_back(cur);
        skipSpace();
        if (c == '[') {
          cur->kind = JsonValue::Kind::Array;
          if (pos_ < s_.size() && s_[pos_] == ']') {
            ++pos_;
            stack_.pop_back();
            return true;
          }
          cur = &cur->items.emplace_back();
        } else {
          cur->kind = JsonValue::Kind::Object;
          if (pos_ < s_.size() && s_[pos_] == '}') {
            ++pos_;
            stack_.pop_back();
            return true;
          }
          cur = readMember(*cur);
          if (cur == nullptr) return false;
        }
        continue;  // read the first child
      }
      if (c == '"') {
        cur->kind = JsonValue::Kind::String;
        return readString(cur->text);
      }
      if (c == '-' || isDigit(c)) {
        cur->kind = JsonValue::Kind::Number;
        return readNumber(cur->text);
      }
      if (c == 't') {
        cur->kind = JsonValue::Kind::Bool;
        cur->boolean = true;
        return readLiteral("true");
      }
      if (c == 'f') {
        cur->kind = JsonValue::Kind::Bool;
        return readLiteral("false");
      }
      if (c == 'n') return readLiteral("null");
      return setInvalid("looking for beginning of value");
    }
  }

  // Reads `"key" :` and white space after it, appends the member and returns its value slot.
  JsonValue* readMember(JsonValue& object) {
    if (pos_ >= s_.size() || s_[pos_] != '"') {
      setInvalid("looking for beginning of object key string");
      return nullptr;
    }
    std::string key;
    if (!readString(key)) return nullptr;
    skipSpace();
    if (pos_ >= s_.size() || s_[pos_] != ':') {
      setInvalid("after object key");
      return nullptr;
    }
    ++pos_;
    skipSpace();
    return &object.members.emplace_back(std::move(key), JsonValue{}).second;
  }

  bool readLiteral(std::string_view word) {
    for (size_t k = 0; k < word.size(); ++k, ++pos_) {
      if (pos_ >= s_.size()) return setInvalid("");
      if (s_[pos_] != word[k]) {
        return setInvalid("in literal " + std::string(word) + " (expecting '" +
                          std::string(1, word[k]) + "')");
      }
    }
    return true;
  }

  bool readDigits() {
    const size_t start = pos_;
    while (pos_ < s_.size() && isDigit(s_[pos_]))
      ++pos_;
    return pos_ > start;
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)? ; the source text is kept.
  bool readNumber(std::string& out) {
    const size_t start = pos_;
    if (s_[pos_] == '-') ++pos_;
    if (pos_ >= s_.size()) return setInvalid("");
    if (s_[pos_] == '0') {
      ++pos_;
    } else if (!readDigits()) {
      return setInvalid("in numeric literal");
    }
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      if (!readDigits()) return setInvalid("after decimal point in numeric literal");
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
      if (!readDigits()) return setInvalid("in exponent of numeric literal");
    }
    out.assign(s_.substr(start, pos_ - start));
    return true;
  }

  // Four hexadecimal digits at pos_, or -1 with the error set.
  int32_t readHex4() {
    int32_t v = 0;
    for (int k = 0; k < 4; ++k, ++pos_) {
      if (pos_ >= s_.size()) {
        setInvalid("");
        return -1;
      }
      const int h = hexValue(s_[pos_]);
      if (h < 0) {
        setInvalid("in \\u hexadecimal character escape");
        return -1;
      }
      v = v * 16 + h;
    }
    return v;
  }

  // Reads a quoted string at pos_ (which holds '"') and appends its decoded text to out.
  bool readString(std::string& out) {
    ++pos_;
    for (;;) {
      // Copy the run of plain ASCII bytes at once.
      const size_t runStart = pos_;
      while (pos_ < s_.size()) {
        const auto b = static_cast<unsigned char>(s_[pos_]);
        if (b < 0x20 || b == '"' || b == '\\' || b >= 0x80) break;
        ++pos_;
      }
      out.append(s_.substr(runStart, pos_ - runStart));
      if (pos_ >= s_.size()) return setInvalid("");
      const auto b = static_cast<unsigned char>(s_[pos_]);
      if (b == '"') {
        ++pos_;
        return true;
      }
      if (b < 0x20) return setInvalid("in string literal");
      if (b >= 0x80) {
        size_t len;
        if (decodeUtf8(s_, pos_, len) < 0) {
          out += kReplacementUtf8;
        } else {
          out.append(s_.substr(pos_, len));
        }
        pos_ += len;
        continue;
      }
      // A backslash escape.
      ++pos_;
      if (pos_ >= s_.size()) return setInvalid("");
      const char e = s_[pos_];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out.push_back(e);
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'u': {
          ++pos_;
          int32_t cp = readHex4();
          if (cp < 0) return false;
          if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A high surrogate combines with a directly following \u low surrogate; any
            // other surrogate stands alone and reads as U+FFFD.
            int32_t combined = -1;
            if (cp <= 0xDBFF && pos_ + 1 < s_.size() && s_[pos_] == '\\' && s_[pos_ + 1] == 'u') {
              const size_t save = pos_;
              pos_ += 2;
              const int32_t lo = readHex4();
              if (lo < 0) return false;
              if (lo >= 0xDC00 && lo <= 0xDFFF) {
                combined = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
              } else {
                pos_ = save;  // read it again as an escape of its own
              }
            }
            cp = combined >= 0 ? combined : 0xFFFD;
          }
          appendUtf8(out, cp);
          continue;  // pos_ is already past the escape
        }
        default:
          return setInvalid("in string escape code");
      }
      ++pos_;
    }
  }

  std::string_view s_;
  size_t pos_ = 0;
  std::vector<JsonValue*> stack_;  // open containers, outermost first
  std::string error_;
};

}  // namespace

Result<JsonValue> parseJson(std::string_view text) {
  return Parser(text).run();
}

std::optional<int64_t> jsonInteger(const JsonValue& v) {
  if (!v.isNumber()) return std::nullopt;
  const std::string& t = v.text;
  if (t.find_first_of(".eE") != std::string::npos) return std::nullopt;
  int64_t out = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
  return out;
}

namespace {

// True when a number text whose conversion went out of range is too small rather than too
// large: the power of ten of its first significant digit plus its exponent is negative.
bool isUnderflow(std::string_view t) {
  size_t i = 0;
  if (i < t.size() && t[i] == '-') ++i;
  int64_t lead = 0;  // power of ten of the first non-zero digit
  bool found = false;
  int64_t intDigits = 0;
  for (; i < t.size() && isDigit(t[i]); ++i) {
    if (!found && t[i] != '0') found = true;
    if (found) ++intDigits;
  }
  if (found) {
    lead = intDigits - 1;
  } else if (i < t.size() && t[i] == '.') {
    ++i;
    int64_t zeros = 0;
    for (; i < t.size() && isDigit(t[i]); ++i) {
      if (t[i] != '0') {
        found = true;
        break;
      }
      ++zeros;
    }
    lead = -(zeros + 1);
  }
  if (!found) return true;  // zero never overflows
  while (i < t.size() && t[i] != 'e' && t[i] != 'E')
    ++i;
  int64_t exp = 0;
  if (i < t.size()) {
    ++i;
    bool neg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    for (; i < t.size() && isDigit(t[i]); ++i) {
      if (exp < 1000000) exp = exp * 10 + (t[i] - '0');  // saturate: only the sign matters
    }
    if (neg) exp = -exp;
  }
  return lead + exp < 0;
}

}  // namespace

std::optional<double> jsonReal(const JsonValue& v) {
  if (!v.isNumber()) return std::nullopt;
  const std::string& t = v.text;
  double out = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
  if (r.ptr != t.data() + t.size()) return std::nullopt;
  if (r.ec == std::errc::result_out_of_range) {
    // Below the smallest double the nearest value is zero; beyond the largest there is none.
    if (!isUnderflow(t)) return std::nullopt;
    return (!t.empty() && t[0] == '-') ? -0.0 : 0.0;
  }
  if (r.ec != std::errc() || !std::isfinite(out)) return std::nullopt;
  return out;
}

uint64_t jsonValueCountBound(std::string_view text) {
  uint64_t n = 1;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == ',' || c == '[' || c == '{') {
      ++n;
    }
  }
  return n;
}

}  // namespace pinmark
