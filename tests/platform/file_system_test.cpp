// The file system functions on real files: what is at a path, listing, creating, renaming,
// removing and reading whole files, with names outside ASCII and errors as errno codes.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "temp_dir.h"

namespace pinmark {
namespace {

namespace fs = std::filesystem;
using testing_support::filePath;
using testing_support::readFile;
using testing_support::TempDirTest;
using testing_support::TestPath;
using testing_support::writeFile;

// "visée € 🎯" and "字" as UTF-8: two- to four-byte sequences in one name.
const std::string kWideName =
    "vis\xC3\xA9"
    "e \xE2\x82\xAC \xF0\x9F\x8E\xAF \xE5\xAD\x97";

// Setup and checks go through std::filesystem and the test helpers where they can, so a fault in
// the functions under test cannot hide itself. at() feeds those functions, fsAt() the standard
// library, and both lead to the same entry.
class FileSystemTest : public TempDirTest {
 protected:
  // The path below the test's directory, as FilePath and as a std::filesystem path made
  // from the same UTF-8 text.
  FilePath at(std::string_view relative) const { return filePath(dir_) / relative; }
  TestPath fsAt(std::string_view relative) const { return dir_ / FilePath(relative); }
};

TEST_F(FileSystemTest, StatusTellsFilesDirectoriesAndMissingPaths) {
  writeFile(dir_ / "file.txt", "12345");
  fs::create_directories(dir_ / "sub");
  writeFile(fsAt("sub/" + kWideName + ".json"), "{}");
  // Five minutes of slack, because a file's timestamp can be coarser than the system clock and
  // fall slightly before a time taken just earlier.
  const auto before = std::chrono::system_clock::now() - std::chrono::minutes(5);

  // A directory must report size 0, whatever the system stores for it, and a trailing slash must
  // not change the answer.
  const struct {
    std::string path;
    FileType type;
    uint64_t size;
  } cases[] = {
      {"file.txt", FileType::kRegular, 5}, {"sub", FileType::kDirectory, 0},
      {"sub/", FileType::kDirectory, 0},   {"sub/" + kWideName + ".json", FileType::kRegular, 2},
      {"missing", FileType::kNotFound, 0}, {"missing/deeper/config.json", FileType::kNotFound, 0},
  };
  for (const auto& c : cases) {
    // None of these paths is a link, so following links or not must give the same result.
    for (const FileStatus& st : {fileStatus(at(c.path)), linkStatus(at(c.path))}) {
      EXPECT_EQ(st.type, c.type) << c.path;
      EXPECT_EQ(st.size, c.size) << c.path;
      if (c.type == FileType::kNotFound) {
        EXPECT_EQ(st.error, std::errc::no_such_file_or_directory) << c.path;
        EXPECT_EQ(st.error.message(), "No such file or directory") << c.path;
      } else {
        EXPECT_FALSE(st.error) << c.path << ": " << st.error.message();
        EXPECT_GT(st.modified, before) << c.path;
      }
    }
  }
  EXPECT_TRUE(pathExists(at("sub")));
  EXPECT_FALSE(pathExists(at("missing")));
  EXPECT_TRUE(isRegularFile(at("file.txt")));
  EXPECT_FALSE(isRegularFile(at("sub")));
  // An empty path is nothing at all, not the current directory.
  EXPECT_EQ(fileStatus(FilePath()).type, FileType::kNotFound);
}

TEST_F(FileSystemTest, PathThroughAFileIsNotThere) {
  writeFile(dir_ / "file.txt", "x");
  const FileStatus st = fileStatus(at("file.txt/config.json"));
  EXPECT_EQ(st.type, FileType::kNotFound);
  // Only the presence of an error is checked: POSIX has a separate code, ENOTDIR, for a path that
  // goes through a file.
  EXPECT_TRUE(st.error);
}

#ifndef _WIN32
TEST_F(FileSystemTest, LinkStatusSeesTheLinkAndFileStatusItsTarget) {
  writeFile(dir_ / "target.txt", "abc");
  // A relative target is resolved from the link's own directory, so this reaches the target.txt
  // beside it.
  fs::create_symlink("target.txt", dir_ / "link");
  fs::create_symlink("nowhere", dir_ / "dangling");
  EXPECT_EQ(linkStatus(at("link")).type, FileType::kSymlink);
  EXPECT_EQ(fileStatus(at("link")).type, FileType::kRegular);
  EXPECT_EQ(fileStatus(at("link")).size, 3u);
  EXPECT_EQ(linkStatus(at("dangling")).type, FileType::kSymlink);
  EXPECT_EQ(fileStatus(at("dangling")).type, FileType::kNotFound);
}
#endif

TEST_F(FileSystemTest, ListsNamesAsUtf8WithoutDotEntries) {
  writeFile(dir_ / "a.txt", "");
  writeFile(dir_ / "b", "");
  fs::create_directories(fsAt(kWideName));
  std::vector<std::string> names;
  // The returned error code converts to false on success, hence ASSERT_FALSE for calls that must
  // work.
  ASSERT_FALSE(listDirectory(filePath(dir_), names));
  // Directories list in no fixed order. Sorted by bytes, the wide name comes last, as it starts
  // with 'v'.
  std::sort(names.begin(), names.end());
  const std::vector<std::string> want = {"a.txt", "b", kWideName};
  EXPECT_EQ(names, want);

  names.clear();
  ASSERT_FALSE(listDirectory(at(kWideName + "/"), names));
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(listDirectory(at("missing"), names), std::errc::no_such_file_or_directory);
}

TEST_F(FileSystemTest, CreatesMissingDirectoriesAndAcceptsExistingOnes) {
  const FilePath deep = at(kWideName + "/b/" + kWideName);
  ASSERT_FALSE(createDirectories(deep)) << pathToUtf8(deep);
  EXPECT_TRUE(fs::is_directory(testing_support::fsPath(deep)));
  // Nothing is left to create, and that counts as success, with or without a trailing slash.
  EXPECT_FALSE(createDirectories(deep));
  EXPECT_FALSE(createDirectories(at(kWideName + "/b/")));

  writeFile(dir_ / "file.txt", "x");
  // A regular file in the way is an error, as the last part of the path or as a parent, and its
  // content must survive.
  EXPECT_TRUE(createDirectories(at("file.txt")));
  EXPECT_TRUE(createDirectories(at("file.txt/sub")));
  EXPECT_EQ(readFile(dir_ / "file.txt"), "x");
}

TEST_F(FileSystemTest, RenameReplacesTheTargetAndRemoveDeletes) {
  writeFile(dir_ / "old.json", "old");
  writeFile(fsAt(kWideName + ".json"), "new");
  // The target already exists here: the rename has to replace it rather than fail.
  ASSERT_FALSE(renamePath(at(kWideName + ".json"), at("old.json")));
  EXPECT_EQ(readFile(dir_ / "old.json"), "new");
  EXPECT_FALSE(fs::exists(fsAt(kWideName + ".json")));

  EXPECT_EQ(renamePath(at("missing"), at("other")), std::errc::no_such_file_or_directory);

  ASSERT_FALSE(renamePath(at("old.json"), at(kWideName + ".broken")));
  ASSERT_FALSE(removePath(at(kWideName + ".broken")));
  EXPECT_EQ(fileStatus(at(kWideName + ".broken")).type, FileType::kNotFound);
  EXPECT_EQ(removePath(at("missing")), std::errc::no_such_file_or_directory);
  fs::create_directories(dir_ / "empty");
  EXPECT_FALSE(removePath(at("empty")));
  EXPECT_FALSE(fs::exists(dir_ / "empty"));
}

TEST_F(FileSystemTest, ReadsWholeFilesUpToTheLimit) {
  // The explicit length keeps the bytes after the NUL; without it the string would end at "0123".
  // The \r\n would show any text-mode translation.
  const std::string bytes("0123\0\r\n89\xff", 10);
  writeFile(fsAt(kWideName + ".bin"), bytes);
  const FilePath file = at(kWideName + ".bin");

  // The limit is inclusive: these 10 bytes pass at 10 and fail at 9. UINT64_MAX must work as well,
  // where adding one to the limit would wrap to 0.
  const struct {
    uint64_t maxBytes;
    ReadOutcome want;
  } limits[] = {{10, ReadOutcome::kDone},
                {UINT64_MAX, ReadOutcome::kDone},
                {9, ReadOutcome::kTooLarge},
                {0, ReadOutcome::kTooLarge}};
  for (const auto& l : limits) {
    // Text already in the string must stay, as a read appends: a finished one leaves "kept:" plus
    // the 10 bytes. After kTooLarge the content is left open.
    std::string got = "kept:";
    const FileRead r = readWholeFile(file, l.maxBytes, got);
    EXPECT_EQ(r.outcome, l.want) << l.maxBytes;
    if (l.want == ReadOutcome::kDone) {
      EXPECT_EQ(got, "kept:" + bytes);
    }
  }

  writeFile(dir_ / "empty", "");
  std::string empty;
  // Zero bytes do not exceed a limit of 0, so this is done, while the 10-byte file above was too
  // large for it.
  EXPECT_EQ(readWholeFile(at("empty"), 0, empty).outcome, ReadOutcome::kDone);
  EXPECT_TRUE(empty.empty());

  std::string none;
  const FileRead missing = readWholeFile(at("missing.json"), 100, none);
  EXPECT_EQ(missing.outcome, ReadOutcome::kOpenFailed);
  EXPECT_EQ(missing.error.message(), "No such file or directory");
}

TEST_F(FileSystemTest, ReadsAFileLargerThanOneChunk) {
  // The extra 17 bytes keep the size off any large power of two, so the last piece read is a short
  // one.
  std::string big(3 * 1024 * 1024 + 17, '\0');
  for (size_t i = 0; i < big.size(); ++i)
    big[i] = static_cast<char>(i * 31);
  writeFile(dir_ / "big.bin", big);
  std::string got;
  EXPECT_EQ(readWholeFile(at("big.bin"), big.size(), got).outcome, ReadOutcome::kDone);
  // Compared with == inside EXPECT_TRUE so that a failure does not print megabytes of binary data.
  EXPECT_TRUE(got == big);
  got.clear();
  EXPECT_EQ(readWholeFile(at("big.bin"), big.size() - 1, got).outcome, ReadOutcome::kTooLarge);
}

// Beyond 260 characters in all, through names of 120 characters outside ASCII.
TEST_F(FileSystemTest, LongPathsWorkThroughout) {
  std::string longName;
  // Each round adds 6 bytes, as é takes two in UTF-8, so the name ends at exactly 120 bytes after
  // 20 rounds.
  while (longName.size() < 120)
    longName += "\xC3\xA9t\xC3\xA9-";
  const FilePath deep = at(longName + "/" + longName + "/" + longName);
  // Three names and two slashes make 362 bytes, so this holds however short the test's own
  // directory is.
  ASSERT_GT(deep.utf8().size(), 360u);
  ASSERT_FALSE(createDirectories(deep)) << deep.utf8();
  const FilePath file = deep / "config.json";
  ASSERT_TRUE(writeFileAtomically(file, "{}").ok());
  EXPECT_EQ(fileStatus(file).type, FileType::kRegular);
  std::string bytes;
  EXPECT_EQ(readWholeFile(file, 100, bytes).outcome, ReadOutcome::kDone);
  EXPECT_EQ(bytes, "{}");
  std::vector<std::string> names;
  ASSERT_FALSE(listDirectory(deep, names));
  EXPECT_EQ(names, std::vector<std::string>{"config.json"});
  ASSERT_FALSE(renamePath(file, deep / (longName + ".json")));
  EXPECT_FALSE(removePath(deep / (longName + ".json")));
  // This works only after the file inside is gone, and it removes just the innermost directory;
  // its two parents stay.
  EXPECT_FALSE(removePath(deep));
  EXPECT_EQ(fileStatus(deep).type, FileType::kNotFound);
}

}  // namespace
}  // namespace pinmark
