// Everything pinmark-server can be told: where to listen, which database, and the service's
// limits, from a JSON settings file (--config) and the command line, which wins.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "server/app/service.h"
#include "server/http/http_server.h"

namespace pinmark::server {

struct ServerSettings {
  HttpServerOptions http;  // listen address and the HTTP limits
  std::string database;    // "sqlite:PATH" or "postgresql://..."
  ServiceOptions service;
};

// The defaults: 127.0.0.1:8080 and the SQLite file pinmark-server.db in the working directory.
ServerSettings defaultServerSettings();

// "HOST:PORT" or "[IPv6]:PORT"; port 0 lets the system choose.
Status parseListenAddress(std::string_view text, std::string& host, int& port);

// Applies the members of a settings file to `into`. Unknown members are refused, so that a
// misspelt setting is not silently ignored.
Status applySettingsJson(std::string_view json, ServerSettings& into);

// The command line: [--listen HOST:PORT] [--db ADDRESS] [--config FILE]. The file is applied
// first, then the other options.
Result<ServerSettings> settingsFromCommandLine(const std::vector<std::string>& args);

inline constexpr std::string_view kServerUsage =
    "usage: pinmark-server [--listen HOST:PORT] [--db sqlite:PATH | postgresql://...] "
    "[--config FILE]";

}  // namespace pinmark::server
