// The state file: its exact written form, the reading rules, files that must fail, the
// missing-file case and the protected token.
#include "config/state_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "golden_state.h"
#include "platform/secret_protection.h"
#include "temp_dir.h"

namespace pinmark {
namespace {

using testing_support::goldenState;
using testing_support::readFile;
using testing_support::writeFile;

// Checks the state file from both sides: states are saved and the bytes compared, and hand-written
// texts are loaded and the resulting state or error compared. Most tests go through a real file
// under dir_ with saveAppState and loadAppState; those about the text alone call encodeAppState
// and decodeAppState. A load returns a status and a state together, so tests look at the status
// first. Across the tests, a failed save must leave the earlier contents and a load must leave an
// existing file as it was.
class StateFileTest : public testing_support::TempDirTest {};

// Writer and reader are each compared with the stored file, not only with each other, so a mistake
// they shared would still show.
TEST_F(StateFileTest, GoldenFileIsWrittenByteForByteAndReadsBackEqual) {
  const testing_support::TestPath golden =
      std::filesystem::path(PINMARK_FIXTURES_DIR) / "config" / "golden_state.json";
  const auto file = dir_ / "config.json";
  ASSERT_TRUE(saveAppState(file, goldenState()).ok());
  EXPECT_EQ(readFile(file), readFile(golden));

  LoadResult back = loadAppState(golden);
  ASSERT_TRUE(back.status.ok()) << back.status.error();
  EXPECT_EQ(back.state, goldenState());
}

// The unsent-change marks: written (sorted, last) only when there are any, so other states keep
// their form; read leniently, so a bad value never makes the file unreadable.
TEST_F(StateFileTest, UnsentPresetMarksAreAnOptionalLenientLastMember) {
  // Both marked names also exist as custom presets, and one contains quotes, so that escaping is
  // covered along with order.
  AppState marked = defaultAppState();
  marked.customPresets["B"] = defaultConfig();
  marked.customPresets["A \"x\""] = defaultConfig();
  marked.unsentPresets = {"B", "A \"x\""};
  Result<std::string> text = encodeAppState(marked);
  ASSERT_TRUE(text.ok()) << text.error();
  // The expected ending runs to the closing brace, which proves that no member follows the marks.
  // In the file the first name reads "A \"x\""; the further backslashes belong to the C++ literal.
  EXPECT_TRUE(text->ends_with(",\n  \"unsentPresets\": [\n    \"A \\\"x\\\"\",\n    \"B\"\n  ]\n}"))
      << *text;
  AppState back;
  ASSERT_TRUE(decodeAppState(*text, back).ok());
  EXPECT_EQ(back, marked);

  // Differs from the marked state only in the cleared set, so the marks alone decide whether the
  // member is written.
  AppState plain = marked;
  plain.unsentPresets.clear();
  Result<std::string> plainText = encodeAppState(plain);
  ASSERT_TRUE(plainText.ok());
  EXPECT_EQ(plainText->find("unsentPresets"), std::string::npos);

  struct Case {
    const char* json;
    std::set<std::string> marks;
  };
  // Inside an array, entries that are not strings are skipped and duplicates collapse: ["A", 3,
  // null, "B", "A"] gives A and B. A value that is not an array gives no marks, even when it is a
  // string or an object that names a preset.
  const Case cases[] = {
      {R"({"unsentPresets": ["A", 3, null, "B", "A"]})", {"A", "B"}},
      {R"({"unsentPresets": "A"})", {}},
      {R"({"unsentPresets": {"A": true}})", {}},
      {R"({"unsentPresets": null, "authUser": "ann"})", {}},
      {R"({"unsentPresets": [], "authUser": "ann"})", {}},
  };
  for (const Case& c : cases) {
    AppState s;
    ASSERT_TRUE(decodeAppState(c.json, s).ok()) << c.json;
    EXPECT_EQ(s.unsentPresets, c.marks) << c.json;
  }
  AppState s;
  ASSERT_TRUE(decodeAppState(R"({"unsentPresets": 1, "authUser": "ann"})", s).ok());
  EXPECT_EQ(s.authUser, "ann");  // the members around it are still read
}

// Loading a missing file is also a write: the defaults are returned and stored at the same path.
TEST_F(StateFileTest, MissingFileIsCreatedWithTheDefaults) {
  const auto file = dir_ / "config.json";
  LoadResult r = loadAppState(file);
  ASSERT_TRUE(r.status.ok()) << r.status.error();
  EXPECT_EQ(r.state, defaultAppState());
  const std::string written = readFile(file);
  // Compares 36 characters, the exact length of the opening brace line and the first member's
  // line. The check of the ending likewise takes 24 characters, so both lengths must change
  // together with their expected texts.
  EXPECT_EQ(written.substr(0, 36), "{\n  \"activePreset\": \"Default Cyan\",\n");
  // Empty custom presets on the key's line; no optional members; no trailing newline.
  EXPECT_EQ(written.substr(written.size() - 24), "\n  \"customPresets\": {}\n}");

  // A missing file in a directory that cannot be created still loads the defaults.
  LoadResult nowhere = loadAppState(dir_ / "no" / "such" / "config.json");
  EXPECT_TRUE(nowhere.status.ok()) << nowhere.status.error();
  EXPECT_EQ(nowhere.state, defaultAppState());
}

// Each case is written to a file and loaded. With an expected error the load must fail with a
// message that starts with it; otherwise it must succeed, and the check, if there is one, inspects
// the state.
TEST_F(StateFileTest, ReadingRules) {
  using Check = std::function<void(const AppState&)>;
  const auto unchanged = [](const AppState& s) { EXPECT_EQ(s, defaultAppState()); };
  // The 100000 brackets are never closed, so the depth limit has to stop the parser before it
  // reaches the end; otherwise the error would be about unexpected end of input.
  const std::string deep = "{\"x\": " + std::string(100000, '[');
  // Neighbouring cases often differ in one detail that decides the outcome. For example, an empty
  // activePreset falls back to "Default Cyan", while a name that matches no preset is kept as
  // read.
  const struct {
    std::string text;
    std::string error;  // empty: the load succeeds
    Check check;
  } cases[] = {
      // Texts that are not one JSON value.
      {"", "unexpected end of JSON input", {}},
      {" \r\n\t ", "unexpected end of JSON input", {}},
      {"\xEF\xBB\xBF{}", "invalid character '\xC3\xAF' looking for beginning of value", {}},
      {"{} {}", "invalid character '{' after top-level value", {}},
      {"{\"activePreset\": \"a\",}",
       "invalid character '}' looking for beginning of object key",
       {}},
      {"x", "invalid character 'x' looking for beginning of value", {}},
      {deep, "exceeded max depth", {}},
      {"null", "", unchanged},
      {"{}", "", unchanged},
      {"{\"unknown\": [1, {\"a\": 1e999999999}], \"Unknown\": null}", "", unchanged},
      // Members: exact, then any letter case, in document order; null leaves fields.
      {R"({"ActivePreset": "A", "CONFIG": {"SIZE": 7, "ColOR": "#123456"}})", "",
       [](const AppState& s) {
         EXPECT_EQ(s.activePreset, "A");
         // Starts from the defaults because the config object overwrites only the members it
         // names.
         CrosshairConfig want = defaultConfig();
         want.size = 7;
         want.color = "#123456";
         EXPECT_EQ(s.config, want);
       }},
      {R"({"activePreset": "exact", "activepreset": "later"})", "",
       [](const AppState& s) { EXPECT_EQ(s.activePreset, "later"); }},
      {R"({"activePreset": null, "config": null, "serverUrl": null})", "", unchanged},
      {R"({"config": {"size": null, "opacity": 5}})", "",
       [](const AppState& s) {
         EXPECT_EQ(s.config.size, 40);
         // Reading checks types, not ranges: an opacity of 5 is kept as it is.
         EXPECT_EQ(s.config.opacity, 5.0);
       }},
      {R"({"activePreset": ""})", "",
       [](const AppState& s) { EXPECT_EQ(s.activePreset, "Default Cyan"); }},
      {R"({"activePreset": "No Such Preset"})", "",
       [](const AppState& s) { EXPECT_EQ(s.activePreset, "No Such Preset"); }},
      // Built-in presets are always the fresh defaults, but their entries are still checked.
      {R"({"presets": {"Default Cyan": {"size": 99}, "Extra": {}}})", "",
       [](const AppState& s) { EXPECT_EQ(s.presets, defaultPresets()); }},
      {R"({"presets": null})", "",
       [](const AppState& s) { EXPECT_EQ(s.presets, defaultPresets()); }},
      {R"({"presets": {"Default Cyan": {"size": "big"}}})",
       "json: cannot unmarshal string into field presets.size of type int64",
       {}},
      // Own presets start from zero values; dictionaries add entries, null empties them.
      {R"({"customPresets": {"Mine": {"color": "#ffffff"}}})", "",
       [](const AppState& s) {
         CrosshairConfig want{};
         want.color = "#ffffff";
         ASSERT_EQ(s.customPresets.size(), 1u);
         EXPECT_EQ(s.customPresets.at("Mine"), want);
       }},
      {R"({"customPresets": {"a": {"size": 1}, "a": {"hue": 2}}, "customPresets": {"b": null}})",
       "",
       [](const AppState& s) {
         // The second "a" replaces the first entry whole, so size is back to 0 and only hue is
         // set. The second customPresets object, in contrast, adds "b" to the map and keeps "a".
         CrosshairConfig a{};
         a.hue = 2;
         EXPECT_EQ(s.customPresets, (PresetMap{{"a", a}, {"b", CrosshairConfig{}}}));
       }},
      {R"({"customPresets": {"a": {}}, "cloudIds": {"a": 1}, "customPresets": null,
           "cloudIds": null})",
       "",
       [](const AppState& s) {
         // Both maps held "a" before the null arrived. Here null clears, whereas for config and
         // the plain text members it leaves the value alone.
         EXPECT_TRUE(s.customPresets.empty());
         EXPECT_TRUE(s.cloudIds.empty());
       }},
      {R"({"cloudIds": {"a": 9223372036854775807, "b": -9223372036854775808, "c": null}})", "",
       [](const AppState& s) {
         // Both ends of the signed 64-bit range must survive exactly, which a detour through
         // double would not allow. A null id still makes an entry, with the value 0.
         EXPECT_EQ(s.cloudIds, (CloudIdMap{{"a", INT64_MAX}, {"b", INT64_MIN}, {"c", 0}}));
       }},
      {"{\"customPresets\": {\"bad\xFFname\": {}}, \"authUser\": \"\xC0\"}", "",
       [](const AppState& s) {
         // A byte that is not valid UTF-8 becomes the replacement character U+FFFD, the bytes EF
         // BF BD, in keys as well as in values, and does not fail the load.
         EXPECT_EQ(s.customPresets.count("bad\xEF\xBF\xBDname"), 1u);
         EXPECT_EQ(s.authUser, "\xEF\xBF\xBD");
       }},
      // Strict types: any mismatch fails the whole read.
      {R"({"config": {"size": 1.5}})",
       "json: cannot unmarshal number 1.5 into field config.size of type int64",
       {}},
      {R"({"config": {"size": 1e2}})",
       "json: cannot unmarshal number 1e2 into field config.size of type int64",
       {}},
      {R"({"config": {"hue": 9223372036854775808}})",
       "json: cannot unmarshal number 9223372036854775808 into field config.hue of type int64",
       {}},
      {R"({"config": {"rotation": 1e309}})",
       "json: cannot unmarshal number 1e309 into field config.rotation of type float64",
       {}},
      {R"({"config": {"opacity": "1"}})",
       "json: cannot unmarshal string into field config.opacity of type float64",
       {}},
      {R"({"config": {"outline": 1}})",
       "json: cannot unmarshal number into field config.outline of type bool",
       {}},
      {R"({"config": {"color": true}})",
       "json: cannot unmarshal bool into field config.color of type string",
       {}},
      {R"({"config": []})",
       "json: cannot unmarshal array into field config of type CrosshairConfig",
       {}},
      {R"({"customPresets": {"a": 1}})",
       "json: cannot unmarshal number into field customPresets of type CrosshairConfig",
       {}},
      {R"({"customPresets": []})",
       "json: cannot unmarshal array into field customPresets of type map[string]CrosshairConfig",
       {}},
      {R"({"cloudIds": {"a": 1.0}})",
       "json: cannot unmarshal number 1.0 into field cloudIds of type int64",
       {}},
      {R"({"serverUrl": 5})",
       "json: cannot unmarshal number into field serverUrl of type string",
       {}},
      {"[]", "json: cannot unmarshal array into value of type AppState", {}},
      {"\"text\"", "json: cannot unmarshal string into value of type AppState", {}},
  };
  const auto file = dir_ / "config.json";
  for (const auto& c : cases) {
    // Cut to 120 characters because the deep nesting case is over 100000 characters long.
    SCOPED_TRACE(c.text.substr(0, 120));
    writeFile(file, c.text);
    LoadResult r = loadAppState(file);
    if (c.error.empty()) {
      ASSERT_TRUE(r.status.ok()) << r.status.error();
      if (c.check) c.check(r.state);
    } else {
      EXPECT_FALSE(r.status.ok());
      // Only the start is compared, so a message may carry more detail after the expected text.
      EXPECT_EQ(r.status.error().substr(0, c.error.size()), c.error) << r.status.error();
    }
    EXPECT_EQ(readFile(file), c.text) << "loading never rewrites an existing file";
  }
}

