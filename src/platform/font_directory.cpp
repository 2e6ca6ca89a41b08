// The Windows font directory, found through WINDIR.
#include "platform/font_directory.h"

#include "base/file_path.h"
#include "platform/environment.h"

namespace pinmark {

std::string fontDirectory() {
  std::string windir = environmentVariable("WINDIR");
  if (windir.empty()) windir = "C:\\Windows";
  return pathToUtf8(joinPath(pathFromUtf8(windir), {"Fonts"}));
}

}  // namespace pinmark
