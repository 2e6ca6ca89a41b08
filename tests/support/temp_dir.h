// A fresh directory per test under the system's temporary directory, removed afterwards, and
// a private configuration home so token protection never touches the real one. The file
// helpers (readFile, writeFile) come with it from file_io.h, TestPath from test_path.h.
#pragma once

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "file_io.h"
#include "test_path.h"

namespace pinmark::testing_support {

inline TestPath makeTempDir() {
  static std::atomic<int> counter{0};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = "pinmark-config-";
  name += info ? info->name() : "test";
  name += "-" + std::to_string(counter++) + "-" +
          std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  const auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(dir);
#ifndef _WIN32
  // The POSIX token key lives in the configuration home: one private home per test process,
  // removed when the process ends.
  struct PrivateHome {
    std::filesystem::path dir;
    PrivateHome() {
      dir = std::filesystem::temp_directory_path() /
            ("pinmark-config-tests-home-" + std::to_string(::getpid()));
      std::filesystem::create_directories(dir);
      setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    ~PrivateHome() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  };
  static const PrivateHome home;
#endif
  return dir;
}

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = makeTempDir(); }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  TestPath dir_;
};

}  // namespace pinmark::testing_support
