// pinmark-server: reads its settings, opens (and migrates) the database, and serves the
// community service until SIGINT or SIGTERM, finishing the requests under way.
#include <cstdio>
#include <string>
#include <vector>

#include "base/log.h"
#include "server/app/open_file_limit.h"
#include "server/app/server_settings.h"
#include "server/app/service.h"
#include "server/app/shutdown_signals.h"
#include "server/app/wall_clock.h"
#include "server/http/http_server.h"
#include "server/storage/open_repository.h"

// Turns the command line into settings, then builds the server in layers: repository, service over
// it, HTTP server calling the service. Nothing listens until the database is open and bind has
// succeeded. The main thread then stays in serve until the signal watcher calls stop. The exit
// code is 2 for bad settings, 1 for a failed start and 0 after help or a normal stop.
int main(int argc, char** argv) {
  using namespace pinmark;
  using namespace pinmark::server;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::printf("%s\n", std::string(kServerUsage).c_str());
    return 0;
  }
  Result<ServerSettings> settings = settingsFromCommandLine(args);
  if (!settings.ok()) {
    std::fprintf(stderr, "pinmark-server: %s\n%s\n", settings.error().c_str(),
                 std::string(kServerUsage).c_str());
    return 2;
  }

  ignoreBrokenPipes();
  // Connections, the database, the log and some spare descriptors.
  const auto wantedFiles = static_cast<uint64_t>(settings->http.maxConnections) + 256;
  if (const uint64_t files = raiseOpenFileLimit(wantedFiles); files < wantedFiles) {
    logLine("pinmark-server: only " + std::to_string(files) + " open files allowed; " +
            std::to_string(settings->http.maxConnections) +
            " connections need more (raise the hard limit, e.g. LimitNOFILE)");
  }
  static const SystemWallClock clock;
  RepositoryOptions repoOptions;
  repoOptions.now = clock.nowMillis();
  // Matches the number of PostgreSQL connections to the number of handler threads.
  repoOptions.postgresConnections = settings->http.threads;
  auto repo = openRepository(settings->database, repoOptions);
  if (!repo.ok()) {
    logLine("pinmark-server: cannot open the database (" + describeDatabase(settings->database) +
            "): " + repo.error().detail);
    return 1;
  }
  Service service(settings->service, std::move(*repo), clock);
  // The handler holds service by reference, so service is declared first and outlives http.
  HttpServer http(settings->http, [&service](const Request& r) { return service.handle(r); });
  if (Status s = http.bind(); !s.ok()) {
    logLine("pinmark-server: " + s.error());
    return 1;
  }
  // Ends before http, so a signal's Stop never runs on a server being destroyed.
  const ShutdownSignalWatcher signals([&http](int) {
    logLine("pinmark-server: stopping (finishing requests under way)");
    http.stop();
  });
  // Logged after bind, with the port taken from http and not from the settings.
  logLine("pinmark-server: listening on " + settings->http.host + ":" +
          std::to_string(http.port()) + " (" + describeDatabase(settings->database) + ")");
  http.serve();
  logLine("pinmark-server: stopped");
  return 0;
}
