// pinmark-cli code: game crosshair codes (CS2, Valorant) decoded to their fields, imported as
// a crosshair record, or made from a crosshair of a state file.
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>

#include "base/json_text.h"
#include "codes/code_conversion.h"
#include "commands.h"
#include "config/config_json.h"
#include "config/state_file.h"
#include "platform/file_system.h"

namespace pinmark::cli {
namespace {

using namespace pinmark::codes;

constexpr std::string_view kCodeUsage =
    "usage: code decode CODE | code import CODE [--height H] | code export --state FILE "
    "[--preset NAME] --format cs|cs-legacy|cs-commands|valorant [--height H]";

void appendNumber(std::string& out, double v) {
  // A key without a value would break the JSON, so a number that appendJsonReal refuses is written
  // as null.
  if (!appendJsonReal(out, v)) out += "null";
}

// "  key": value lines of one object level.
void appendMember(std::string& out, int indent, bool& first, std::string_view key) {
  // The comma goes before each member except the first, so no caller has to know which member is
  // last. Each object level needs its own flag, starting true.
  out += first ? "\n" : ",\n";
  first = false;
  out.append(static_cast<size_t>(indent) * 2, ' ');
  appendJsonString(out, key);
  out += ": ";
}

std::string csJson(const CsCode& code) {
  std::string out = "{";
  bool first = true;
  appendMember(out, 1, first, "format");
  appendJsonString(out, csFormatName(code.layout));
  for (const CsField& f : csFields(code.layout)) {
    appendMember(out, 1, first, f.cvar);
    appendNumber(out, csValue(code, f.cvar));
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t b : csCodeBytes(code)) {
    // High half first, always two digits: 0xA5 gives "a5" and 0x07 gives "07".
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  appendMember(out, 1, first, "bytes");
  appendJsonString(out, hex);
  return out + "\n}\n";
}

std::string valorantJson(const ValorantCode& code) {
  std::string out = "{";
  bool first = true;
  appendMember(out, 1, first, "format");
  appendJsonString(out, "valorant");
  for (ValorantSection section : kValorantSections) {
    appendMember(out, 1, first, valorantSectionName(section));
    out += "{";
    // A fresh flag for the nested object; sharing the outer one, already false here, would put a
    // comma right after the brace.
    bool firstKey = true;
    for (const ValorantKey& k : valorantKeys(section)) {
      appendMember(out, 2, firstKey, k.key);
      const double v = valorantValue(code, section, k.key);
      if (k.kind == ValorantKind::Colour) {
        appendJsonString(out, valorantColourText(v));
      } else {
        appendNumber(out, v);
      }
    }
    out += "\n  }";
  }
  return out + "\n}\n";
}

int decodeCode(const std::string& text, Io& io) {
  // Detection only picks the decoder; the decoder can still refuse the text with its own error.
  const std::optional<GameCodeKind> kind = detectGameCode(text);
  if (!kind) return failure(io, notAGameCode());
  switch (*kind) {
    case GameCodeKind::Cs: {
      auto code = decodeCsCode(text);
      if (!code) return failure(io, code.error());
      io.out << csJson(*code);
      return kExitOk;
    }
    case GameCodeKind::Valorant: {
      auto code = decodeValorantCode(text);
      if (!code) return failure(io, code.error());
      io.out << valorantJson(*code);
      return kExitOk;
    }
  }
  return failure(io, notAGameCode());
}

bool parseHeight(std::string_view s, int64_t& out) {
  // from_chars skips no spaces and stops at the first character that doesn't fit, so "64px" parses
  // as 64 but fails the end check. A number outside the limits has already been stored in out, so
  // callers must not use out after false.
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= kMinRenderHeight &&
         out <= kMaxRenderHeight;
}

Result<CrosshairConfig> crosshairFromState(const std::string& file,
                                           const std::optional<std::string>& preset) {
  const FilePath path = pathFromUtf8(file);
  if (!isRegularFile(path)) {
    return Status::fail("cannot read " + file + ": not a file");
  }
  LoadResult r = loadAppState(path);
  if (!r.status.ok()) return r.status;
  if (!preset) return r.state.config;
  // Custom presets are searched first, so one that shares its name with an entry in presets wins.
  for (const PresetMap* presets : {&r.state.customPresets, &r.state.presets}) {
    if (auto it = presets->find(*preset); it != presets->end()) return it->second;
  }
  return Status::fail("the state file has no preset \"" + *preset + "\"");
}

}  // namespace

int runCodeCommand(std::span<const std::string> args, Io& io) {
  if (args.empty()) return usageError(io, "code needs decode, import or export");
  const std::string& action = args[0];
  std::optional<std::string> code, state, preset, format;
  int64_t height = kDefaultRenderHeight;
  // Kept apart from height, because a given value equal to the default must still count as given.
  bool heightGiven = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--height" || a == "--state" || a == "--preset" || a == "--format") {
      if (i + 1 == args.size()) return usageError(io, a + " needs a value");
      // The next argument is taken as it stands, even if it starts with "--": "--preset --format"
      // asks for a preset named "--format".
      const std::string& v = args[++i];
      if (a == "--height") {
        if (heightGiven || !parseHeight(v, height)) {
          return usageError(io, "--height wants one whole number from " +
                                    std::to_string(kMinRenderHeight) + " to " +
                                    std::to_string(kMaxRenderHeight));
        }
        heightGiven = true;
        continue;
      }
      // The three text options share one check through this reference; an empty value also fills
      // its slot.
      std::optional<std::string>& slot = a == "--state" ? state : a == "--preset" ? preset : format;
      if (slot) return usageError(io, a + " may be given once");
      slot = v;
    } else if (!code && action != "export" && !a.starts_with("--")) {
      code = a;
    } else {
      return usageError(io, "unexpected argument " + a + "; " + std::string(kCodeUsage));
    }
  }

  if (action == "decode" || action == "import") {
    if (!code) return usageError(io, "code " + action + " needs the code");
    if (state || preset || format || (action == "decode" && heightGiven)) {
      return usageError(io, std::string(kCodeUsage));
    }
    if (action == "decode") return decodeCode(*code, io);
    auto imported = importGameCode(*code, height);
    if (!imported) return failure(io, imported.error());
    std::string json;
    // The JSON is built in full before printing, so a failure leaves io.out untouched.
    if (Status s = appendCrosshairConfigJson(json, imported->config, 0); !s.ok()) {
      return failure(io, s.error());
    }
    io.out << json << "\n";
    for (const std::string& note : imported->approximations)
      io.err << note << "\n";
    return kExitOk;
  }
  if (action == "export") {
    if (!state || !format) return usageError(io, "code export needs --state FILE and --format");
    // Checked before the state file is opened, so a misspelt format is reported even when the file
    // is missing.
    if (*format != "cs" && *format != "cs-legacy" && *format != "cs-commands" &&
        *format != "valorant") {
      return usageError(io, "--format wants cs, cs-legacy, cs-commands or valorant");
    }
    auto cfg = crosshairFromState(*state, preset);
    if (!cfg) return failure(io, cfg.error());
    auto exported = exportGameCode(*cfg, *format, height);
    if (!exported) return failure(io, exported.error());
    io.out << exported->text;
    if (!exported->text.ends_with('\n')) io.out << "\n";
    for (const std::string& note : exported->lost)
      io.err << note << "\n";
    return kExitOk;
  }
  // Reached only after the argument loop, so a bad option is reported before an unknown action.
  return usageError(io, "unknown code action " + action + "; " + std::string(kCodeUsage));
}

}  // namespace pinmark::cli
