// Cost of reading a page of community crosshairs: parsing the reply, decoding its records and
// making each crosshair's settings complete, beside a bare copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "api/client.h"
#include "api/reply_decoding.h"
#include "config/config_json.h"

namespace {

using namespace pinmark;

// The configuration is serialized once and pasted into every item, so items differ only in id and
// name: two items give ids 1 and 2, named "Crosshair 0" and "Crosshair 1".
std::string browsePage(int items) {
  std::string cfg;
  (void)appendCrosshairConfigJson(cfg, defaultConfig(), -1);
  // total follows items while limit stays 24, so the 500-item body holds more records than its own
  // limit states.
  std::string body = R"({"total":)" + std::to_string(items) + R"(,"page":1,"limit":24,"items":[)";
  for (int i = 0; i < items; ++i) {
    if (i > 0) body += ',';
    body += R"({"id":)" + std::to_string(i + 1) +
            R"(,"share_code":"KV-ABC123","user_id":7,"author":"someone","name":"Crosshair )" +
            std::to_string(i) +
            R"(","description":"a short description","game_tag":"valorant","config":)" + cfg +
            R"(,"likes_count":12,"downloads_count":340,"liked_by_me":false})";
  }
  return body + "]}";
}

void BM_DecodeBrowsePage(benchmark::State& state) {
  const std::string body = browsePage(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The document and page are declared inside the loop, so their allocation and destruction
    // count towards each iteration.
    Result<JsonValue> doc = parseJson(body);
    PaginatedResponse page;
    Status s = decodeReply(*doc, page);
    for (CommunityCrosshair& c : page.items) {
      // A record without a raw config passes null; otherwise the pointer refers to text the record
      // itself holds, avoiding a copy here.
      c.parsedConfig = parseConfigInto(c.configRaw ? &*c.configRaw : nullptr);
    }
    // Nothing else reads the results, so they are handed to the optimizer as used.
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(page.items.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_DecodeBrowsePage)->Arg(24)->Arg(500);

// The memory limit for the same bytes: one copy.
void BM_CopyBrowsePage(benchmark::State& state) {
  const std::string body = browsePage(static_cast<int>(state.range(0)));
  // Allocated before the loop, leaving only the copy timed.
  std::vector<char> dst(body.size());
  for (auto _ : state) {
    std::memcpy(dst.data(), body.data(), body.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_CopyBrowsePage)->Arg(24)->Arg(500);

}  // namespace
BENCHMARK_MAIN();
