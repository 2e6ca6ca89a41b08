// The strict JSON reader: accepted documents, rejected ones with their error texts, string
// decoding, depth limits and the number accessors.
#include "base/json_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace pinmark {
namespace {

// A compact dump of a tree: strings quoted raw (no escaping), numbers as their source text.
std::string dump(const JsonValue& v) {
  // There is no default case, so compilers that check enum switches can point out a kind added
  // later. The return after the switch serves only a value that matches no case.
  switch (v.kind) {
    case JsonValue::Kind::Null:
      return "null";
    case JsonValue::Kind::Bool:
      return v.boolean ? "true" : "false";
    case JsonValue::Kind::Number:
      // The source spelling is kept, so -12.50e+3 is compared as written and not as -12500.
      return v.text;
    case JsonValue::Kind::String:
      return '"' + v.text + '"';
    case JsonValue::Kind::Array: {
      std::string out = "[";
      for (size_t i = 0; i < v.items.size(); ++i)
        out += (i ? "," : "") + dump(v.items[i]);
      return out + "]";
    }
    case JsonValue::Kind::Object: {
      std::string out = "{";
      for (size_t i = 0; i < v.members.size(); ++i) {
        // The inner parentheses matter: without them the conditional's char pointer would be added
        // to the character '"', which is pointer arithmetic and not joining. Members are printed
        // in stored order with duplicates, so {"a": 1, "a": 2} must keep both.
        out += (i ? "," : "") + ('"' + v.members[i].first + "\":") + dump(v.members[i].second);
      }
      return out + "}";
    }
  }
  return "?";
}

TEST(ParseJson, AcceptsStrictDocuments) {
  const struct {
    std::string text;
    std::string want;
  } cases[] = {
      {"null", "null"},
      {" \t\r\n true \n", "true"},
      {"false", "false"},
      {"0", "0"},
      {"-0", "-0"},
      {"-12.50e+3", "-12.50e+3"},
      {"1E-2", "1E-2"},
      {"[]", "[]"},
      {"{}", "{}"},
      {"[1, [2, []], {}]", "[1,[2,[]],{}]"},
      {R"({"a": 1, "a": 2, "b": {"c": [null]}})", R"({"a":1,"a":2,"b":{"c":[null]}})"},
      {R"("\"\\\/\b\f\n\r\t")", "\"\"\\/\b\f\n\r\t\""},
      {R"("\u0041\u00e9\u20ac")", "\"A\xC3\xA9\xE2\x82\xAC\""},
      {R"("\ud83d\ude00")", "\"\xF0\x9F\x98\x80\""},          // surrogate pair
      {R"("\ud83dx")", "\"\xEF\xBF\xBDx\""},                  // lone high
      {R"("\ude00\ud83d")", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},  // low, then high at end
      {R"("\ud83d\u0041")",
       "\"\xEF\xBF\xBD"
       "A\""},  // high, then no low
      {"\"a\xFF"
       "b\xC3\"",
       "\"a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD\""},                                               // invalid UTF-8
      {"\"\xED\xA0\x80\"", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // encoded surrogate
      {"\"\xF0\x9F\x98\x80\"", "\"\xF0\x9F\x98\x80\""},
      {std::string("\"\\u0000\"", 8), std::string("\"\0\"", 3)},
  };
  for (const auto& c : cases) {
    auto r = parseJson(c.text);
    // The assertion stops the test before a failed result is dereferenced below.
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error();
    EXPECT_EQ(dump(*r), c.want) << c.text;
  }
}

// Input that stops too early has one common message, whatever was being read: "tru" and "1." both
// report the end of input, while "nul1" names the letter expected. In the byte order mark row the
// first byte, EF, is quoted as the character U+00EF, which is C3 AF in UTF-8. "01" fails at the 1,
// since the 0 is already a complete number.
TEST(ParseJson, RejectsWithShortErrors) {
  const struct {
    std::string text;
    std::string want;
  } cases[] = {
      {"", "unexpected end of JSON input"},
      {" \n\t ", "unexpected end of JSON input"},
      {"[1, 2", "unexpected end of JSON input"},
      {"{\"a\"", "unexpected end of JSON input"},
      {"\"abc", "unexpected end of JSON input"},
      {"tru", "unexpected end of JSON input"},
      {"-", "unexpected end of JSON input"},
      {"x", "invalid character 'x' looking for beginning of value"},
      {"\xEF\xBB\xBF{}", "invalid character '\xC3\xAF' looking for beginning of value"},
      {"{} {}", "invalid character '{' after top-level value"},
      {"1 2", "invalid character '2' after top-level value"},
      {"01", "invalid character '1' after top-level value"},
      {"[1,]", "invalid character ']' looking for beginning of value"},
      {"{\"a\":1,}", "invalid character '}' looking for beginning of object key string"},
      {"{a:1}", "invalid character 'a' looking for beginning of object key string"},
      {"{\"a\" 1}", "invalid character '1' after object key"},
      {"{\"a\":1 \"b\":2}", "invalid character '\"' after object key:value pair"},
      {"[1 2]", "invalid character '2' after array element"},
      {"// c\n1", "invalid character '/' looking for beginning of value"},
      {"NaN", "invalid character 'N' looking for beginning of value"},
      {"+1", "invalid character '+' looking for beginning of value"},
      {"-x", "invalid character 'x' in numeric literal"},
      {"1.", "unexpected end of JSON input"},
      {"1.e5", "invalid character 'e' after decimal point in numeric literal"},
      {"1e+", "unexpected end of JSON input"},
      {"[1e]", "invalid character ']' in exponent of numeric literal"},
      {"nul1", "invalid character '1' in literal null (expecting 'l')"},
      {"\"a\nb\"", "invalid character '\\n' in string literal"},
      {std::string("\"\0\"", 3), "invalid character '\\x00' in string literal"},
      {"\"\\x\"", "invalid character 'x' in string escape code"},
      {"\"\\u12g4\"", "invalid character 'g' in \\u hexadecimal character escape"},
      {"\"\\ud83d\\u12\"", "invalid character '\"' in \\u hexadecimal character escape"},
      {"'a'", "invalid character '\\'' looking for beginning of value"},
  };
  for (const auto& c : cases) {
    auto r = parseJson(c.text);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error(), c.want) << c.text;
  }
}

