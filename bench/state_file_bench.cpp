// State file costs: a save (encode + crash-safe replace) and a load of a state with 100 own
// presets and 100 cloud ids, encode and decode alone, and the bare file write/read of the
// same bytes as the floor they are measured against. A 50 MB state shows the large-file
// path (time and peak memory).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "config/state_file.h"
#include "platform/atomic_file.h"

namespace pinmark {
namespace {

// Each field set from i makes the presets differ from one another. Cloud ids stop at the first 100
// presets however many are asked for, so a larger state grows through its presets alone. The
// active preset "Preset 7" is present in the map only when more than 7 are requested.
AppState stateWithPresets(int presets) {
  AppState s = defaultAppState();
  s.activePreset = "Preset 7";
  for (int i = 0; i < presets; ++i) {
    CrosshairConfig c = defaultConfig();
    c.size = i;
    c.rotation = i * 0.37;
    // The + 3 keeps the divisor above zero: i = 0 gives 0.333..., i = 97 gives 0.01.
    c.outerOpacity = 1.0 / (i + 3);
    // The suffix stays two digits so that the colour keeps its seven characters: i = 89 gives
    // #12ab99 and i = 90 wraps to #12ab10.
    c.color = "#12ab" + std::to_string(10 + i % 90);
    const std::string name = "Preset " + std::to_string(i);
    s.customPresets[name] = c;
    if (i < 100) s.cloudIds[name] = 1000000 + i;
  }
  s.serverUrl = "https://pinmark.example";
  s.authUser = "bench";
  return s;
}

std::filesystem::path benchDir() {
  // The static is initialised on the first call only, so later calls in a timed setup or loop
  // touch no directory. A directory left by an earlier run is accepted.
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / "pinmark-state-bench";
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

FilePath benchFile(const char* name) {
  return FilePath((benchDir() / name).string());
}

// Linux reports ru_maxrss in KiB, hence one division by 1024. It is the high-water mark of the
// whole process and never falls.
double peakRssMiB() {
  struct rusage ru {};
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

void BM_SaveAppState(benchmark::State& st) {
  const AppState s = stateWithPresets(100);
  const FilePath file = benchFile("save.json");
  for (auto _ : st) {
    Status r = saveAppState(file, s);
    if (!r.ok()) st.SkipWithError(r.error().c_str());
  }
  // This extra encode only finds the size, and runs after the loop so that it is not timed.
  st.SetBytesProcessed(st.iterations() * static_cast<int64_t>(encodeAppState(s)->size()));
}

void BM_LoadAppState(benchmark::State& st) {
  const FilePath file = benchFile("load.json");
  // An error set before the loop makes it run zero iterations, so a missing file is never timed.
  if (!saveAppState(file, stateWithPresets(100)).ok()) st.SkipWithError("save failed");
  for (auto _ : st) {
    LoadResult r = loadAppState(file);
    if (!r.status.ok()) st.SkipWithError(r.status.error().c_str());
    benchmark::DoNotOptimize(r);
  }
}

void BM_EncodeAppState(benchmark::State& st) {
  const AppState s = stateWithPresets(100);
  for (auto _ : st) {
    Result<std::string> r = encodeAppState(s);
    benchmark::DoNotOptimize(r);
  }
}

void BM_DecodeAppState(benchmark::State& st) {
  const std::string bytes = *encodeAppState(stateWithPresets(100));
  // Shared by all iterations: from the second on, decoding writes into an already filled state,
  // and the cost of replacing that content is timed.
  AppState s;
  for (auto _ : st) {
    Status r = decodeAppState(bytes, s);
    benchmark::DoNotOptimize(r);
  }
  st.SetBytesProcessed(st.iterations() * static_cast<int64_t>(bytes.size()));
}

// Floor: the same bytes written with a plain truncate-and-write, no flush to disk.
void BM_PlainWriteFloor(benchmark::State& st) {
  const std::string bytes = *encodeAppState(stateWithPresets(100));
  const auto file = benchDir() / "plain.json";
  for (auto _ : st) {
    // Opening and, through the destructor at the end of the body, closing are part of each timed
    // iteration.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

// Floor: reading the same bytes into a string.
void BM_PlainReadFloor(benchmark::State& st) {
  const FilePath file = benchFile("plain-read.json");
  (void)writeFileAtomically(file, *encodeAppState(stateWithPresets(100)));
  for (auto _ : st) {
    std::ifstream in(file.utf8(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    benchmark::DoNotOptimize(ss.str());
  }
}

void BM_DecodeLargeState(benchmark::State& st) {
  const std::string bytes = *encodeAppState(stateWithPresets(61000));  // about 50 MB
  AppState s;
  for (auto _ : st) {
    Status r = decodeAppState(bytes, s);
    if (!r.ok()) st.SkipWithError(r.error().c_str());
  }
  st.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
  // The peak also covers building and encoding the state above, and benchmarks run earlier in the
  // process. Filter to this benchmark alone for a figure of its own.
  st.counters["peak_rss_MiB"] = peakRssMiB();
}

BENCHMARK(BM_SaveAppState)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAppState)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeAppState)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeAppState)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainWriteFloor)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainReadFloor)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
// One decode per repetition gives three samples to aggregate. Each repetition calls the function
// again, so the large state is rebuilt, untimed.
BENCHMARK(BM_DecodeLargeState)
    ->Iterations(1)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pinmark
BENCHMARK_MAIN();
