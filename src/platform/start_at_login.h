// Starting Pinmark when the user logs in: on Windows the per-user Run entry "Pinmark"
// (HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run) holding
// "<path>\pinmark.exe" --tray. Elsewhere the start at login is not offered.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace pinmark {

enum class LoginStart {
  Unsupported,   // the platform has no such entry
  Off,           // no entry
  On,            // the entry starts this program
  OtherProgram,  // the entry names another path
};

// What the Run entry says now (read each time: the user may change it by hand).
LoginStart readLoginStart();

// Writes the entry for this program, or removes it (an entry that is not there is fine).
Status setLoginStart(bool on);

// The command the entry holds for a program: the path in double quotes, then --tray.
std::string loginStartCommand(std::string_view exePath);

// Whether a command found in the entry starts the program at exePath (the path compared without
// regard to ASCII case, quotes and surrounding blanks ignored, --tray required).
bool loginStartNames(std::string_view command, std::string_view exePath);

}  // namespace pinmark
