// Where the Windows interface fonts live.
#pragma once

#include <string>

namespace pinmark {

// The "Fonts" directory of the Windows directory named by WINDIR ("C:\Windows" when WINDIR is
// empty or unset), as UTF-8, joined with the platform's separator.
std::string fontDirectory();

}  // namespace pinmark