// Goes through the limits from the outside in: the kind of path, the size of the file, the number
// of JSON values, and the number of entries in one dictionary. The last two need no file and call
// decodeAppState directly.
TEST_F(StateFileTest, PathsAndSizesThatCannotBeRead) {
  const auto asDir = dir_ / "config.json";
  std::filesystem::create_directory(asDir);
  LoadResult r = loadAppState(asDir);
  EXPECT_NE(r.status.error().find("is a directory"), std::string::npos) << r.status.error();
  EXPECT_TRUE(std::filesystem::is_directory(asDir));
  // Saving to the same path must fail too, and must not replace the directory with a file.
  EXPECT_FALSE(saveAppState(asDir, defaultAppState()).ok());
  EXPECT_TRUE(std::filesystem::is_directory(asDir));
  // The one entry counted is the directory config.json itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);  // no temp file

  // Too large: refused before reading (a sparse file costs no disk).
  const auto big = dir_ / "big.json";
  writeFile(big, "{}");
  // Growing the file fills it with zero bytes, which are not valid JSON after "{}". Getting the
  // size message and not a syntax error shows that the size is checked first.
  std::filesystem::resize_file(big, kMaxStateFileBytes + 1);
  r = loadAppState(big);
  EXPECT_NE(r.status.error().find("larger than 64 MiB"), std::string::npos) << r.status.error();

  // Small but with too many values to build a tree for.
  std::string many = "{\"x\": [";
  // Adds as many zeros as the limit allows, and the closing text adds one more, so the numbers
  // alone exceed the limit, whether or not the enclosing array and object are counted.
  for (uint64_t i = 0; i < kMaxStateFileValues; ++i)
    many += "0,";
  many += "0]}";
  EXPECT_EQ(
      decodeAppState(many, r.state).error(),
      "the state file holds more than " + std::to_string(kMaxStateFileValues) + " JSON values");

  // Within the value limit, but more presets or cloud ids than any real use has, each of
  // which would cost far more memory than its few bytes of text.
  for (std::string key : {"customPresets", "cloudIds"}) {
    // The shortest value that each dictionary accepts, so that a type error cannot come before the
    // entry limit.
    const std::string value = key == "cloudIds" ? "1" : "{}";
    std::string entries = "{\"" + key + "\": {";
    // The <= makes one entry more than the limit. The keys "0", "1", "2" and so on are all
    // different, so none replaces an earlier one and lowers the count.
    for (size_t i = 0; i <= kMaxStateDictionaryEntries; ++i) {
      entries += (i ? ",\"" : "\"") + std::to_string(i) + "\":" + value;
    }
    entries += "}}";
    EXPECT_EQ(decodeAppState(entries, r.state).error(),
              key + " holds more than " + std::to_string(kMaxStateDictionaryEntries) + " entries");
  }
}

