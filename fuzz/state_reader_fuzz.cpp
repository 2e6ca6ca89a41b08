// Feeds arbitrary bytes to the state file decoder. Every input must either fail cleanly or
// give a state that writes and reads back to the same state.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "config/state_file.h"

namespace {
std::string gConfigHome;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Keep token protection away from the real configuration directory.
  gConfigHome = (std::filesystem::temp_directory_path() / "pinmark-fuzz-XXXXXX").string();
  if (mkdtemp(gConfigHome.data()) != nullptr) {
    setenv("XDG_CONFIG_HOME", gConfigHome.c_str(), 1);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(gConfigHome, ec);
    });
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  pinmark::AppState state;
  if (!pinmark::decodeAppState(bytes, state).ok()) return 0;

  // The token goes through the platform's protection, which is not under test here.
  state.authToken.clear();
  pinmark::Result<std::string> text = pinmark::encodeAppState(state);
  if (!text.ok()) __builtin_trap();  // every decoded real is finite
  pinmark::AppState again;
  if (!pinmark::decodeAppState(*text, again).ok() || !(again == state)) __builtin_trap();
  return 0;
}
