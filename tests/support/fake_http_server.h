// A small blocking HTTP/1.1 server on loopback for tests of anything that talks to the cloud
// service: it records every request and answers with scripted replies, including ones that
// misbehave (never answer, stop or stall mid-body, send without end). One thread accepts, one
// thread serves each connection; all stop with the server. Every test program made with
// pinmark_test has it (the pinmark_test_support library).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace pinmark::testing_support {

struct RecordedRequest {
  std::string method;
  std::string target;  // path and query as sent
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first header of that name (any case), if any.
  std::optional<std::string> header(std::string_view name) const;
};

struct FakeReply {
  enum class Action {
    Reply,         // status, headers and the whole body, then close
    NeverAnswer,   // read the request, then send nothing until the client gives up
    StopMidBody,   // announce twice the body's length, send the body, then close
    StallMidBody,  // announce twice the body's length, send the body, then wait for the client
    Endless,       // announce a huge body and keep sending until the client gives up
    Raw,           // send the body as the whole reply, bytes exactly as given, then close
  };
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  Action action = Action::Reply;
};

class FakeHttpServer {
 public:
  using Handler = std::function<FakeReply(const RecordedRequest&)>;

  FakeHttpServer();  // listens on 127.0.0.1 on a free port; replies 200 with no body
  ~FakeHttpServer();
  FakeHttpServer(const FakeHttpServer&) = delete;
  FakeHttpServer& operator=(const FakeHttpServer&) = delete;

  void setHandler(Handler handler);
  void setReply(FakeReply reply);
  void setReply(int status, std::string body);

  uint16_t port() const { return port_; }
  std::string baseURL() const;  // "http://127.0.0.1:PORT"

  std::vector<RecordedRequest> requests() const;
  // The only request so far; fails the test when there is not exactly one.
  RecordedRequest onlyRequest() const;

  // A loopback port on which nothing listens (bound once, then closed).
  static uint16_t unusedPort();

 private:
  void acceptLoop();
  void serve(intptr_t sock);

  intptr_t listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  Handler handler_;
  std::vector<RecordedRequest> requests_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

}  // namespace pinmark::testing_support
