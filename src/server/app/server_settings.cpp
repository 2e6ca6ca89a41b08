// Reading the server's settings from the command line and a JSON file.
#include "server/app/server_settings.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "base/json_reader.h"
#include "server/storage/open_repository.h"

namespace pinmark::server {

namespace {

// Builds the settings in layers: defaults, then the JSON file, then the command line, then the
// client secret from the environment, and last a redirect address worked out from the final host
// and port. settingsFromCommandLine runs these steps in order. applySettingsJson hands each
// top-level member of the file to applyMember, which picks the field by key and has a small reader
// check the value. A refusal travels back as a failed Status, and the first one ends the load. A
// setting left out of the file keeps the value it had.
Status bad(const std::string& what) {
  return Status::fail("settings: " + what);
}

// A whole number within [min, max].
Status readInt(const JsonValue& v, std::string_view name, int64_t min, int64_t max, int64_t& out) {
  // A value that is not a number, or that jsonInteger gives no integer for, leaves n empty and
  // gets the same message as one out of range. On failure out is not touched.
  const std::optional<int64_t> n = v.isNumber() ? jsonInteger(v) : std::nullopt;
  if (!n || *n < min || *n > max) {
    return bad(std::string(name) + " must be a whole number from " + std::to_string(min) + " to " +
               std::to_string(max));
  }
  out = *n;
  return Status::success();
}

Status readText(const JsonValue& v, std::string_view name, std::string& out) {
  if (!v.isString()) return bad(std::string(name) + " must be a text");
  out = v.text;
  return Status::success();
}

Status readBool(const JsonValue& v, std::string_view name, bool& out) {
  if (!v.isBool()) return bad(std::string(name) + " must be true or false");
  out = v.boolean;
  return Status::success();
}

// Changes only the members present: {"burst": 5} leaves the interval as it was.
Status readLimit(const JsonValue& v, std::string_view name, RateLimit& out) {
  if (!v.isObject()) return bad(std::string(name) + " must be an object");
  for (const auto& [key, member] : v.members) {
    Status s;
    if (key == "burst") {
      s = readInt(member, std::string(name) + ".burst", 1, 10000, out.burst);
    } else if (key == "interval_seconds") {
      int64_t secs = 0;
      s = readInt(member, std::string(name) + ".interval_seconds", 1, 86400, secs);
      // The file counts in seconds and RateLimit in milliseconds, so the highest value, 86400,
      // becomes 86,400,000.
      out.intervalMillis = secs * 1000;
    } else {
      s = bad("unknown setting " + std::string(name) + "." + key);
    }
    if (!s.ok()) return s;
  }
  return Status::success();
}

// The HTTP layer's whole-number limits: name, range, and where each goes.
struct HttpLimit {
  int64_t min;
  int64_t max;
  // Narrows without checking, so it may only be called with a number already found to lie within
  // min and max. It writes into the options given to httpLimit, which must outlive it.
  std::function<void(int64_t)> set;
};

std::optional<HttpLimit> httpLimit(const std::string& key, HttpServerOptions& h) {
  // The captured reference is bound to the int inside h, not to anything local to toInt, so the
  // setter still works after toInt has returned.
  const auto toInt = [](int& field) {
    return [&field](int64_t n) { field = static_cast<int>(n); };
  };
  if (key == "io_threads") return HttpLimit{1, 64, toInt(h.ioThreads)};
  if (key == "max_header_bytes") {
    return HttpLimit{1024, 1 << 20, [&h](int64_t n) { h.maxHeaderBytes = static_cast<size_t>(n); }};
  }
  if (key == "max_header_count") return HttpLimit{8, 10'000, toInt(h.maxHeaderCount)};
  if (key == "request_timeout_seconds") return HttpLimit{1, 3600, toInt(h.readTimeoutSeconds)};
  if (key == "keep_alive_seconds") return HttpLimit{1, 3600, toInt(h.keepAliveSeconds)};
  if (key == "max_connections") return HttpLimit{1, 1'000'000, toInt(h.maxConnections)};
  if (key == "max_connections_per_address") {
    return HttpLimit{1, 1'000'000, toInt(h.maxConnectionsPerAddress)};
  }
  return std::nullopt;
}

// Each branch for a known key returns, so reaching the last line means that no branch took the
// key. n is scratch space for whichever number is being read.
Status applyMember(const std::string& key, const JsonValue& v, ServerSettings& s) {
  int64_t n = 0;
  if (key == "listen") {
    std::string text;
    if (Status st = readText(v, key, text); !st.ok()) return st;
    return parseListenAddress(text, s.http.host, s.http.port);
  }
  if (key == "database") return readText(v, key, s.database);
  if (key == "threads") {
    if (Status st = readInt(v, key, 1, 1024, n); !st.ok()) return st;
    s.http.threads = static_cast<int>(n);
    return Status::success();
  }
  if (key == "max_body_bytes") {
    if (Status st = readInt(v, key, 1024, 16 << 20, n); !st.ok()) return st;
    s.http.maxBodyBytes = static_cast<size_t>(n);
    return Status::success();
  }
  if (key == "access_log") return readBool(v, key, s.http.accessLog);
  // An empty result only means that the key is not one of the HTTP numbers; the comparisons below
  // still get their turn.
  if (const auto limit = httpLimit(key, s.http)) {
    if (Status st = readInt(v, key, limit->min, limit->max, n); !st.ok()) return st;
    limit->set(n);
    return Status::success();
  }
  if (key == "browse_cache_ms") {
    // 0 is a real choice here: Service then uses the repository directly, without the cache around
    // it.
    if (Status st = readInt(v, key, 0, 60'000, n); !st.ok()) return st;
    s.service.browseCacheMillis = n;
    return Status::success();
  }
  if (key == "max_crosshairs_per_account") {
    if (Status st = readInt(v, key, 0, 1'000'000, n); !st.ok()) return st;
    s.service.maxCrosshairsPerAccount = n;
    return Status::success();
  }
  if (key == "max_list_depth") {
    if (Status st = readInt(v, key, 100, 1'000'000, n); !st.ok()) return st;
    s.service.maxListDepth = n;
    return Status::success();
  }
  if (key == "trusted_proxies") {
    if (!v.isArray()) return bad("trusted_proxies must be a list of addresses");
    // The file's list replaces the earlier one instead of adding to it, so an empty list leaves no
    // proxies.
    s.http.trustedProxies.clear();
    for (const JsonValue& item : v.items) {
      std::string addr;
      if (Status st = readText(item, "trusted_proxies entries", addr); !st.ok()) return st;
      s.http.trustedProxies.push_back(addr);
    }
    return Status::success();
  }
  if (key == "token_lifetime_days") {
    if (Status st = readInt(v, key, 1, 3650, n); !st.ok()) return st;
    // n is 64 bits wide, which the product needs: 3650 days come to 315,360,000,000 milliseconds,
    // far beyond a 32-bit int.
    s.service.tokenLifetimeMillis = n * 24 * 3600 * 1000;
    return Status::success();
  }
  if (key == "password_hashing") {
    if (!v.isObject()) return bad("password_hashing must be an object");
    for (const auto& [k, m] : v.members) {
      Status st;
      if (k == "ops_limit") {
        st = readInt(m, "password_hashing.ops_limit", 1, 100, n);
        s.service.passwordCost.opsLimit = static_cast<uint64_t>(n);
      } else if (k == "mem_limit_kib") {
        st = readInt(m, "password_hashing.mem_limit_kib", 8, 4 << 20, n);
        // Converted before multiplying, so that the product is formed in size_t: the upper bound
        // of 4,194,304 KiB gives 4,294,967,296 bytes, one more than 32 bits can hold.
        s.service.passwordCost.memLimitBytes = static_cast<size_t>(n) * 1024;
      } else if (k == "max_concurrent") {
        st = readInt(m, "password_hashing.max_concurrent", 1, 256, n);
        s.service.maxConcurrentHashes = static_cast<int>(n);
      } else if (k == "max_waiting") {
        st = readInt(m, "password_hashing.max_waiting", 0, 1024, n);
        s.service.maxWaitingHashes = static_cast<int>(n);
      } else if (k == "max_wait_ms") {
        st = readInt(m, "password_hashing.max_wait_ms", 0, 60'000, n);
        s.service.hashWaitMillis = n;
      } else {
        st = bad("unknown setting password_hashing." + k);
      }
      if (!st.ok()) return st;
    }
    return Status::success();
  }
  if (key == "rate_limits") {
    if (!v.isObject()) return bad("rate_limits must be an object");
    for (const auto& [k, m] : v.members) {
      Status st;
      if (k == "sign_in") {
        st = readLimit(m, "rate_limits.sign_in", s.service.signInLimit);
      } else if (k == "sign_in_account") {
        st = readLimit(m, "rate_limits.sign_in_account", s.service.signInIdentifierLimit);
      } else if (k == "create") {
        st = readLimit(m, "rate_limits.create", s.service.creationLimit);
      } else if (k == "registration") {
        st = readLimit(m, "rate_limits.registration", s.service.registrationLimit);
      } else {
        st = bad("unknown setting rate_limits." + k);
      }
      if (!st.ok()) return st;
    }
    return Status::success();
  }
  if (key == "google") {
    if (!v.isObject()) return bad("google must be an object");
    GoogleSettings& g = s.service.google;
    for (const auto& [k, m] : v.members) {
      // The full name serves both the readers' messages and the refusal of an unknown key.
      const std::string name = "google." + k;
      Status st;
      if (k == "client_id") {
        st = readText(m, name, g.clientId);
      } else if (k == "client_secret") {
        st = readText(m, name, g.clientSecret);
      } else if (k == "auth_endpoint") {
        st = readText(m, name, g.authEndpoint);
      } else if (k == "token_endpoint") {
        st = readText(m, name, g.tokenEndpoint);
      } else if (k == "userinfo_endpoint") {
        st = readText(m, name, g.userinfoEndpoint);
      } else if (k == "redirect_uri") {
        st = readText(m, name, g.redirectUri);
      } else if (k == "session_minutes") {
        st = readInt(m, name, 1, 60, n);
        g.sessionLifetimeMillis = n * 60 * 1000;
      } else {
        st = bad("unknown setting " + name);
      }
      if (!st.ok()) return st;
    }
    return Status::success();
  }
  return bad("unknown setting " + key);
}

Status readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Status::fail("settings: cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  // The limit is 1,048,576 bytes, and a file of exactly that size still passes. The size is known
  // only once the whole file has been read.
  if (ss.str().size() > (1 << 20)) return Status::fail("settings: " + path + " is too large");
  out = ss.str();
  return Status::success();
}

}  // namespace

// Only the database is named here; the other members start with the values their own types give
// them.
ServerSettings defaultServerSettings() {
  ServerSettings s;
  s.database = std::string(kDefaultDatabase);
  return s;
}

Status parseListenAddress(std::string_view text, std::string& host, int& port) {
  // Quotes at most 80 bytes of the input, so a very long argument cannot swell the message.
  const Status invalid = Status::fail("listen address must be HOST:PORT, not \"" +
                                      std::string(text.substr(0, 80)) + "\"");
  std::string_view h, p;
  if (text.starts_with('[')) {
    // The closing bracket and the port's colon are looked for together, because the host has
    // colons of its own. In "[a:b]:80" the pair is at 4, which gives the host "a:b" and the port
    // "80"; the brackets are dropped.
    const size_t close = text.find("]:");
    if (close == std::string_view::npos) return invalid;
    h = text.substr(1, close - 1);
    p = text.substr(close + 2);
  } else {
    // Splits at the last colon, so that any earlier ones stay in the host.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return invalid;
    h = text.substr(0, colon);
    p = text.substr(colon + 1);
  }
  int n = -1;
  const auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), n);
  // from_chars stops at the first character that is not part of the number without calling it an
  // error, so "80x" is caught by comparing end. "70000" parses but is above 65535, and a number
  // too large for an int sets ec.
  if (h.empty() || p.empty() || ec != std::errc() || end != p.data() + p.size() || n < 0 ||
      n > 65535) {
    return invalid;
  }
  // Written only once both parts have passed, so a refused text leaves the caller's host and port
  // unchanged.
  host = std::string(h);
  port = n;
  return Status::success();
}

// Members are applied in turn and the first refusal stops the loop, with the earlier ones already
// written to into. A caller should drop into on failure, as settingsFromCommandLine does by
// returning the error in place of its settings.
Status applySettingsJson(std::string_view json, ServerSettings& into) {
  Result<JsonValue> doc = parseJson(json);
  if (!doc.ok()) return bad("not valid JSON: " + doc.error());
  if (!doc->isObject()) return bad("the file must hold a JSON object");
  for (const auto& [key, value] : doc->members) {
    if (Status s = applyMember(key, value, into); !s.ok()) return s;
  }
  return Status::success();
}

// args holds only options and their values, without the program's name, since each element is
// taken as one or the other. The options are collected first and applied later, so their order on
// the command line does not matter.
Result<ServerSettings> settingsFromCommandLine(const std::vector<std::string>& args) {
  std::optional<std::string> listen, db, config;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::optional<std::string>* target = a == "--listen"   ? &listen
                                         : a == "--db"     ? &db
                                         : a == "--config" ? &config
                                                           : nullptr;
    if (target == nullptr) return Result<ServerSettings>::fail("unknown argument " + a);
    // A filled target means that the option was seen before. An empty value is refused below, so
    // it cannot pass for a missing one.
    if (*target) return Result<ServerSettings>::fail(a + " given twice");
    if (i + 1 == args.size() || args[i + 1].empty()) {
      return Result<ServerSettings>::fail(a + " needs a value");
    }
    *target = args[++i];
  }
  // Later steps overwrite earlier ones, so this order decides which source wins.
  ServerSettings s = defaultServerSettings();
  if (config) {
    std::string text;
    if (Status st = readFile(*config, text); !st.ok()) return st;
    if (Status st = applySettingsJson(text, s); !st.ok()) return st;
  }
  if (listen) {
    if (Status st = parseListenAddress(*listen, s.http.host, s.http.port); !st.ok()) return st;
  }
  if (db) s.database = *db;
  // The client secret may stay out of the settings file.
  if (const char* secret = std::getenv("PINMARK_GOOGLE_CLIENT_SECRET"); secret && *secret) {
    // Replaces a client_secret from the file; a variable that is set but empty counts as not set.
    s.service.google.clientSecret = secret;
  }
  // Has to come after the file and --listen, because it uses the host and port finally chosen.
  if (s.service.google.redirectUri.empty()) {
    // Reached by the browser on the same machine; set redirect_uri for any other set-up.
    std::string host = s.http.host;
    // A wildcard host means listening on all interfaces and is no destination for a browser, so
    // loopback takes its place.
    if (host == "0.0.0.0" || host == "::" || host.empty()) host = "127.0.0.1";
    // parseListenAddress took the brackets off an IPv6 host, and a URL needs them to tell the
    // host's colons from the port's.
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    s.service.google.redirectUri =
        "http://" + host + ":" + std::to_string(s.http.port) + "/api/auth/google/callback";
  }
  return s;
}

}  // namespace pinmark::server
