// Writing and leniently reading the game settings' state file members.
#include "config/game_settings_json.h"

#include <array>
#include <set>

#include "base/json_text.h"
#include "base/log.h"
#include "base/text.h"

namespace pinmark {

namespace {

// Converts the game settings between AppState and their state file members. Reading goes through a
// table of readers, each of which first resets its own field to the default, then takes over what
// it can use and logs the rest, so each one returns success. Hotkeys get a further pass that
// removes duplicate combinations once all of them are read. Writing appends to an object that is
// already open and leaves out settings at their defaults. The names in this array are indexed by
// HotkeyAction, so their order must follow that enum.
constexpr std::array<std::string_view, kHotkeyActionCount> kHotkeyMemberNames = {
    "showEditor", "toggleOverlay", "nextPreset"};

// Game links beyond this many are not read (far more than anyone links).
constexpr size_t kMaxGamePresets = 10'000;

// The fallback text goes into the line unchanged, so callers add the quotes themselves when it is
// a value and none when it is a phrase.
void warn(std::string_view field, std::string_view problem, std::string_view fallback) {
  logLine("[Config] Warning: " + std::string(field) + ": " + std::string(problem) + " (using " +
          std::string(fallback) + ")");
}

// A short description of a value for a log line: a string quoted (cut at 40 bytes), else its kind.
std::string describe(const JsonValue& v) {
  switch (v.kind) {
    case JsonValue::Kind::String: {
      std::string out;
      appendJsonString(out, v.text.size() > 40 ? v.text.substr(0, 40) + "..." : v.text);
      return out;
    }
    case JsonValue::Kind::Bool:
      return v.boolean ? "true" : "false";
    case JsonValue::Kind::Number:
      return "a number";
    case JsonValue::Kind::Array:
      return "a list";
    case JsonValue::Kind::Object:
      return "an object";
    case JsonValue::Kind::Null:
      break;
  }
  return "null";
}

std::string quoted(std::string_view s) {
  std::string out;
  appendJsonString(out, s);
  return out;
}

// The member of an object named name (exactly, else without regard to case); null when absent.
const JsonValue* memberOf(const JsonValue& object, std::string_view name) {
  const JsonValue* found = nullptr;
  for (const auto& member : object.members) {
    // An exact match wins even after a looser one was found, which is why the loop keeps going:
    // with "MODE" before "mode", a search for "mode" returns the second. Among names that differ
    // only in case, the first is kept. The pointer refers into the object and lasts no longer than
    // it does.
    if (member.first == name) return &member.second;
    if (!found && equalFoldKey(member.first, name)) found = &member.second;
  }
  return found;
}

// ---- Reading -------------------------------------------------------------------------------

Status readHotkeys(const JsonValue& v, AppState& state, std::string_view field) {
  const HotkeySettings defaults;
  // The reset comes first, so each early return and each skipped member below leaves a default in
  // place.
  state.hotkeys = defaults;
  if (v.isNull()) return Status::success();
  if (!v.isObject()) {
    warn(field, describe(v) + " is not an object of key combinations", "the default keys");
    return Status::success();
  }
  for (int i = 0; i < kHotkeyActionCount; ++i) {
    const auto action = static_cast<HotkeyAction>(i);
    const JsonValue* combo = memberOf(v, kHotkeyMemberNames[static_cast<size_t>(i)]);
    // A missing or null member keeps its default without a warning. An empty string is different:
    // it parses as a combination with no key and switches the action's hotkey off.
    if (!combo || combo->isNull()) continue;
    const std::optional<HotkeyCombo> parsed =
        combo->isString() ? parseHotkeyCombo(combo->text) : std::nullopt;
    const std::string name =
        std::string(field) + "." + std::string(kHotkeyMemberNames[static_cast<size_t>(i)]);
    if (!parsed) {
      warn(name, describe(*combo) + " is not a key combination",
           quoted(formatHotkeyCombo(comboOf(defaults, action))));
      continue;
    }
    comboOf(state.hotkeys, action) = *parsed;
  }
  // Runs after the loop because a combination from the file can also clash with a default that was
  // kept. If the file only sets toggleOverlay to "F4", nextPreset still holds its default F4 and
  // ends up with no key.
  resolveHotkeyClashes(state.hotkeys);
  return Status::success();
}

// A name out of a list, compared without regard to case; nullopt when it is none of them.
template <class E, size_t N>
std::optional<E> enumOfName(const JsonValue& v, const std::array<E, N>& values,
                            std::string_view (*nameOf)(E)) {
  if (!v.isString()) return std::nullopt;
  for (E e : values) {
    // Names come from the same function the writer uses, so whatever is written can be read back.
    if (equalAsciiNoCase(nameOf(e), v.text)) return e;
  }
  return std::nullopt;
}

// Button and mode are read independently: a bad button falls back to none while a valid mode
// beside it is still taken.
Status readHideWhileAiming(const JsonValue& v, AppState& state, std::string_view field) {
  const AimHiding defaults;
  state.hideWhileAiming = defaults;
  if (v.isNull()) return Status::success();
  if (!v.isObject()) {
    warn(field, describe(v) + " is not an object", "no button");
    return Status::success();
  }
  if (const JsonValue* b = memberOf(v, "button"); b && !b->isNull()) {
    constexpr std::array<AimButton, 5> kButtons = {AimButton::None, AimButton::Right,
                                                   AimButton::Middle, AimButton::X1, AimButton::X2};
    if (auto button = enumOfName(*b, kButtons, &aimButtonName)) {
      state.hideWhileAiming.button = *button;
    } else {
      warn(std::string(field) + ".button", describe(*b) + " is not a mouse button", "\"none\"");
    }
  }
  if (const JsonValue* m = memberOf(v, "mode"); m && !m->isNull()) {
    constexpr std::array<AimMode, 2> kModes = {AimMode::Hold, AimMode::Toggle};
    if (auto mode = enumOfName(*m, kModes, &aimModeName)) {
      state.hideWhileAiming.mode = *mode;
    } else {
      warn(std::string(field) + ".mode", describe(*m) + " is not hold or toggle", "\"hold\"");
    }
  }
  return Status::success();
}

// The name is stored as it stands, with no check here that such a display exists.
Status readMonitor(const JsonValue& v, AppState& state, std::string_view field) {
  state.monitor.clear();
  if (v.isString()) {
    state.monitor = v.text;
  } else if (!v.isNull()) {
    warn(field, describe(v) + " is not a monitor name", "the primary monitor");
  }
  return Status::success();
}

// One link of the list; nullopt for an entry that is not an object of two non-empty names.
std::optional<GamePreset> readGamePreset(const JsonValue& v) {
  if (!v.isObject()) return std::nullopt;
  const JsonValue* program = memberOf(v, "program");
  const JsonValue* preset = memberOf(v, "preset");
  if (!program || !preset || !program->isString() || !preset->isString()) return std::nullopt;
  // Only the program name is trimmed; the preset name is kept exactly as written. A program name
  // of nothing but white space becomes empty and is refused below.
  GamePreset link{std::string(trimUnicodeSpace(program->text)), preset->text};
  if (link.program.empty() || link.preset.empty()) return std::nullopt;
  return link;
}

Status readGamePresets(const JsonValue& v, AppState& state, std::string_view field) {
  state.gamePresets.clear();
  if (v.isNull()) return Status::success();
  if (!v.isArray()) {
    warn(field, describe(v) + " is not a list", "no linked games");
    return Status::success();
  }
  std::set<std::string> seen;  // lower-cased program names
  size_t skipped = 0;
  for (const JsonValue& item : v.items) {
    std::optional<GamePreset> link = readGamePreset(item);
    // Once the list is full the loop still runs on, so that the warning counts the entries left
    // out.
    if (!link || state.gamePresets.size() >= kMaxGamePresets) {
      ++skipped;
      continue;
    }
    // The key is a lower-cased copy, so "Game.exe" and "GAME.EXE" count as one program while the
    // stored link keeps its own spelling. Only ASCII letters are folded, in line with sameProgram.
    std::string key = link->program;
    for (char& c : key)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!seen.insert(std::move(key)).second) {
      ++skipped;  // the first link of a program wins
      continue;
    }
    state.gamePresets.push_back(std::move(*link));
  }
  if (skipped > 0) {
    // One line with the total stands for all skipped entries, so a long bad list does not flood
    // the log.
    warn(field,
         std::to_string(skipped) +
             " entries are not a new program's link to a preset {\"program\", \"preset\"}",
         "the others");
  }
  return Status::success();
}

Status readOnlyWithLinkedGames(const JsonValue& v, AppState& state, std::string_view field) {
  state.onlyWithLinkedGames = false;
  if (v.isBool()) {
    state.onlyWithLinkedGames = v.boolean;
  } else if (!v.isNull()) {
    warn(field, describe(v) + " is not true or false", "false");
  }
  return Status::success();
}

// Each name here must match the key that appendGameSettingsJson writes, or the setting is lost on
// the next load.
constexpr JsonMember<AppState> kMembers[] = {
    {"hotkeys", &readHotkeys},
    {"hideWhileAiming", &readHideWhileAiming},
    {"monitor", &readMonitor},
    {"gamePresets", &readGamePresets},
    {"onlyWithLinkedGames", &readOnlyWithLinkedGames},
};

}  // namespace

