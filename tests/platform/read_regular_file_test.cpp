// Reading whole regular files: exact bytes, the size limit at its edge, directories and
// missing files refused, and names outside ASCII.
#include "platform/read_regular_file.h"

#include <gtest/gtest.h>

#include <string>

#include "base/file_path.h"
#include "temp_dir.h"

namespace pinmark {
namespace {

using testing_support::TempDirTest;
using testing_support::writeFile;

class ReadRegularFileTest : public TempDirTest {};

TEST_F(ReadRegularFileTest, ReadsExactBytesUpToTheLimit) {
  // The length 9 keeps the NUL and what follows it. The CR LF pair would show up any newline
  // translation while reading.
  const std::string bytes("0123\0\r\n89", 9);
  writeFile(dir_ / "data.bin", bytes + "x");
  const std::string path = pathToUtf8(dir_ / "data.bin");
  auto atLimit = readRegularFile(path, 10);
  ASSERT_TRUE(atLimit.ok()) << atLimit.error();
  EXPECT_EQ(std::string(atLimit->begin(), atLimit->end()), bytes + "x");
  // The file holds 10 bytes, so a limit of 9 must give an error and not the first 9 bytes.
  EXPECT_FALSE(readRegularFile(path, 9).ok());

  writeFile(dir_ / "empty.bin", "");
  // An empty file fits a limit of 0 and succeeds with no bytes, which keeps it distinct from a
  // failed read.
  auto empty = readRegularFile(pathToUtf8(dir_ / "empty.bin"), 0);
  ASSERT_TRUE(empty.ok()) << empty.error();
  EXPECT_TRUE(empty->empty());
}

TEST_F(ReadRegularFileTest, RefusesDirectoriesAndMissingFiles) {
  EXPECT_FALSE(readRegularFile(pathToUtf8(dir_), 1000).ok());
  EXPECT_FALSE(readRegularFile(pathToUtf8(dir_ / "missing.bin"), 1000).ok());
  EXPECT_FALSE(readRegularFile("", 1000).ok());
}

TEST_F(ReadRegularFileTest, OpensNamesOutsideAscii) {
  // The literal is split before the "e" because that letter is a hex digit and would be taken into
  // the \xA9 escape.
  const std::string name =
      "vis\xC3\xA9"
      "e \xE2\x82\xAC \xF0\x9F\x8E\xAF.png";  // "visée € 🎯.png"
  writeFile(dir_ / pathFromUtf8(name), "png");
  // The name is joined as UTF-8 text, so the reader has to convert it by itself to find the file.
  auto got = readRegularFile(pathToUtf8(dir_) + "/" + name, 100);
  ASSERT_TRUE(got.ok()) << got.error();
  EXPECT_EQ(std::string(got->begin(), got->end()), "png");
}

}  // namespace
}  // namespace pinmark
