// Local calendar time of a moment, safe to call from any thread.
#pragma once

#include <ctime>

namespace pinmark {

// The local date and time of t (the process's time zone). All zero when the system cannot
// convert t.
std::tm localTime(std::time_t t);

}  // namespace pinmark
