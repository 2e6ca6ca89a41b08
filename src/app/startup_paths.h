// Where the program finds its files at start: the executable's directory, the asset directory
// and the state file, with paths joined by the platform's separator and cleaned.
#pragma once

#include <optional>

#include "base/file_path.h"

namespace pinmark {

// The directory of the executable, or "." when its path is unknown.
FilePath baseDirFor(const std::optional<FilePath>& exe);

// The asset directory, first match wins:
//  1. baseDir/assets, unless the file system says it does not exist (any other answer,
//     an error included, selects it);
//  2. otherwise the relative path "assets": the repository's own folder when the program runs
//     from the repository's root, and the folder named in the messages about missing files
//     when it exists nowhere.
// Only existence is asked: a plain file of that name counts.
FilePath findAssetsDir(const FilePath& baseDir);

// The state file: baseDir joined with "config.json".
FilePath cfgFileFor(const FilePath& baseDir);

}  // namespace pinmark
