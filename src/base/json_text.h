// The one JSON text formatter used for the state file and for request bodies: strings with
// the HTML-safe escapes, integers, and reals in their shortest round-trip form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pinmark {

// Appends s as a quoted JSON string. Besides the usual escapes, <, > and & are written as
// \u003c, \u003e, \u0026, and U+2028, U+2029 as \u2028, \u2029. Bytes that are not valid
// UTF-8 are written as \ufffd.
void appendJsonString(std::string& out, std::string_view s);

void appendJsonInt(std::string& out, int64_t v);

// Appends the shortest decimal text that reads back as v: plain from 1e-6 up to (not
// including) 1e21, with an exponent outside (1e-7, 1e+21). Returns false and appends nothing
// when v is not a finite number (JSON has no text for it).
[[nodiscard]] bool appendJsonReal(std::string& out, double v);

}  // namespace pinmark
