// pinmark-cli code decode / import / export, run as a separate program: JSON outputs read
// back, approximations and losses on standard error, exit statuses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/json_reader.h"
#include "codes/code_conversion.h"
#include "config/config_json.h"
#include "config/state_file.h"
#include "run_process.h"
#include "temp_dir.h"

namespace pinmark {
namespace {

using testing_support::ProcessResult;

// Runs the built program as a child process; its results are compared with what the conversion
// library gives when called in this process.
ProcessResult cli(const std::vector<std::string>& args) {
  return testing_support::runProcess(PINMARK_CLI_PATH, args);
}

// Searches in file order and returns the first match, or null. The pointer leads into v, so it is
// valid only while the parsed document lives.
const JsonValue* member(const JsonValue& v, std::string_view key) {
  for (const auto& [name, value] : v.members)
    if (name == key) return &value;
  return nullptr;
}

// A member's string, or "<missing>".
std::string str(const JsonValue& v, std::string_view key) {
  const JsonValue* m = member(v, key);
  // A value of another type also gives "<missing>", so a wrong document fails an EXPECT_EQ with
  // readable text instead of dereferencing null.
  return m && m->isString() ? m->text : "<missing>";
}

// A member's number, or NaN.
double num(const JsonValue& v, std::string_view key) {
  const JsonValue* m = member(v, key);
  // NaN equals nothing, itself included, so a member that is absent or not a number fails any
  // EXPECT_EQ.
  return m ? jsonReal(*m).value_or(std::nan("")) : std::nan("");
}

bool isOneErrorLine(const std::string& err) {
  // The prefix test comes first and rules out an empty string, for which back() would be
  // undefined.
  return err.starts_with("pinmark-cli: ") && err.back() == '\n' && err.find('\n') == err.size() - 1;
}

TEST(CodeCommand, DecodeCsPrintsTheCvarsAndBytes) {
  const ProcessResult r = cli({"code", "decode", "CSGO-Cn37R-YE7vo-pLCAL-aURmZ-z6zkG"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Checked in the raw text because parsing would hide the spelling: the number has to be printed
  // as -1.3, not as a long expansion of a binary fraction.
  EXPECT_NE(r.out.find("\"cl_crosshairgap\": -1.3,\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"cl_crosshairsize\": 4.6,\n"), std::string::npos);
  auto json = parseJson(r.out);
  ASSERT_TRUE(json.ok()) << json.error();
  EXPECT_EQ(str(*json, "format"), "cs-legacy-v1");
  EXPECT_EQ(str(*json, "bytes"), "6901f304af51d589061e6d540cf42e000000");
  EXPECT_EQ(num(*json, "cl_crosshaircolor_g"), 81);
  EXPECT_EQ(num(*json, "cl_crosshair_t"), 1);

  // The other form of CS code, without dashes; it is reported under its own format name and has
  // cvars that are not checked for the legacy one.
  const ProcessResult v = cli({"code", "decode", "CSvbPubOq37zTGqtsPTP5QTrp5CB4xFXiKRLfzJsm49ZRe"});
  ASSERT_EQ(v.status, 0) << v.err;
  auto current = parseJson(v.out);
  ASSERT_TRUE(current.ok());
  EXPECT_EQ(str(*current, "format"), "cs-v1");
  EXPECT_EQ(num(*current, "cl_crosshair_screen_height"), 768);
  // An exact comparison works because 0.35 in the text and in the source parse to the same double.
  // A value widened from float would print as 0.3499999940 and fail.
  EXPECT_EQ(num(*current, "cl_crosshair_dynamic_splitalpha_outermod"), 0.35);
  EXPECT_EQ(num(*current, "cl_ironsight_dot_scale"), 1);
}

TEST(CodeCommand, DecodeValorantFillsEveryDefault) {
  // The code sets only the general s and some keys of section P; A and S do not occur in it.
  const ProcessResult r =
      cli({"code", "decode", "0;s;1;P;c;8;u;50C878FF;h;0;b;1;f;0;0l;3;0v;2;0o;0;0a;1"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto json = parseJson(r.out);
  ASSERT_TRUE(json.ok()) << json.error();
  EXPECT_EQ(str(*json, "format"), "valorant");
  const JsonValue* general = member(*json, "general");
  const JsonValue* p = member(*json, "P");
  const JsonValue* s = member(*json, "S");
  // Stops the test before a null section is dereferenced below.
  ASSERT_TRUE(general && p && member(*json, "A") && s);
  EXPECT_EQ(num(*general, "s"), 1);
  EXPECT_EQ(str(*p, "u"), "50C878FF");
  EXPECT_EQ(num(*p, "0l"), 3);
  EXPECT_EQ(num(*p, "0v"), 2);
  // From here on the values are defaults: neither 1o, 1a nor anything of section S is in the code.
  EXPECT_EQ(num(*p, "1o"), 10);
  EXPECT_EQ(num(*p, "1a"), 0.35);
  EXPECT_EQ(num(*s, "c"), 7);
  EXPECT_EQ(str(*s, "t"), "FFFFFFFF");
}

TEST(CodeCommand, RefusedCodesExitOneWithTheReason) {
  // Each reason is a part of the expected message. The last code starts with a space and is still
  // taken as a section code, so the complaint is about the value of c and not about an unknown
  // kind of code.
  const struct {
    const char* code;
    const char* reason;
  } cases[] = {
      {"CSGO-L9spZ-ihuov-cyhtE-kxbqa-FkBAA", "match share code"},
      {"CSGO-G8oAC-RyvWc-Hi3CZ-voSwn-QJbfF", "checksum"},
      {"CS99999999999999999999999999999999999999999999", "too large"},
      {"0;P;c;1;P", "section P appears twice"},
      {"hello", "not a game crosshair code"},
      {" 0;P;c;x", "bad value for \"c\" in section P"},
  };
  for (const auto& c : cases) {
    const ProcessResult r = cli({"code", "decode", c.code});
    EXPECT_EQ(r.status, 1) << c.code;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(isOneErrorLine(r.err)) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
  }
  // Import refuses the code just as decode does; here the whole message is compared, not a part of
  // it.
  const ProcessResult import = cli({"code", "import", "CSGO-L9spZ-ihuov-cyhtE-kxbqa-FkBAA"});
  EXPECT_EQ(import.status, 1);
  EXPECT_EQ(import.out, "");
  EXPECT_EQ(import.err, "pinmark-cli: this is a match share code, not a crosshair code\n");
}

TEST(CodeCommand, ImportPrintsTheRecordAndTheApproximations) {
  // Pairs the height to expect with the arguments that ask for it. The first pair passes none, so
  // the program itself has to fall back to 1080.
  for (const auto& [height, args] :
       {std::pair<int64_t, std::vector<std::string>>{1080, {}}, {1440, {"--height", "1440"}}}) {
    const std::string code = "CSGO-Cn37R-YE7vo-pLCAL-aURmZ-z6zkG";
    std::vector<std::string> argv = {"code", "import", code};
    argv.insert(argv.end(), args.begin(), args.end());
    const ProcessResult r = cli(argv);
    ASSERT_EQ(r.status, 0) << r.err;
    // The expectation comes from the library with the same height, so this checks what the command
    // passes in and prints, not the conversion itself.
    auto expected = codes::importGameCode(code, height);
    ASSERT_TRUE(expected.ok());
    auto json = parseJson(r.out);
    ASSERT_TRUE(json.ok()) << json.error();
    CrosshairConfig cfg;
    ASSERT_TRUE(decodeCrosshairConfig(*json, cfg, ConfigDecodeMode::Strict).ok());
    EXPECT_EQ(cfg, expected->config) << height;
    std::string notes;
    for (const std::string& n : expected->approximations)
      notes += n + "\n";
    // One line per approximation, in the library's order, and nothing else on standard error.
    EXPECT_EQ(r.err, notes);
    // Without this, the comparison above would also pass if both sides were empty.
    EXPECT_NE(notes, "");
  }
}

TEST(CodeCommand, ExportMakesCodesOfTheActiveCrosshairOrAPreset) {
  const auto dir = testing_support::makeTempDir();
  const std::string state = (dir / "config.json").string();
  AppState s = defaultAppState();
  // None of the three formats below can carry a rotation, so every export of the active crosshair
  // has to report the loss.
  s.config.rotation = 30;
  CrosshairConfig mine = defaultConfig();
  mine.color = "#ff0000";
  s.customPresets["Mine"] = mine;
  ASSERT_TRUE(saveAppState(dir / "config.json", s).ok());

  for (const char* format : {"cs", "cs-legacy", "valorant"}) {
    const ProcessResult r = cli({"code", "export", "--state", state, "--format", format});
    ASSERT_EQ(r.status, 0) << format << ": " << r.err;
    EXPECT_EQ(r.err, "The rotation is left out.\n") << format;
    // Makes sure that the character cut off next is the newline, and that size() - 1 does not wrap
    // on empty output.
    ASSERT_TRUE(r.out.ends_with("\n"));
    auto back = codes::importGameCode(r.out.substr(0, r.out.size() - 1), 1080);
    ASSERT_TRUE(back.ok()) << r.out << ": " << back.error();
    // The colour was never changed in the active config, so it is the default one coming back
    // through each format.
    EXPECT_EQ(back->config.color, "#00b4ff") << format;
  }
  const ProcessResult preset =
      cli({"code", "export", "--state", state, "--preset", "Mine", "--format", "cs"});
  ASSERT_EQ(preset.status, 0) << preset.err;
  // The preset has no rotation of its own, so the silence, like the red below, shows that the
  // preset was exported and not the active crosshair.
  EXPECT_EQ(preset.err, "");
  auto red = codes::importGameCode(preset.out.substr(0, preset.out.size() - 1), 1080);
  ASSERT_TRUE(red.ok());
  EXPECT_EQ(red->config.color, "#ff0000");

  // This name is not among the saved custom presets, so --preset has to find built-in ones too.
  const ProcessResult commands = cli(
      {"code", "export", "--state", state, "--preset", "Classic Green", "--format", "cs-commands"});
  ASSERT_EQ(commands.status, 0) << commands.err;
  // The newlines on both sides make it a whole line of its own, so a longer number such as 2550
  // would not match.
  EXPECT_NE(commands.out.find("\ncl_crosshaircolor_g 255\n"), std::string::npos) << commands.out;

  const ProcessResult missing =
      cli({"code", "export", "--state", state, "--preset", "Nope", "--format", "cs"});
  // An unknown preset gives 1, not 2: the command line is well formed, and only the state shows
  // that the name does not exist.
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(isOneErrorLine(missing.err)) << missing.err;
  const ProcessResult noFile =
      cli({"code", "export", "--state", (dir / "none.json").string(), "--format", "cs"});
  EXPECT_EQ(noFile.status, 1);
  // Export only reads: unlike state check, it must not create a missing state file.
  EXPECT_FALSE(std::filesystem::exists(dir / "none.json"));
  std::filesystem::remove_all(dir);
}

TEST(CodeCommand, UsageErrorsExitTwo) {
  // Among the cases are a height of 100, one that is not a number, --height on decode, which does
  // not take it, and a format given twice. The ones naming x.json expect 2 and not the 1 of a
  // missing state file, so the options are judged first.
  const std::vector<std::vector<std::string>> cases = {
      {"code"},
      {"code", "decode"},
      {"code", "nope", "0"},
      {"code", "import", "0", "--height", "100"},
      {"code", "import", "0", "--height", "abc"},
      {"code", "import", "0", "extra"},
      {"code", "decode", "0", "--height", "1080"},
      {"code", "export", "--format", "cs"},
      {"code", "export", "--state", "x.json"},
      {"code", "export", "--state", "x.json", "--format", "cs", "--format", "valorant"},
      {"code", "export", "--state", "x.json", "--format", "csgo"},
  };
  for (const auto& args : cases) {
    const ProcessResult r = cli(args);
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_EQ(r.out, "");
    // Every usage error has to point to the help text; the rest of the message is left open.
    EXPECT_NE(r.err.find("(see pinmark-cli --help)"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace pinmark