TEST(ParseJson, DepthIsLimitedWithoutRecursion) {
  // Exactly kJsonMaxDepth nested arrays are still accepted, so the limit is inclusive.
  const std::string ok = std::string(kJsonMaxDepth, '[') + std::string(kJsonMaxDepth, ']');
  auto deep = parseJson(ok);
  ASSERT_TRUE(deep.ok()) << deep.error();  // the tree is destroyed at scope end as well

  // Arrays and objects must share one depth count. With an even limit, the two halves plus the
  // object between them make one level too many, though neither kind alone exceeds the limit.
  const std::string mixed =
      std::string(kJsonMaxDepth / 2, '[') + "{\"a\":" + std::string(kJsonMaxDepth / 2, '[');
  EXPECT_EQ(parseJson(mixed).error(), "exceeded max depth");
  // These brackets are never closed, so the depth error must come while they are being opened,
  // before the end of input could be reported. With 100000 levels, a parser that called itself for
  // each level would risk running out of stack.
  for (size_t n : {kJsonMaxDepth + 1, size_t{100000}}) {
    EXPECT_EQ(parseJson(std::string(n, '[')).error(), "exceeded max depth") << n;
  }
}

TEST(JsonNumbers, IntegerAndRealRanges) {
  const struct {
    const char* text;
    std::optional<int64_t> integer;
    std::optional<double> real;
  } cases[] = {
      {"0", 0, 0.0},
      {"-0", 0, -0.0},
      {"40", 40, 40.0},
      {"9223372036854775807", INT64_MAX, 9223372036854775807.0},
      {"-9223372036854775808", INT64_MIN, -9223372036854775808.0},
      {"9223372036854775808", std::nullopt, 9223372036854775808.0},
      {"-9223372036854775809", std::nullopt, -9223372036854775809.0},
      {"1.0", std::nullopt, 1.0},
      {"1e2", std::nullopt, 100.0},
      {"0.35", std::nullopt, 0.35},
      {"1.7976931348623157e308", std::nullopt, 1.7976931348623157e308},
      {"1e309", std::nullopt, std::nullopt},
      {"-1e400", std::nullopt, std::nullopt},
      {"123456789e301", std::nullopt, std::nullopt},
      {"1e-400", std::nullopt, 0.0},
      {"0.0000001e-320", std::nullopt, 0.0},
      {"5e-324", std::nullopt, 5e-324},
      {"100000000000000000000000000000", std::nullopt, 1e29},
  };
  for (const auto& c : cases) {
    auto v = parseJson(c.text);
    ASSERT_TRUE(v.ok()) << c.text;
    EXPECT_EQ(jsonInteger(*v), c.integer) << c.text;
    const auto real = jsonReal(*v);
    // Both sides must agree on having a value before either is dereferenced below.
    ASSERT_EQ(real.has_value(), c.real.has_value()) << c.text;
    if (real) {
      EXPECT_EQ(*real, *c.real) << c.text;
      // -0.0 equals 0.0 in a comparison, so only the sign bit shows whether "-0" kept its sign.
      EXPECT_EQ(std::signbit(*real), std::signbit(*c.real)) << c.text;
    }
  }
  // The string's text is "1", yet both accessors must refuse it, since the kind decides and not
  // the text.
  auto str = parseJson("\"1\"");
  EXPECT_FALSE(jsonInteger(*str));
  EXPECT_FALSE(jsonReal(*str));
}

}  // namespace
}  // namespace pinmark

namespace pinmark {
namespace {

// The bounds in the table equal one plus the commas and opening brackets outside strings: [1,2,3]
// gives 1 + 2 + 1 = 4. Brackets and commas within strings must not count, an escaped quote must
// not end the string, and an escaped backslash must not hide the closing quote after it.
TEST(JsonValueCountBound, CountsValuesOutsideStringsNeverBelowTheTruth) {
  const struct {
    const char* text;
    uint64_t bound;
  } cases[] = {
      {"1", 1},       {"[1,2,3]", 4}, {R"({"a":[1,{"b":2}]})", 5}, {R"(["a,b[{", "\"],"])", 3},
      {R"("\\")", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(jsonValueCountBound(c.text), c.bound) << c.text;
}

}  // namespace
}  // namespace pinmark
