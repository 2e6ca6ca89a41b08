// The state file: the whole AppState as one indented JSON object (config.json), its exact
// written form, its lenient-in-names but strict-in-types reading rules, and the protected
// sign-in token.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/file_path.h"
#include "base/result.h"
#include "config/crosshair_config.h"
#include "platform/atomic_file.h"

namespace pinmark {

// Files larger than this are refused unread.
inline constexpr uint64_t kMaxStateFileBytes = 64ull << 20;

// A file needing more JSON values than this is refused before its tree is built, and a
// dictionary may not grow beyond kMaxStateDictionaryEntries, so that no file within the size
// limit can take more than a few hundred megabytes of memory. A 50 MB state file written by
// the program holds about 2 million values and 60000 presets.
inline constexpr uint64_t kMaxStateFileValues = 3'000'000;
inline constexpr size_t kMaxStateDictionaryEntries = 200'000;

struct LoadResult {
  AppState state;  // always filled; not to be trusted when status is an error
  Status status;
};

// Reads the state file. A missing file is created with the defaults (a failure to create it
// is ignored) and the defaults are returned without error. A directory, an unreadable or
// oversized file, invalid JSON or a value of the wrong type gives an error; the file is then
// left untouched.
LoadResult loadAppState(const FilePath& path);

// Writes the whole state, token protected, replacing the file in one step (a failed save
// leaves the previous file as it was). Fails without touching the file when a real is not a
// finite number or the token cannot be protected.
Status saveAppState(const FilePath& path, const AppState& state,
                    const AtomicWriteOptions& options = {});

// The exact bytes saveAppState writes.
Result<std::string> encodeAppState(const AppState& state);

// Resets state to the defaults and decodes the file's bytes over it by the reading rules;
// afterwards the built-in presets are fresh, an empty active preset names "Default Cyan" and
// the token is unprotected (a token that cannot be unprotected reads as signed out).
Status decodeAppState(std::string_view bytes, AppState& state);

}  // namespace pinmark