std::span<const JsonMember<AppState>> gameSettingsMembers() {
  // The table has static storage, so the returned span stays valid for the whole run.
  return kMembers;
}

// Goes upwards from the second action, so all actions before the current one are already settled.
// The first action therefore keeps its combination in every case.
void resolveHotkeyClashes(HotkeySettings& keys) {
  const HotkeySettings defaults;
  for (int i = 1; i < kHotkeyActionCount; ++i) {
    const auto action = static_cast<HotkeyAction>(i);
    const auto usedBefore = [&](const HotkeyCombo& combo) {
      // Having no key is not a clash, so several actions may be without one.
      if (combo.none()) return false;
      for (int j = 0; j < i; ++j) {
        if (comboOf(keys, static_cast<HotkeyAction>(j)) == combo) return true;
      }
      return false;
    };
    HotkeyCombo& combo = comboOf(keys, action);
    if (!usedBefore(combo)) continue;
    // The default is checked against earlier actions only; a later action holding it gives way in
    // its own turn. F9, F9, F3 becomes F9, F3, F4: the second action takes its default F3, then
    // the third finds F3 used and takes F4.
    const HotkeyCombo fallback =
        usedBefore(comboOf(defaults, action)) ? HotkeyCombo{} : comboOf(defaults, action);
    warn("hotkeys." + std::string(kHotkeyMemberNames[static_cast<size_t>(i)]),
         quoted(formatHotkeyCombo(combo)) + " is already used by another action",
         quoted(formatHotkeyCombo(fallback)));
    // Assigned after the warning, because combo refers to the live setting and the log line needs
    // its old value.
    combo = fallback;
  }
}

