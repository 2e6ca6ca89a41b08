// pinmark-server as a program: the defaults (SQLite file in the working directory), the
// command line and its errors, the settings file, /healthz, and an orderly stop on SIGTERM
// and SIGINT with exit status 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_databases.h"

namespace pinmark::server {
namespace {

// The server started in dir with args; its standard error is read line by line.
class ServerProcess {
 public:
  ServerProcess(const std::filesystem::path& dir, const std::vector<std::string>& args) {
    // Everything the child needs is made before fork: it may only make system calls.
    const std::string cwd = dir.string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(PINMARK_SERVER_PATH));
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDERR_FILENO);
      close(fds[0]);
      close(fds[1]);
      if (chdir(cwd.c_str()) != 0) _exit(127);
      execv(PINMARK_SERVER_PATH, argv.data());
      _exit(127);
    }
    close(fds[1]);
    err_ = fdopen(fds[0], "r");
  }
  ~ServerProcess() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (err_ != nullptr) fclose(err_);
  }

  // Reads standard error until a line contains text (or the program ends); returns that line.
  std::string waitForLine(const std::string& text) {
    char buf[4096];
    while (err_ != nullptr && fgets(buf, sizeof buf, err_) != nullptr) {
      output_ += buf;
      if (std::string(buf).find(text) != std::string::npos) return buf;
    }
    return {};
  }
  // Waits for the program to end; returns its exit status (-1 when killed by a signal).
  int wait() {
    waitForLine("\x01");  // reads the rest of the output
    int st = 0;
    waitpid(pid_, &st, 0);
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return status_;
  }
  void signal(int sig) { kill(pid_, sig); }
  const std::string& output() const { return output_; }

 private:
  pid_t pid_ = -1;
  FILE* err_ = nullptr;
  std::string output_;
  int status_ = -1;
};

int portOf(const std::string& listeningLine) {
  const size_t colon = listeningLine.find("127.0.0.1:");
  if (colon == std::string::npos) return 0;
  return std::atoi(listeningLine.c_str() + colon + 10);
}

class ServerProgram : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing::makeTestDir(); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(ServerProgram, ServesOnTheDefaultsAndStopsCleanlyOnEitherSignal) {
  for (int sig : {SIGTERM, SIGINT}) {
    ServerProcess server(dir_, {"--listen", "127.0.0.1:0"});
    const int port = portOf(server.waitForLine("listening on"));
    ASSERT_GT(port, 0) << server.output();
    EXPECT_NE(server.output().find("SQLite file pinmark-server.db"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "pinmark-server.db"));
    httplib::Client client("127.0.0.1", port);
    auto r = client.Get("/healthz");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, R"({"status":"ok"})");
    server.signal(sig);
    EXPECT_EQ(server.wait(), 0) << server.output();
    EXPECT_NE(server.output().find("\"GET /healthz\" 200"), std::string::npos);
    EXPECT_NE(server.output().find("pinmark-server: stopped"), std::string::npos);
  }
}

TEST_F(ServerProgram, ASettingsFileAndTheCommandLineChooseTheDatabase) {
  {
    std::ofstream cfg(dir_ / "settings.json");
    cfg << R"({"database":"sqlite:from-file.db","access_log":false,"threads":2})";
  }
  ServerProcess server(dir_, {"--config", "settings.json", "--listen", "127.0.0.1:0"});
  ASSERT_GT(portOf(server.waitForLine("listening on")), 0) << server.output();
  EXPECT_TRUE(std::filesystem::exists(dir_ / "from-file.db"));
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait(), 0);

  ServerProcess overridden(
      dir_, {"--config", "settings.json", "--db", "sqlite:cli.db", "--listen", "127.0.0.1:0"});
  ASSERT_GT(portOf(overridden.waitForLine("listening on")), 0) << overridden.output();
  EXPECT_TRUE(std::filesystem::exists(dir_ / "cli.db"));
  overridden.signal(SIGTERM);
  EXPECT_EQ(overridden.wait(), 0);
}

TEST_F(ServerProgram, BadCommandLinesAndSettingsAreRefusedWithTheReason) {
  {
    std::ofstream cfg(dir_ / "typo.json");
    cfg << R"({"databse":"sqlite:x.db"})";
  }
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"--port", "80"}, 2, "unknown argument --port"},
      {{"--listen"}, 2, "--listen needs a value"},
      {{"--listen", "localhost"}, 2, "listen address must be HOST:PORT"},
      {{"--listen", "127.0.0.1:70000"}, 2, "listen address must be HOST:PORT"},
      {{"--config", "typo.json"}, 2, "unknown setting databse"},
      {{"--config", "missing.json"}, 2, "cannot read missing.json"},
      {{"--db", "mysql://x", "--listen", "127.0.0.1:0"}, 1, "unknown database address"},
  };
  for (const Case& c : cases) {
    ServerProcess server(dir_, c.args);
    EXPECT_EQ(server.wait(), c.status) << c.args[0] << ": " << server.output();
    EXPECT_NE(server.output().find(c.says), std::string::npos) << server.output();
  }
}

}  // namespace
}  // namespace pinmark::server
