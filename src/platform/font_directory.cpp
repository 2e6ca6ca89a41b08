// The Windows font directory, found through WINDIR.
#include "platform/font_directory.h"

#include "base/file_path.h"
#include "platform/environment.h"

namespace pinmark {

std::string FontDirectory() {
  std::string windir = EnvironmentVariable("WINDIR");
  if (windir.empty()) windir = "C:\\Windows";
  return PathToUtf8(joinPath(PathFromUtf8(windir), {"Fonts"}));
}

}  // namespace pinmark
