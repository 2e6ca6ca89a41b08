// A load and abuse run against the pinmark-server program on loopback, by hand (not in CI):
// 10,000 idle connections, 100 slow-loris clients, header floods, huge request lines, Range
// storms, pipelined and smuggled requests, each beside /healthz latency in the same run and
// the server's memory; then a soak of mixed traffic with the server's memory sampled. Every
// phase is bounded in time and count; only 127.0.0.0/8 is ever addressed.
//   pinmark_server_abuse PATH-TO-pinmark-server [SOAK-SECONDS (default 600)]
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Both globals are set in main before any client thread starts and are only read afterwards, so
// they need no lock.
int gPort = 0;
pid_t gServer = -1;

// A loopback source address of its own for client n, so per-address limits see many clients.
std::string sourceFor(int n) {
  // The last octet stays within 1 to 200 and the third grows by one per 200 clients: n = 10099
  // gives 127.1.50.100. The third octet stays valid for n below 51200.
  return "127.1." + std::to_string(n / 200) + "." + std::to_string(n % 200 + 1);
}

// Returns a connected descriptor that the caller must close, or -1 with nothing left open.
int connectFrom(const std::string& source, bool blocking = true) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  // Five seconds bound each blocking send and receive, so a silent server cannot hang a client
  // thread; a timed-out receive ends as status 0 in readReply.
  timeval tv{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  // The local port stays 0, so the system picks a free one; binding before connecting is what
  // fixes the source address.
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, source.c_str(), &local.sin_addr);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(static_cast<uint16_t>(gPort));
  ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    ::close(fd);
    return -1;
  }
  // Switched only after connect has finished; a non-blocking connect would return at once with an
  // error and be taken for a failure.
  if (!blocking) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

bool sendAll(int fd, const std::string& s) {
  size_t at = 0;
  while (at < s.size()) {
    // A send may take only part of the text, so the loop goes on from what was accepted.
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a signal.
    const ssize_t n = ::send(fd, s.data() + at, s.size() - at, MSG_NOSIGNAL);
    if (n <= 0) return false;
    at += static_cast<size_t>(n);
  }
  return true;
}

// Reads one reply (status and body by Content-Length); status 0 when none came.
int readReply(int fd, std::string& pending, std::string* body = nullptr, bool* closing = nullptr) {
  char buf[65536];
  for (;;) {
    // pending carries bytes over between calls, so a reply that arrived together with the previous
    // one is found here before anything is received.
    const size_t end = pending.find("\r\n\r\n");
    if (end != std::string::npos) {
      size_t length = 0;
      // The header must lie before the blank line, or a match in the body or in the next pipelined
      // reply would give the wrong length. Without one the body counts as empty.
      const size_t cl = pending.find("Content-Length: ");
      if (cl != std::string::npos && cl < end)
        length = std::strtoul(pending.c_str() + cl + 16, nullptr, 10);
      // With the blank line at 60 and a length of 5, the reply is complete at 69 bytes; until then
      // the loop receives more.
      if (pending.size() >= end + 4 + length) {
        // The status code follows "HTTP/1.1 ", which is 9 characters long.
        const int status = std::atoi(pending.c_str() + 9);
        if (body) *body = pending.substr(end + 4, length);
        // The server ends a connection after its last reply (keep-alive request cap).
        if (closing)
          *closing =
              pending.substr(0, end + 2).find("\r\nConnection: close\r\n") != std::string::npos;
        // Removes just this reply, leaving the start of the next one for the following call.
        pending.erase(0, end + 4 + length);
        return status;
      }
    }
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    // A close, an error and a timeout all give 0, and a partial reply stays in pending. A caller
    // that reconnects must therefore clear pending.
    if (n <= 0) return 0;
    pending.append(buf, static_cast<size_t>(n));
  }
}

// Finds the line starting with field in the server's /proc status and returns its number in KiB,
// or -1 when the process or the field is gone.
long rssKib(const char* field = "VmRSS:") {
  std::ifstream in("/proc/" + std::to_string(gServer) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  }
  return -1;
}

