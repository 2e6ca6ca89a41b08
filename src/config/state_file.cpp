// Encoding, decoding, loading and saving the state file.
#include "config/state_file.h"

#include <set>
#include <system_error>

#include "base/file_path.h"
#include "base/json_members.h"
#include "base/json_reader.h"
#include "base/json_text.h"
#include "base/text.h"
#include "config/config_json.h"
#include "config/game_settings_json.h"
#include "platform/file_system.h"
#include "platform/secret_protection.h"

namespace pinmark {

namespace {

// ---- Writing -------------------------------------------------------------------------------

void appendIndent(std::string& out, int level) {
  out.push_back('\n');
  out.append(static_cast<size_t>(level) * 2, ' ');
}

// `,\n  "key": ` for a top-level member after the first.
void appendKey(std::string& out, std::string_view key) {
  out.push_back(',');
  appendIndent(out, 1);
  appendJsonString(out, key);
  out.append(": ");
}

// A dictionary nested one level deep, entries in key order, each value written by
// appendValue(out, value); an empty one is {}.
template <class Map, class AppendValue>
Status appendDictionary(std::string& out, const Map& entries, AppendValue appendValue) {
  if (entries.empty()) {
    out.append("{}");
    return Status::success();
  }
  out.push_back('{');
  bool first = true;
  for (const auto& [name, value] : entries) {
    if (!first) out.push_back(',');
    first = false;
    appendIndent(out, 2);
    appendJsonString(out, name);
    out.append(": ");
    Status st = appendValue(out, value);
    if (!st.ok()) return st;
  }
  appendIndent(out, 1);
  out.push_back('}');
  return Status::success();
}

Status appendPresetMap(std::string& out, const PresetMap& presets) {
  return appendDictionary(out, presets, [](std::string& o, const CrosshairConfig& cfg) {
    return appendCrosshairConfigJson(o, cfg, 2);
  });
}

Status appendCloudIds(std::string& out, const CloudIdMap& ids) {
  return appendDictionary(out, ids, [](std::string& o, int64_t id) {
    appendJsonInt(o, id);
    return Status::success();
  });
}

// The names as a list nested one level deep, in order.
void appendNameList(std::string& out, const std::set<std::string>& names) {
  out.push_back('[');
  bool first = true;
  for (const std::string& name : names) {
    if (!first) out.push_back(',');
    first = false;
    appendIndent(out, 2);
    appendJsonString(out, name);
  }
  appendIndent(out, 1);
  out.push_back(']');
}

// ---- Reading -------------------------------------------------------------------------------

// Adds or replaces one dictionary entry, within the entry limit.
template <class Map, class V>
Status putEntry(Map& into, const std::string& name, V&& value, std::string_view key) {
  if (into.size() >= kMaxStateDictionaryEntries && into.find(name) == into.end()) {
    return Status::fail(std::string(key) + " holds more than " +
                        std::to_string(kMaxStateDictionaryEntries) + " entries");
  }
  into.insert_or_assign(name, std::forward<V>(value));
  return Status::success();
}

// Entries are added to (or replace same-named entries of) what the dictionary holds; each
// entry is read into a zero-valued record.
Status decodePresetMap(const JsonValue& v, PresetMap& into, std::string_view key) {
  if (!v.isObject()) return jsonTypeError(v, key, "map[string]CrosshairConfig");
  for (const auto& [name, entry] : v.members) {
    CrosshairConfig cfg{};
    Status st = decodeCrosshairConfig(entry, cfg, ConfigDecodeMode::Strict, key);
    if (st.ok()) st = putEntry(into, name, std::move(cfg), key);
    if (!st.ok()) return st;
  }
  return Status::success();
}

Status decodeCloudIds(const JsonValue& v, CloudIdMap& into, std::string_view key) {
  if (!v.isObject()) return jsonTypeError(v, key, "map[string]int64");
  for (const auto& [name, entry] : v.members) {
    int64_t id = 0;
    if (!entry.isNull()) {
      auto n = jsonInteger(entry);
      if (!n) return jsonTypeError(entry, key, "int64");
      id = *n;
    }
    if (Status st = putEntry(into, name, id, key); !st.ok()) return st;
  }
  return Status::success();
}

// A dictionary member: null empties the dictionary, an object adds its entries.
template <auto Dictionary, auto Decode>
Status readDictionary(const JsonValue& v, AppState& state, std::string_view field) {
  if (v.isNull()) {
    (state.*Dictionary).clear();
    return Status::success();
  }
  return Decode(v, state.*Dictionary, field);
}

// The unsent-change marks are a hint for the cloud backup: a value that is not a list of names,
// and entries that are not names, are passed over; they never make the file unreadable.
Status readUnsentPresets(const JsonValue& v, AppState& state, std::string_view) {
  if (!v.isArray()) return Status::success();
  for (const JsonValue& item : v.items) {
    if (state.unsentPresets.size() >= kMaxStateDictionaryEntries) break;
    if (item.isString()) state.unsentPresets.insert(item.text);
  }
  return Status::success();
}

Status readConfig(const JsonValue& v, AppState& state, std::string_view field) {
  return decodeCrosshairConfig(v, state.config, ConfigDecodeMode::Strict, field);
}

// The state file's members; the first member of the wrong type ends the read.
constexpr JsonMember<AppState> kStateMembers[] = {
    {"activePreset", &AppState::activePreset},
    {"config", &readConfig},
    {"presets", &readDictionary<&AppState::presets, &decodePresetMap>},
    {"customPresets", &readDictionary<&AppState::customPresets, &decodePresetMap>},
    {"cloudIds", &readDictionary<&AppState::cloudIds, &decodeCloudIds>},
    {"serverUrl", &AppState::serverUrl},
    {"authToken", &AppState::authToken},
    {"authUser", &AppState::authUser},
    {"unsentPresets", &readUnsentPresets},
};

// Reads a regular file of at most kMaxStateFileBytes.
Status readStateFile(const FilePath& path, std::string& bytes) {
  const FileRead read = readWholeFile(path, kMaxStateFileBytes, bytes);
  switch (read.outcome) {
    case ReadOutcome::kDone:
      return Status::success();
    case ReadOutcome::kOpenFailed:
      return Status::fail("open " + pathToUtf8(path) + ": " +
                          (read.error ? read.error.message() : "cannot open the file"));
    case ReadOutcome::kReadFailed:
      return Status::fail("read " + pathToUtf8(path) + ": input/output error");
    case ReadOutcome::kTooLarge:
      break;
  }
  return Status::fail("read " + pathToUtf8(path) + ": the file is larger than " +
                      std::to_string(kMaxStateFileBytes >> 20) + " MiB");
}

}  // namespace

Result<std::string> encodeAppState(const AppState& state) {
  std::string out;
  out.reserve(4096 + (state.presets.size() + state.customPresets.size()) * 1024);
  out.append("{");
  appendIndent(out, 1);
  out.append("\"activePreset\": ");
  appendJsonString(out, state.activePreset);
  appendKey(out, "config");
  Status st = appendCrosshairConfigJson(out, state.config, 1);
  if (st.ok()) {
    appendKey(out, "presets");
    st = appendPresetMap(out, state.presets);
  }
  if (st.ok()) {
    appendKey(out, "customPresets");
    st = appendPresetMap(out, state.customPresets);
  }
  if (!st.ok()) return st;
  if (!state.cloudIds.empty()) {
    appendKey(out, "cloudIds");
    st = appendCloudIds(out, state.cloudIds);
    if (!st.ok()) return st;
  }
  if (!state.serverUrl.empty()) {
    appendKey(out, "serverUrl");
    appendJsonString(out, state.serverUrl);
  }
  if (!state.authToken.empty()) {
    Result<std::string> sealed = protectSecret(state.authToken);
    if (!sealed.ok()) return Status::fail("protect authToken: " + sealed.error());
    appendKey(out, "authToken");
    appendJsonString(out, *sealed);
  }
  if (!state.authUser.empty()) {
    appendKey(out, "authUser");
    appendJsonString(out, state.authUser);
  }
  if (!state.unsentPresets.empty()) {
    appendKey(out, "unsentPresets");
    appendNameList(out, state.unsentPresets);
  }
  appendGameSettingsJson(out, state);
  out.append("\n}");
  return out;
}

Status decodeAppState(std::string_view bytes, AppState& state) {
  state = defaultAppState();
  if (jsonValueCountBound(bytes) > kMaxStateFileValues) {
    return Status::fail("the state file holds more than " + std::to_string(kMaxStateFileValues) +
                        " JSON values");
  }
  Result<JsonValue> root = parseJson(bytes);
  if (!root.ok()) return root.status();
  Status st =
      readJsonObject<AppState>(*root, kStateMembers, state, {}, "AppState", JsonMemberErrors::Stop);
  if (!st.ok()) return st;
  // The game settings' readers never fail: a bad value falls back to its default.
  (void)readJsonObject<AppState>(*root, gameSettingsMembers(), state, {}, "AppState",
                                 JsonMemberErrors::Ignore);

  state.presets = defaultPresets();
  if (state.activePreset.empty()) state.activePreset = std::string(kDefaultPresetName);
  if (!state.authToken.empty()) {
    Result<std::string> plain = unprotectSecret(state.authToken);
    state.authToken = plain.ok() ? std::move(plain.value()) : std::string();
  }
  return Status::success();
}

LoadResult loadAppState(const FilePath& path) {
  LoadResult r{defaultAppState(), Status::success()};
  const FileStatus st = fileStatus(path);
  const std::error_code& ec = st.error;
  if (st.type == FileType::kNotFound && (!ec || ec == std::errc::no_such_file_or_directory)) {
    (void)saveAppState(path, r.state);  // a first start; running without the file is fine
    return r;
  }
  if (ec) {
    r.status = Status::fail("open " + pathToUtf8(path) + ": " + ec.message());
    return r;
  }
  if (st.type == FileType::kDirectory) {
    r.status = Status::fail("read " + pathToUtf8(path) + ": is a directory");
    return r;
  }
  if (st.type != FileType::kRegular) {
    // Devices and pipes could block or never end.
    r.status = Status::fail("read " + pathToUtf8(path) + ": not a regular file");
    return r;
  }
  std::string bytes;
  r.status = readStateFile(path, bytes);
  if (r.status.ok()) r.status = decodeAppState(bytes, r.state);
  return r;
}

Status saveAppState(const FilePath& path, const AppState& state,
                    const AtomicWriteOptions& options) {
  Result<std::string> bytes = encodeAppState(state);
  if (!bytes.ok()) return bytes.status();
  return writeFileAtomically(path, *bytes, options);
}

}  // namespace pinmark
