// Where the running program lives.
#pragma once

#include <filesystem>
#include <optional>

namespace pinmark {

// Absolute path of the running executable, or nothing when the system cannot tell.
std::optional<std::filesystem::path> executablePath();

}  // namespace pinmark
