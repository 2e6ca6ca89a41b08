// pinmark-cli render: draws a crosshair with the renderer into a buffer and writes the buffer's
// exact bytes as an 8-bit RGBA PNG (previews, and checks of the renderer from outside).
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>

#include "app/startup.h"
#include "base/json_reader.h"
#include "commands.h"
#include "config/config_json.h"
#include "config/state_file.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/read_regular_file.h"
#include "render/crosshair_renderer.h"
#include "render/png_image.h"

namespace pinmark::cli {
namespace {

// Turns command-line options into one crosshair configuration and an image, has the renderer draw
// into it, and saves the result as a PNG. The configuration comes from a settings file, a state
// file or a built-in preset, and each source returns a Result, so a bad file or name ends in the
// same failure path. Options are checked in full before a file is read, so a wrong command line
// returns the usage status without touching the disk. The output is written last, after drawing
// and encoding have finished.
constexpr std::string_view kRenderUsage =
    "usage: render (--settings FILE | --state FILE | --preset NAME) [--assets DIR] [--size WxH] "
    "[--center X,Y] [--scale S] [--background COLOR] -o OUT.png";

// Largest buffer edge accepted by --size.
constexpr int64_t kRenderMaxEdge = 8192;
// Largest settings file read.
constexpr size_t kMaxSettingsBytes = 1 << 20;

// Accepts the text only if the whole of it is one number: "12px" fails because parsing stops at
// 'p', before the end. from_chars also rejects leading spaces and a '+' sign, and reports a value
// too large for the type.
template <class T>
bool parseNumber(std::string_view s, T& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// "A<sep>B" as two integers.
bool parsePair(std::string_view s, char sep, int64_t& a, int64_t& b) {
  // The split is at the first separator, so "1x2x3" leaves "2x3" for the second number and fails.
  // Signs are not checked here: "-5,10" is a valid pair, and --size tests its range itself.
  const size_t at = s.find(sep);
  return at != std::string_view::npos && parseNumber(s.substr(0, at), a) &&
         parseNumber(s.substr(at + 1), b);
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA"; six digits mean opaque.
std::optional<Color> parseBackground(std::string_view s) {
  if (s.size() != 7 && s.size() != 9) return std::nullopt;
  if (s[0] != '#') return std::nullopt;
  uint8_t v[4] = {0, 0, 0, 255};
  // i steps over the digit pairs behind the '#': "#FF8000" gives i = 0, 2, 4 and the bytes 255,
  // 128, 0, while v[3] keeps its 255. The length test above guarantees that s[i + 2] exists.
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    const int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    v[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return Color{v[0], v[1], v[2], v[3]};
}

Result<std::string> readSmallFile(const FilePath& path) {
  auto data = readRegularFile(pathToUtf8(path), kMaxSettingsBytes);
  if (!data) return Status::fail("cannot read " + pathToUtf8(path) + ": " + data.error());
  return std::string(data->begin(), data->end());
}

Result<CrosshairConfig> settingsFromFile(const FilePath& path) {
  auto text = readSmallFile(path);
  if (!text) return text.status();
  auto json = parseJson(*text);
  if (!json) return Status::fail(pathToUtf8(path) + ": " + json.error());
  // Decoding fills in a configuration that already holds the defaults, and a decoding error
  // discards it.
  CrosshairConfig cfg = defaultConfig();
  if (Status s = decodeCrosshairConfig(*json, cfg, ConfigDecodeMode::Strict); !s.ok()) {
    return Status::fail(pathToUtf8(path) + ": " + s.error());
  }
  return cfg;
}

Result<CrosshairConfig> settingsFromState(const FilePath& path) {
  // Reading only: the state loader would create a missing file with the defaults.
  if (!isRegularFile(path)) {
    return Status::fail("cannot read " + pathToUtf8(path) + ": not a file");
  }
  LoadResult r = loadAppState(path);
  if (!r.status.ok()) return r.status;
  return r.state.config;
}

Result<CrosshairConfig> settingsFromPreset(const std::string& name) {
  PresetMap presets = defaultPresets();
  if (auto it = presets.find(name); it != presets.end()) return it->second;
  std::string names;
  for (std::string_view n : DefaultPresetOrder)
    names += (names.empty() ? "\"" : ", \"") + std::string(n) + "\"";
  return Status::fail("unknown preset \"" + name + "\"; the presets are " + names);
}

}  // namespace

int runRenderCommand(std::span<const std::string> args, Io& io) {
  std::optional<std::string> settings, state, preset, assets, out;
  int64_t width = 256, height = 256;
  std::optional<int64_t> cx, cy;
  double scale = 1;
  std::optional<Color> background;

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // On success i moves onto the value, so the loop's own increment skips it. A slot that is
    // already filled, a missing value and an empty one give false.
    auto value = [&](std::optional<std::string>& slot) -> bool {
      if (slot || i + 1 == args.size() || args[i + 1].empty()) return false;
      slot = args[++i];
      return true;
    };
    // Made afresh for each argument, so --size, --center, --scale and --background may be repeated
    // and the last one wins, unlike the options that fill a slot outside the loop.
    std::optional<std::string> text;
    if (a == "--settings" || a == "--state" || a == "--preset" || a == "--assets" || a == "-o") {
      std::optional<std::string>& slot = a == "--settings" ? settings
                                         : a == "--state"  ? state
                                         : a == "--preset" ? preset
                                         : a == "--assets" ? assets
                                                           : out;
      if (!value(slot)) return usageError(io, a + " needs one value and may be given once");
    } else if (a == "--size" || a == "--center" || a == "--scale" || a == "--background") {
      if (!value(text)) return usageError(io, a + " needs a value");
      if (a == "--size") {
        // Both edges are bounded before the image is made: at four bytes a pixel the largest one
        // takes 8192 * 8192 * 4 = 268,435,456 bytes.
        if (!parsePair(*text, 'x', width, height) || width < 1 || height < 1 ||
            width > kRenderMaxEdge || height > kRenderMaxEdge) {
          return usageError(io,
                            "--size wants WxH, each from 1 to " + std::to_string(kRenderMaxEdge));
        }
      } else if (a == "--center") {
        int64_t x = 0, y = 0;
        if (!parsePair(*text, ',', x, y)) return usageError(io, "--center wants X,Y (integers)");
        cx = x, cy = y;
      } else if (a == "--scale") {
        // from_chars reads "inf" and "nan" as doubles, so a successful parse still needs the
        // finite check.
        if (!parseNumber(*text, scale) || !std::isfinite(scale)) {
          return usageError(io, "--scale wants a number");
        }
      } else {
        background = parseBackground(*text);
        if (!background) return usageError(io, "--background wants #RRGGBB or #RRGGBBAA");
      }
    } else {
      return usageError(io, "unexpected argument " + a + "; " + std::string(kRenderUsage));
    }
  }
  // With exactly one source set, the last branch of the choice below can read *preset without
  // testing it.
  if ((settings ? 1 : 0) + (state ? 1 : 0) + (preset ? 1 : 0) != 1) {
    return usageError(io, "give exactly one of --settings, --state and --preset");
  }
  if (!out) return usageError(io, "-o OUT.png is required");

  Result<CrosshairConfig> cfg = settings ? settingsFromFile(pathFromUtf8(*settings))
                                : state  ? settingsFromState(pathFromUtf8(*state))
                                         : settingsFromPreset(*preset);
  if (!cfg) return failure(io, cfg.error());

  RgbaImage img(width, height);
  if (background) {
    const uint8_t px[4] = {background->r, background->g, background->b, background->a};
    for (size_t i = 0; i < img.bytes().size(); i += 4)
      std::copy(px, px + 4, img.data() + i);
  }
  // Without --assets, the asset directory the program itself would use.
  const FilePath assetsDir = assets ? pathFromUtf8(*assets) : findStartupPaths().assetsDir;
  CrosshairRenderer renderer(pathToUtf8(assetsDir));
  // Without --center the halves are rounded down: a width of 255 gives x = 127.
  renderer.drawCrosshair(img.view(), *cfg, cx.value_or(width / 2), cy.value_or(height / 2), scale);

  auto png = encodePngRgba(img);
  if (!png) return failure(io, png.error());
  const std::string_view bytes(reinterpret_cast<const char*>(png->data()), png->size());
  if (Status s = writeFileAtomically(pathFromUtf8(*out), bytes); !s.ok()) {
    return failure(io, s.error());
  }
  return kExitOk;
}

}  // namespace pinmark::cli
