// A running service for tests: the real pinmark-server handler behind the real HTTP server on a
// free loopback port, over a fresh store of the test's back end, with a hand-moved clock and
// the cheapest password hashing. Tests talk to it with the project's own client, and with raw
// requests where the client cannot send what a test needs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/client.h"
#include "platform/http_transport.h"
#include "server/app/service.h"
#include "server/app/wall_clock.h"
#include "server/http/http_server.h"
#include "test_databases.h"

namespace pinmark::server::testing {

inline constexpr int64_t kStartMillis = 1'700'000'000'000;

struct RawReply {
  int status = 0;  // 0: no reply
  std::string body;
};

class ServiceTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Settings a test class may change in Configure, which SetUp calls after setting the
  // defaults and before it starts the service.
  virtual void configure() {}
  ServiceOptions options_;
  HttpServerOptions httpOptions_;
  void startService();

  std::unique_ptr<Client> makeClientFor(std::string token = "") const;
  // Registers name (e-mail name@example.org, password "password-<name>") and returns a client
  // holding the new account's token.
  std::unique_ptr<Client> signUp(const std::string& name) const;
  // Any request, bytes as given.
  RawReply raw(const std::string& method, const std::string& pathAndQuery,
               const std::string* body = nullptr,
               std::vector<std::pair<std::string, std::string>> headers = {}) const;
  std::string baseUrl() const;

  std::filesystem::path dir_;
  FreshStore store_;
  ManualWallClock clock_{kStartMillis};
  std::unique_ptr<Service> service_;
  std::unique_ptr<HttpServer> http_;
  std::shared_ptr<HttpTransport> transport_;
};

// The default crosshair settings with one change, so round trips can be told apart.
CrosshairConfig configWithSize(int64_t size);

}  // namespace pinmark::server::testing
