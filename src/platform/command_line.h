// A console program's arguments and output as UTF-8 on every platform.
#pragma once

#include <string>
#include <vector>

namespace pinmark {

// The arguments after the program name, as UTF-8. On Windows they come from the wide-character
// command line, since argv is in the ANSI code page.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Makes the console show the program's UTF-8 output as such (Windows); nothing elsewhere.
void useUtf8ConsoleOutput();

}  // namespace pinmark
