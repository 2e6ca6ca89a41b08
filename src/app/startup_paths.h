// Where the program finds its files at start: the executable's directory, the asset directory
// and the state file, with paths joined by the platform's separator and cleaned.
#pragma once

#include <filesystem>
#include <optional>

namespace pinmark {

// The directory of the executable, or "." when its path is unknown.
std::filesystem::path baseDirFor(const std::optional<std::filesystem::path>& exe);

// The asset directory, first match wins:
//  1. baseDir/assets, unless the file system says it does not exist (any other answer,
//     an error included, selects it);
//  2. otherwise the relative path "assets": the repository's own folder when the program runs
//     from the repository's root, and the folder named in the messages about missing files
//     when it exists nowhere.
// Only existence is asked: a plain file of that name counts.
std::filesystem::path findAssetsDir(const std::filesystem::path& baseDir);

// The state file: baseDir joined with "config.json".
std::filesystem::path cfgFileFor(const std::filesystem::path& baseDir);

}  // namespace pinmark
