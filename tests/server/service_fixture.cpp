// The running service for tests.
#include "service_fixture.h"

namespace pinmark::server::testing {

// Configure has to run between the defaults and StartService: earlier, the defaults would
// overwrite its changes; later, the service would already have been built from the options.
void ServiceTest::SetUp() {
  dir_ = MakeTestDir();
  options_.passwordCost = MinimalPasswordHashCost();
  options_.maxConcurrentHashes = 4;
  // Generous limits; the rate-limit and quota tests set their own.
  options_.signInLimit = {1000, 1};
  options_.signInIdentifierLimit = {1000, 1};
  options_.registrationLimit = {1000, 1};
  options_.creationLimit = {1000, 1};
  httpOptions_.host = "127.0.0.1";
  // The system picks a free port, so BaseURL has to ask http_ for the number after Bind.
  httpOptions_.port = 0;
  httpOptions_.threads = 8;
  httpOptions_.accessLog = false;
  transport_ = NewHttpTransport();
  Configure();
  StartService();
}

// Builds from the bottom up: store, service, server. The repository is moved out of store_, and
// the handler keeps a bare pointer to the service, so service_ must outlive http_.
void ServiceTest::StartService() {
  PINMARK_OPEN_STORE(store_, GetParam(), dir_);
  service_ = std::make_unique<Service>(options_, std::move(store_.repo), clock_);
  http_ = std::make_unique<HttpServer>(
      httpOptions_, [svc = service_.get()](const Request& r) { return svc->Handle(r); });
  ASSERT_TRUE(http_->Bind().ok());
  http_->Start();
}

// Stops the server before the service its handler points to is destroyed. http_ is null when SetUp
// ended early.
void ServiceTest::TearDown() {
  if (http_) http_->StopAndWait();
  http_.reset();
  service_.reset();
  std::error_code ec;
  // The error_code overload does not throw when removal fails.
  std::filesystem::remove_all(dir_, ec);
}

std::string ServiceTest::BaseURL() const {
  return "http://127.0.0.1:" + std::to_string(http_->Port());
}

std::unique_ptr<Client> ServiceTest::NewClientFor(std::string token) const {
  return NewClient(BaseURL(), std::move(token));
}

std::unique_ptr<Client> ServiceTest::SignUp(const std::string& name) const {
  auto client = NewClientFor();
  Result<AuthResponse> r = client->Register(name, name + "@example.org", "password-" + name);
  // EXPECT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(r.ok()) << r.error();
  EXPECT_FALSE(client->Token().empty());
  return client;
}

RawReply ServiceTest::Raw(const std::string& method, const std::string& pathAndQuery,
                          const std::string* body,
                          std::vector<std::pair<std::string, std::string>> headers) const {
  HttpRequest req;
  req.method = method;
  req.url = BaseURL() + pathAndQuery;
  req.headers = std::move(headers);
  // A null body sends neither body nor content type; a pointer to an empty string sends both.
  if (body != nullptr) {
    req.hasBody = true;
    req.body = *body;
    req.headers.emplace_back("Content-Type", "application/json");
  }
  HttpOutcome out = transport_->Send(req);
  RawReply r;
  if (out.ok) {
    r.status = out.response.status;
    r.body = out.response.body;
  }
  return r;
}

CrosshairConfig ConfigWithSize(int64_t size) {
  CrosshairConfig cfg = DefaultConfig();
  cfg.Size = size;
  return cfg;
}

}  // namespace pinmark::server::testing
