// The scene loop's own cost per frame: countdowns, input, step and draw dispatch over idle
// instances, drawn to the recording renderer. Reports the cost per instance for 100, 1,000 and
// 10,000 instances; equal costs per instance mean linear growth.
#include <benchmark/benchmark.h>

#include "platform/assets/asset_store.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"

namespace {

class Idle : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "bench_idle";
};

void BM_SceneFrame(benchmark::State& state) {
  platform::AssetStore assets;
  platform::FixedWidthMetrics metrics;
  platform::RecordingRenderer renderer(assets, metrics);
  platform::Scene scene(renderer);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) scene.create<Idle>(i % 768, i % 1280, i % 7);
  for (auto _ : state) {
    scene.frame();
    renderer.forget();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_instance"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SceneFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