// Failed requests are only counted and add no time, so both percentiles stay 0 when every request
// fails.
struct Latency {
  double p50 = 0, p99 = 0;
  int failed = 0;
};

// /healthz over one keep-alive connection, n times, from an address of its own.
Latency healthz(int n) {
  std::vector<double> ms;
  Latency out;
  int fd = -1;
  std::string pending;
  for (int i = 0; i < n; ++i) {
    if (fd < 0) fd = connectFrom("127.0.0.2");
    // Taken after any reconnect, so the figure covers the request and its reply but not connection
    // setup.
    const auto t0 = Clock::now();
    if (fd < 0 || !sendAll(fd, "GET /healthz HTTP/1.1\r\nHost: b\r\n\r\n") ||
        readReply(fd, pending) != 200) {
      ++out.failed;
      if (fd >= 0) ::close(fd);
      fd = -1;
      pending.clear();
      continue;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  if (fd >= 0) ::close(fd);
  if (!ms.empty()) {
    std::sort(ms.begin(), ms.end());
    out.p50 = ms[ms.size() / 2];
    // With 400 samples p50 is index 200 and p99 index 396; the min keeps the index inside the
    // vector.
    out.p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  }
  return out;
}

void report(const char* phase, const Latency& l, const std::string& extra = "") {
  std::printf("%-34s healthz p50 %6.3f ms  p99 %6.3f ms  failed %d  server RSS %ld KiB  %s\n",
              phase, l.p50, l.p99, l.failed, rssKib(), extra.c_str());
  std::fflush(stdout);
}

// Runs attack on `clients` threads for `seconds` while /healthz is measured; the attack
// returns how its replies went.
template <class Attack>
void phase(const char* name, int clients, double seconds, Attack attack) {
  std::atomic<bool> stop{false};
  std::atomic<long> refused{0}, wrong{0}, closed{0};
  std::vector<std::thread> threads;
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  for (int c = 0; c < clients; ++c) {
    // c is captured by value because the loop changes it while the threads run; the counters are
    // shared by reference and outlive the threads, which are joined below.
    threads.emplace_back([&, c] {
      // Checked only between attacks, so a thread finishes its current exchange before it stops.
      // The attack ends at the deadline or once the latency run is done, whichever comes first.
      while (!stop && Clock::now() < until)
        attack(c, refused, wrong, closed);
    });
  }
  const Latency l = healthz(400);
  stop = true;
  for (auto& t : threads)
    t.join();
  report(name, l,
         "4xx " + std::to_string(refused) + "  closed " + std::to_string(closed) + "  unexpected " +
             std::to_string(wrong));
}

// One raw exchange: sends bytes, reads the first reply, counts it.
void exchange(int c, const std::string& bytes, int wantStatus, std::atomic<long>& refused,
              std::atomic<long>& wrong, std::atomic<long>& closed) {
  // A new connection for each exchange, from the client's own address. refused counts replies with
  // wantStatus, whatever that is: the Range phase passes 200.
  const int fd = connectFrom(sourceFor(c));
  if (fd < 0) return;
  // The result is ignored because a server may answer and close before it has read everything; the
  // reply alone decides the count.
  sendAll(fd, bytes);
  std::string pending;
  const int status = readReply(fd, pending);
  if (status == 0) {
    ++closed;
  } else if (status == wantStatus) {
    ++refused;
  } else {
    ++wrong;
  }
  ::close(fd);
}

std::string request(const std::string& method, const std::string& path, const std::string& body,
                    const std::string& token = "") {
  std::string r = method + " " + path + " HTTP/1.1\r\nHost: b\r\n";
  if (!token.empty()) r += "Authorization: Bearer " + token + "\r\n";
  // An empty body sends neither Content-Type nor Content-Length, which also holds for the like
  // request, a POST without a body.
  if (!body.empty()) {
    r +=
        "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  }
  return r + "\r\n" + body;
}

std::string tokenOf(const std::string& body) {
  const size_t at = body.find("\"token\":\"");
  // The key with its quotes and colon is 9 characters. In {"token":"ab"} it starts at 1 and the
  // closing quote is at 12, so the length is 12 - 9 - 1 = 2.
  return at == std::string::npos ? "" : body.substr(at + 9, body.find('"', at + 9) - at - 9);
}

void soak(int seconds) {
  std::printf("soak: %d s of mixed traffic (8 clients: register, create, browse, search, like)\n",
              seconds);
  std::atomic<bool> stop{false};
  std::atomic<long> requests{0}, errors{0};
  std::vector<std::thread> threads;
  for (int c = 0; c < 8; ++c) {
    threads.emplace_back([&, c] {
      int fd = connectFrom(sourceFor(1000 + c));
      std::string pending, body;
      // The process id and the client number keep names distinct between threads and between runs.
      const std::string name = "soak" + std::to_string(::getpid()) + "_" + std::to_string(c);
      sendAll(fd, request("POST", "/api/auth/register",
                          "{\"username\":\"" + name + "\",\"email\":\"" + name +
                              "@example.org\",\"password\":\"long enough\"}"));
      readReply(fd, pending, &body);
      const std::string token = tokenOf(body);
      long id = 0;
      for (long i = 0; !stop; ++i) {
        std::string req;
        // Six requests form a cycle that starts with a create, so the like in step 3 goes to the
        // newest crosshair this client made.
        switch (i % 6) {
          case 0:
            req = request("POST", "/api/crosshairs",
                          "{\"name\":\"Soak " + std::to_string(i) +
                              "\",\"description\":\"\",\"game_tag\":\"general\",\"is_public\":true,"
                              "\"config\":{}}",
                          token);
            break;
          case 1:
            req = request("GET", "/api/crosshairs?sort=newest", "");
            break;
          case 2:
            req = request("GET", "/api/crosshairs?q=soak&sort=popular", "");
            break;
          case 3:
            req = request("POST", "/api/crosshairs/" + std::to_string(id) + "/like", "", token);
            break;
          case 4:
            req = request("GET", "/api/me/crosshairs", "", token);
            break;
          default:
            req = request("GET", "/healthz", "");
        }
        // The failed request is not repeated: the loop reconnects and goes on with the next step.
        // If that connection fails too, the next round counts another error and tries again.
        if (fd < 0 || !sendAll(fd, req)) {
          ++errors;
          if (fd >= 0) ::close(fd);
          fd = connectFrom(sourceFor(1000 + c));
          pending.clear();
          continue;
        }
        bool closing = false;
        const int status = readReply(fd, pending, &body, &closing);
        ++requests;
        // Only a missing reply or a 5xx is an error; a 4xx passes as an answer.
        if (status == 0 || status >= 500) ++errors;
        // An announced close is normal and only leads to a new connection, without counting as an
        // error.
        if (status == 0 || status >= 500 || closing) {
          ::close(fd);
          fd = connectFrom(sourceFor(1000 + c));
          pending.clear();
        }
        if (i % 6 == 0 && status == 201) {
          const size_t at = body.find("\"id\":");
          if (at != std::string::npos) id = std::atol(body.c_str() + at + 5);
        }
      }
      if (fd >= 0) ::close(fd);
    });
  }
  const auto start = Clock::now();
  long at60 = -1, peak = 0;
  for (int s = 5; s <= seconds; s += 5) {
    // Waiting for fixed points after start keeps the samples 5 seconds apart without drift from
    // the time the sampling takes.
    std::this_thread::sleep_until(start + std::chrono::seconds(s));
    const long rss = rssKib();
    peak = std::max(peak, rss);
    // A soak shorter than 60 seconds leaves at60 at -1, and the summary then prints a growth of
    // 0.0%.
    if (s == 60) at60 = rss;
    if (s % 60 == 0) {
      std::printf("  %4d s: RSS %ld KiB, %ld requests, %ld errors\n", s, rss, requests.load(),
                  errors.load());
      std::fflush(stdout);
    }
  }
  stop = true;
  for (auto& t : threads)
    t.join();
  // Read after the clients have joined and closed their connections, so it shows what the server
  // keeps without traffic. VmHWM below is the kernel's own peak and includes spikes between
  // samples.
  const long end = rssKib();
  std::printf(
      "soak done: RSS after 1 min %ld KiB, at the end %ld KiB (%+.1f%%), peak sampled %ld "
      "KiB, VmHWM %ld KiB, %ld requests, %ld errors\n",
      at60, end,
      at60 > 0 ? 100.0 * static_cast<double>(end - at60) / static_cast<double>(at60) : 0.0, peak,
      rssKib("VmHWM:"), requests.load(), errors.load());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pinmark_server_abuse PATH-TO-pinmark-server [SOAK-SECONDS]\n");
    return 2;
  }
  // Zero skips the soak, and so does text that is not a number, since atoi gives 0 for it.
  const int soakSeconds = argc > 2 ? std::clamp(std::atoi(argv[2]), 0, 3600) : 600;
  ::signal(SIGPIPE, SIG_IGN);
  rlimit lim{};
  ::getrlimit(RLIMIT_NOFILE, &lim);
  // The 10,000 connections need as many descriptors here and again in the server, which inherits
  // the raised limit because this comes before the fork.
  lim.rlim_cur = lim.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &lim);

  const auto dir =
      std::filesystem::temp_directory_path() / ("pinmark-abuse-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Gives a port from 20000 to 39999 that differs between most runs started side by side.
  gPort = 20000 + ::getpid() % 20000;
  {
    // Idle and slow connections are kept longer than by default, so that they are all open
    // while /healthz is measured.
    std::ofstream cfg(dir / "config.json");
    // 12,000 connections leave room for the idle and slow clients and the /healthz one. The stream
    // closes at the end of this block, before the fork, so the server reads a complete file.
    cfg << "{\"listen\":\"127.0.0.1:" << gPort
        << "\",\"database\":\"sqlite:" << (dir / "abuse.db").string()
        << "\",\"access_log\":false,\"keep_alive_seconds\":120,\"request_timeout_seconds\":120,"
           "\"max_connections\":12000,\"password_hashing\":{\"ops_limit\":1,\"mem_limit_kib\":8},"
           "\"rate_limits\":{\"sign_in\":{\"burst\":10000,\"interval_seconds\":1},"
           "\"registration\":{\"burst\":10000,\"interval_seconds\":1}}}";
  }
  gServer = ::fork();
  if (gServer == 0) {
    const std::string cfgPath = (dir / "config.json").string();
    ::execl(argv[1], argv[1], "--config", cfgPath.c_str(), static_cast<char*>(nullptr));
    // Reached only when exec fails. The child must end here, or it would run the phases as a
    // second copy of this program.
    std::_Exit(127);
  }
  Latency first;
  // Tries one request at a time with 100 ms between, up to 100 times, until the server answers.
  for (int i = 0; i < 100 && (first = healthz(1)).failed; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  report("baseline", healthz(2000));

  {
    std::vector<int> idle;
    for (int i = 0; i < 10000; ++i) {
      const int fd = connectFrom(sourceFor(i), false);
      if (fd >= 0) idle.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    report("10,000 idle connections", healthz(2000), std::to_string(idle.size()) + " open");
    // 100 slow-loris clients beside them: a header byte each every second.
    std::vector<int> slow;
    for (int i = 0; i < 100; ++i) {
      const int fd = connectFrom(sourceFor(10000 + i));
      // The header line is never finished, so the server keeps waiting for the rest of the
      // request.
      if (fd >= 0 && sendAll(fd, "GET /healthz HTTP/1.1\r\nX-Slow: ")) slow.push_back(fd);
    }
    std::atomic<bool> stop{false};
    std::thread drip([&] {
      while (!stop) {
        for (int fd : slow)
          sendAll(fd, "a");
        std::this_thread::sleep_for(std::chrono::seconds(1));
      }
    });
    report("idle + 100 slow-loris", healthz(2000), std::to_string(slow.size()) + " slow");
    stop = true;
    // Joined before the descriptors are closed, because the thread still writes to them and a
    // closed number could be reused.
    drip.join();
    for (int fd : idle)
      ::close(fd);
    for (int fd : slow)
      ::close(fd);
  }
  // Gives the server time to notice the closed connections before latency and memory are read.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  report("after closing them", healthz(1000));

  std::string flood = "GET /healthz HTTP/1.1\r\nHost: b\r\n";
  for (int i = 0; i < 500; ++i)
    flood += "X-Flood-" + std::to_string(i) + ": v\r\n";
  flood += "\r\n";
  phase("header floods (16 clients)", 16, 5,
        [&](int c, auto& r, auto& w, auto& cl) { exchange(c, flood, 431, r, w, cl); });
  const std::string hugeLine = "GET /" + std::string(1 << 20, 'a') + " HTTP/1.1\r\nHost: b\r\n\r\n";
  phase("1 MB request lines (16 clients)", 16, 5,
        [&](int c, auto& r, auto& w, auto& cl) { exchange(c, hugeLine, 431, r, w, cl); });
  // A thousand "-," parts and one plain range; the wanted 200 means the header is ignored and the
  // full reply sent.
  std::string range = "GET /api/crosshairs HTTP/1.1\r\nHost: b\r\nRange: bytes=";
  for (int i = 0; i < 1000; ++i)
    range += "-,";
  range += "0-0\r\n\r\n";
  phase("Range storms (16 clients)", 16, 5,
        [&](int c, auto& r, auto& w, auto& cl) { exchange(c, range, 200, r, w, cl); });
  const std::string inner = "GET /healthz HTTP/1.1\r\nHost: b\r\n\r\n";
  // The two lengths disagree: Content-Length ends the body one byte before the chunked ending
  // does, and inner follows as a possible second request. The wanted answer is 400.
  std::string smuggle =
      "POST /api/auth/login HTTP/1.1\r\nHost: b\r\nContent-Length: 4\r\n"
      "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n" +
      inner;
  phase("smuggling (CL + chunked, 16 clients)", 16, 5,
        [&](int c, auto& r, auto& w, auto& cl) { exchange(c, smuggle, 400, r, w, cl); });
  std::string pipelined;
  for (int i = 0; i < 50; ++i)
    pipelined += inner;
  phase("pipelined x50 (16 clients)", 16, 5, [&](int c, auto& r, auto& w, auto& cl) {
    const int fd = connectFrom(sourceFor(c));
    if (fd < 0) return;
    sendAll(fd, pipelined);
    std::string pending;
    // One pending buffer serves all 50 reads, as several replies can arrive in one receive. Here
    // the first counter takes the 200s.
    for (int i = 0; i < 50; ++i) {
      const int status = readReply(fd, pending);
      if (status == 200)
        ++r;
      else if (status == 0) {
        ++cl;
        // Without a reply the connection is finished, so the remaining reads are skipped and
        // counted as one close.
        break;
      } else
        ++w;
    }
    ::close(fd);
  });
  report("after the attacks", healthz(1000));
  if (soakSeconds > 0) soak(soakSeconds);

  ::kill(gServer, SIGTERM);
  int st = 0;
  ::waitpid(gServer, &st, 0);
  std::error_code ec;
  // Done after the server has exited, so it no longer uses the database in this directory. The
  // error code keeps a failed removal from throwing.
  std::filesystem::remove_all(dir, ec);
  // Prints -1 when a signal ended the server, and 127 when it could not be started.
  std::printf("server exited with %d\n", WIFEXITED(st) ? WEXITSTATUS(st) : -1);
  return 0;
}
