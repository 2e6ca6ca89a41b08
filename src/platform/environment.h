// The process environment as UTF-8 text.
#pragma once

#include <string>

namespace pinmark {

// The value of the environment variable name as UTF-8 (on Windows read from the
// wide-character environment, so no ANSI code page gets in the way); empty when it is unset.
std::string environmentVariable(const char* name);

}  // namespace pinmark