// ---- Writing -------------------------------------------------------------------------------

void appendGameSettingsJson(std::string& out, const AppState& state) {
  // Starts with a comma, so the object must already hold a member; encodeAppState writes
  // activePreset before calling here.
  const auto key = [&out](std::string_view name) {
    out.append(",\n  ");
    appendJsonString(out, name);
    out.append(": ");
  };
  // One changed combination writes all three. An action without a key is written as "", which
  // reads back as no key rather than as the default.
  if (state.hotkeys != HotkeySettings{}) {
    key("hotkeys");
    out.push_back('{');
    for (int i = 0; i < kHotkeyActionCount; ++i) {
      out.append(i == 0 ? "\n    " : ",\n    ");
      appendJsonString(out, kHotkeyMemberNames[static_cast<size_t>(i)]);
      out.append(": ");
      appendJsonString(out,
                       formatHotkeyCombo(comboOf(state.hotkeys, static_cast<HotkeyAction>(i))));
    }
    out.append("\n  }");
  }
  // Both members are written even if only one differs from its default.
  if (state.hideWhileAiming != AimHiding{}) {
    key("hideWhileAiming");
    out.append("{\n    \"button\": ");
    appendJsonString(out, aimButtonName(state.hideWhileAiming.button));
    out.append(",\n    \"mode\": ");
    appendJsonString(out, aimModeName(state.hideWhileAiming.mode));
    out.append("\n  }");
  }
  if (!state.monitor.empty()) {
    key("monitor");
    appendJsonString(out, state.monitor);
  }
  if (!state.gamePresets.empty()) {
    key("gamePresets");
    out.push_back('[');
    bool first = true;
    for (const GamePreset& link : state.gamePresets) {
      out.append(first ? "\n    {\n      \"program\": " : ",\n    {\n      \"program\": ");
      first = false;
      appendJsonString(out, link.program);
      out.append(",\n      \"preset\": ");
      appendJsonString(out, link.preset);
      out.append("\n    }");
    }
    out.append("\n  ]");
  }
  // Only true is written; when the member is absent, the state keeps the false it was initialised
  // with.
  if (state.onlyWithLinkedGames) {
    key("onlyWithLinkedGames");
    out.append("true");
  }
}

}  // namespace pinmark
