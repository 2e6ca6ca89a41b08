// Where the running program lives.
#pragma once

#include <optional>

#include "base/file_path.h"

namespace pinmark {

// Absolute path of the running executable, or nothing when the system cannot tell.
std::optional<FilePath> executablePath();

}  // namespace pinmark
