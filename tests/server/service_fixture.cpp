// The running service for tests.
#include "service_fixture.h"

namespace pinmark::server::testing {

// Each test gets its own directory, store, service and HTTP server, built in that order and taken
// down in reverse. Options must be final before startService, because the service and the server
// are constructed from them. Clients and raw requests then reach the service over loopback at
// baseUrl, which is usable only once the server is bound.
void ServiceTest::SetUp() {
  dir_ = makeTestDir();
  options_.passwordCost = minimalPasswordHashCost();
  options_.maxConcurrentHashes = 4;
  // Generous limits; the rate-limit and quota tests set their own.
  options_.signInLimit = {1000, 1};
  options_.signInIdentifierLimit = {1000, 1};
  options_.registrationLimit = {1000, 1};
  options_.creationLimit = {1000, 1};
  httpOptions_.host = "127.0.0.1";
  // Port 0 lets the system choose a free port, so tests can run side by side; baseUrl asks the
  // server which one it got.
  httpOptions_.port = 0;
  httpOptions_.threads = 8;
  httpOptions_.accessLog = false;
  transport_ = makeHttpTransport();
  configure();
  startService();
}

void ServiceTest::startService() {
  // On a skip or a failure the macro returns from this function, leaving http_ null. TearDown
  // allows for that.
  PINMARK_OPEN_STORE(store_, GetParam(), dir_);
  service_ = std::make_unique<Service>(options_, std::move(store_.repo), clock_);
  // The handler holds a plain pointer to the service, so the service must outlive the server.
  // TearDown therefore stops and destroys the server first.
  http_ = std::make_unique<HttpServer>(
      httpOptions_, [svc = service_.get()](const Request& r) { return svc->handle(r); });
  ASSERT_TRUE(http_->bind().ok());
  http_->start();
}

void ServiceTest::TearDown() {
  if (http_) http_->stopAndWait();
  http_.reset();
  service_.reset();
  // With an error code, a failed removal does not throw out of the teardown.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string ServiceTest::baseUrl() const {
  return "http://127.0.0.1:" + std::to_string(http_->port());
}

std::unique_ptr<Client> ServiceTest::makeClientFor(std::string token) const {
  return makeClient(baseUrl(), std::move(token));
}

std::unique_ptr<Client> ServiceTest::signUp(const std::string& name) const {
  auto client = makeClientFor();
  Result<AuthResponse> r = client->registerAccount(name, name + "@example.org", "password-" + name);
  EXPECT_TRUE(r.ok()) << r.error();
  EXPECT_FALSE(client->token().empty());
  return client;
}

RawReply ServiceTest::raw(const std::string& method, const std::string& pathAndQuery,
                          const std::string* body,
                          std::vector<std::pair<std::string, std::string>> headers) const {
  HttpRequest req;
  req.method = method;
  req.url = baseUrl() + pathAndQuery;
  req.headers = std::move(headers);
  if (body != nullptr) {
    req.hasBody = true;
    req.body = *body;
    req.headers.emplace_back("Content-Type", "application/json");
  }
  HttpOutcome out = transport_->send(req);
  RawReply r;
  // When the transport fails, the reply keeps status 0, which no HTTP answer has.
  if (out.ok) {
    r.status = out.response.status;
    r.body = out.response.body;
  }
  return r;
}

CrosshairConfig configWithSize(int64_t size) {
  CrosshairConfig cfg = defaultConfig();
  cfg.size = size;
  return cfg;
}

}  // namespace pinmark::server::testing
