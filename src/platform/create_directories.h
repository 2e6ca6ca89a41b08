// The walk both platforms make a directory and its missing parents with.
#pragma once

#include <functional>
#include <system_error>

#include "base/file_path.h"

namespace pinmark {

// Makes dir after its missing parents, each with makeOne (the platform's call that makes one
// directory, returning its error). A directory another process made meanwhile counts as made.
std::error_code createDirectoriesWith(
    const FilePath& dir, const std::function<std::error_code(const FilePath&)>& makeOne);

}  // namespace pinmark
