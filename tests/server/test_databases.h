// The stores the server tests run against: a fresh SQLite file per test, and a PostgreSQL
// database emptied before each test. PostgreSQL comes from the throwaway cluster that CTest
// starts (its address in the file named by PINMARK_TEST_POSTGRES_URL_FILE) or from
// PINMARK_TEST_POSTGRES_URL; its tests are skipped only when PINMARK_TEST_POSTGRES=skip says
// that no cluster is available, and fail when none is named.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "server/storage/repository.h"

namespace pinmark::server::testing {

enum class Backend { Sqlite, Postgres };

std::string backendName(const ::testing::TestParamInfo<Backend>& info);
const std::vector<Backend>& allBackends();

// A fresh, migrated, empty store of the given kind. SQLite files go into dir. Calls
// GTEST_SKIP / ADD_FAILURE through the returned null when PostgreSQL is not to be used.
struct FreshStore {
  std::string address;  // the database address, for opening the store again
  std::unique_ptr<Repository> repo;
  std::string skipReason;  // not empty: the test should be skipped
};
FreshStore openFreshStore(Backend backend, const std::filesystem::path& dir);

// A per-test temporary directory, removed afterwards.
std::filesystem::path makeTestDir();

}  // namespace pinmark::server::testing

// Opens a fresh store into `var` (a FreshStore) or skips / fails the test.
#define PINMARK_OPEN_STORE(var, backend, dir)                     \
  var = ::pinmark::server::testing::openFreshStore(backend, dir); \
  if (!var.skipReason.empty()) GTEST_SKIP() << var.skipReason;    \
  ASSERT_NE(var.repo, nullptr)
