// Opening a web page in the user's default browser, for sign-in pages the service names. Only an
// absolute http or https address made of printable ASCII without spaces or quotes is opened, and
// it is handed to the opener as one argument, never through a shell.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace pinmark {

// Ok when url may be opened: it starts with "http://" or "https://" (any case), names a host,
// and holds only printable ASCII other than space, '"' and '\''. Otherwise an error saying why.
Status checkBrowserUrl(std::string_view url);

// Starts the browser on url without waiting for it (Windows: rundll32 with
// "url.dll,FileProtocolHandler" and url; elsewhere xdg-open with url). A refused address starts
// nothing; the error then says why, as it does when the process cannot be started.
Status openBrowserURL(std::string_view url);

// arg written as one argument of a Windows command line, so that the program's argument parser
// reads it back unchanged: quoted when it is empty or holds a space, tab or quote, with quotes
// and the backslashes before them (or before the closing quote) escaped.
std::string quoteWindowsArgument(std::string_view arg);

}  // namespace pinmark
