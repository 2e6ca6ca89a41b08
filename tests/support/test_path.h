// Tests make their files with std::filesystem; the program's functions take FilePath. TestPath
// is a std::filesystem::path that also passes where a FilePath is wanted (joining with / keeps
// it a TestPath), and pathToUtf8 takes std::filesystem paths too.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>

#include "base/file_path.h"

namespace pinmark {

// The path's UTF-8 text (on Windows never through the ANSI code page).
inline std::string pathToUtf8(const std::filesystem::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

// For test messages and gtest's printing of values.
inline std::ostream& operator<<(std::ostream& os, const FilePath& p) {
  return os << p.utf8();
}

namespace testing_support {

inline std::filesystem::path fsPath(const FilePath& p) {
  return std::filesystem::path(std::u8string(p.utf8().begin(), p.utf8().end()));
}

inline FilePath filePath(const std::filesystem::path& p) {
  return FilePath(pinmark::pathToUtf8(p));
}

class TestPath : public std::filesystem::path {
 public:
  using std::filesystem::path::path;
  TestPath(std::filesystem::path p)  // NOLINT(google-explicit-constructor)
      : std::filesystem::path(std::move(p)) {}

  operator FilePath() const { return filePath(*this); }  // NOLINT(google-explicit-constructor)

  template <class Part>
  TestPath operator/(const Part& part) const {
    return TestPath(static_cast<const std::filesystem::path&>(*this) / part);
  }
  TestPath operator/(const FilePath& part) const { return *this / fsPath(part); }
};

}  // namespace testing_support
}  // namespace pinmark