TEST_F(StateFileTest, SaveRefusesNonFiniteRealsAndKeepsTheFile) {
  const auto file = dir_ / "config.json";
  writeFile(file, "previous");
  AppState s = defaultAppState();
  // Indexing creates the preset with zero values, and only its rotation is set. JSON has no form
  // for NaN, so encoding has to fail, even for a value nested inside a preset.
  s.customPresets["x"].rotation = std::numeric_limits<double>::quiet_NaN();
  Status st = saveAppState(file, s);
  EXPECT_EQ(st.error(), "json: unsupported value: NaN");
  EXPECT_EQ(readFile(file), "previous");
}

TEST_F(StateFileTest, TokenIsStoredProtectedAndPlainTokensAreUpgraded) {
  const auto file = dir_ / "config.json";
  AppState s = defaultAppState();
  s.authToken = "secret-token-123";
  s.authUser = "ann";
  ASSERT_TRUE(saveAppState(file, s).ok());
  // Looks at the raw bytes, because loading turns the token back into clear text and would hide
  // how it was stored.
  EXPECT_EQ(readFile(file).find("secret-token-123"), std::string::npos);
  LoadResult back = loadAppState(file);
  ASSERT_TRUE(back.status.ok()) << back.status.error();
  EXPECT_EQ(back.state, s);

  // An older file with the token in the clear signs in, and the next save protects it.
  writeFile(file, R"({"authToken": "plain-token-456", "authUser": "bob"})");
  back = loadAppState(file);
  ASSERT_TRUE(back.status.ok());
  EXPECT_EQ(back.state.authToken, "plain-token-456");
  // The loaded state is saved without any change, so the save alone turns the clear token into a
  // protected one.
  ASSERT_TRUE(saveAppState(file, back.state).ok());
  const std::string upgraded = readFile(file);
  EXPECT_EQ(upgraded.find("plain-token-456"), std::string::npos);
  // Needed beside the check above, which would also pass if the token had simply been dropped.
  EXPECT_NE(upgraded.find("\"authToken\": "), std::string::npos);
  EXPECT_EQ(loadAppState(file).state.authToken, "plain-token-456");

  // A marked value that cannot be unprotected reads as signed out, without error.
  Result<std::string> sealed = protectSecret("another-token");
  ASSERT_TRUE(sealed.ok()) << sealed.error();
  std::string damaged = *sealed;
  // Swaps one character near the end for another letter: 'A' becomes 'B', and anything else
  // becomes 'A', so the text always changes. The beginning stays as it was.
  char& c = damaged[damaged.size() - 6];
  c = c == 'A' ? 'B' : 'A';
  // The damaged value must still be recognised as protected; otherwise the load would take it for
  // a clear token and the test would miss the failing path.
  ASSERT_TRUE(isProtectedSecret(damaged));
  writeFile(file, "{\"authToken\": \"" + damaged + "\"}");
  back = loadAppState(file);
  EXPECT_TRUE(back.status.ok()) << back.status.error();
  EXPECT_EQ(back.state.authToken, "");
}

}  // namespace
}  // namespace pinmark
