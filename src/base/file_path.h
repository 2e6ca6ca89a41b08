// Paths as UTF-8 text, taken apart and joined by the platform's rules: on POSIX '/' separates
// elements; on Windows '\' and '/' both do, '\' is written, and a path may start with a drive
// ("C:") or a network name ("\\server").
#pragma once

#include <compare>
#include <initializer_list>
#include <string>
#include <string_view>

namespace pinmark {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// A path held as UTF-8 text, exactly as given (never through the ANSI code page on Windows).
// Comparison is by text: "a/b" and "a//b" differ (joinPath cleans paths).
class FilePath {
 public:
  FilePath() = default;
  FilePath(const char* utf8) : text_(utf8) {}  // NOLINT(google-explicit-constructor): literals
  explicit FilePath(std::string utf8) : text_(std::move(utf8)) {}
  explicit FilePath(std::string_view utf8) : text_(utf8) {}

  const std::string& utf8() const { return text_; }
  bool empty() const { return text_.empty(); }

  // Rooted: "/x" on POSIX; a drive or network name followed by a separator on Windows.
  bool isAbsolute() const;

  // The path without its last element ("a/b" gives "a", "a/b/" gives "a/b", "/a" gives "/",
  // "a" gives ""); a path of only a root is its own parent.
  FilePath parent() const;

  // The last element; empty when the path ends with a separator or is only a root.
  std::string fileName() const;

  // The file name's last ".suffix" with its dot; empty for names without one, names whose only
  // dot is the first character, "." and "..".
  std::string extension() const;

  // The path with part appended after one separator. A part that is absolute replaces the
  // path; on Windows a part starting with a separator keeps only the drive, and a part with
  // another drive replaces the path.
  FilePath operator/(std::string_view part) const;
  FilePath& operator/=(std::string_view part);

  friend bool operator==(const FilePath&, const FilePath&) = default;
  friend std::strong_ordering operator<=>(const FilePath&, const FilePath&) = default;

 private:
  std::string text_;
};

// A path as UTF-8 text.
inline std::string pathToUtf8(const FilePath& path) {
  return path.utf8();
}

// A path from UTF-8 text.
inline FilePath pathFromUtf8(std::string_view text) {
  return FilePath(text);
}

// base joined with each part (UTF-8), cleaned: no doubled separators, the platform's own
// separator, no "." elements, ".." folded where it can be, no trailing separator, and "." for
// an empty result.
FilePath joinPath(const FilePath& base, std::initializer_list<std::string_view> parts);

}  // namespace pinmark
