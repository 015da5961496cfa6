// A frame of a long extended list box at its top and at its end, side by side: 1,000 and 10,000
// rows, built-in text rows and a row renderer that draws two texts. On the recording renderer
// the time is the toolkit's own cost; on the headless software renderer it is the whole frame.
// "end_over_top" is the cost of a frame at the end over one at the top (1: depth costs nothing).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/assets/asset_store.h"
#include "platform/render/recording_renderer.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/ttf_font_metrics.h"
#include "platform/scene/scene.h"
#include "ui/core/routine_table.h"
#include "ui/lists/ui_listbox_ext.h"

namespace {

constexpr int kTwoTexts = 950;
constexpr int kFrames = 30;

const platform::AssetStore& assets() {
  static const std::unique_ptr<platform::AssetStore> store = [] {
    auto s = std::make_unique<platform::AssetStore>();
    s->load(platform::AssetStore::default_dir(), platform::AssetStore::default_font_dirs());
    return s;
  }();
  return *store;
}

double two_texts(const ui::RowDraw& row) {
  platform::Renderer& r = row.list->scene().renderer();
  r.set_colour(16777215);
  r.draw_text(row.x + 20, row.y + 4, "Game " + row.item);
  r.set_colour(12632256);
  r.draw_text(row.x + 20, row.y + 34, row.item + " codes");
  return 64;
}

// Microseconds a frame, over kFrames frames, with the list scrolled to `drawy`.
double frame_cost(platform::Scene& scene, ui::ui_listbox_ext& list, double drawy,
                  platform::RecordingRenderer* recording) {
  list.drawy = drawy;
  for (int i = 0; i < 3; ++i) scene.frame();  // measured and kept, as in steady scrolling
  const auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) {
    list.drawy = drawy;
    scene.frame();
    if (recording) recording->forget();
  }
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin)
             .count() /
         kFrames;
}

void measure(benchmark::State& state, platform::Renderer& renderer,
             platform::RecordingRenderer* recording) {
  const int rows = static_cast<int>(state.range(0));
  const bool custom = state.range(1) != 0;
  ui::routines().row_renderers[kTwoTexts] = two_texts;
  platform::Scene scene(renderer);
  auto* list = scene.create<ui::ui_listbox_ext>(0, 100);
  list->uiSetWidth = 768;
  list->uiSetHeight = 1000;
  list->items.clear();
  for (int i = 0; i < rows; ++i) list->items.push_back(std::to_string(i));
  if (custom) list->uiCustomDrawScript = kTwoTexts;
  // The far end: rows below the window count one default row until drawn, so the end is found
  // by going there until it stays put.
  scene.frame();
  for (int i = 0; i < 50 && list->drawy != list->bottomline; ++i) {
    list->drawy = list->bottomline;
    scene.frame();
    if (recording) recording->forget();
  }
  const double far_end = list->bottomline;
  double top = 0, end = 0;
  for (auto _ : state) {
    top = frame_cost(scene, *list, 0, recording);
    end = frame_cost(scene, *list, far_end, recording);
  }
  state.counters["top_us"] = top;
  state.counters["end_us"] = end;
  state.counters["end_over_top"] = end / top;
}

void BM_RecordingRenderer(benchmark::State& state) {
  platform::FixedWidthMetrics metrics;
  platform::RecordingRenderer renderer(assets(), metrics);
  measure(state, renderer, &renderer);
}

void BM_SoftwareRenderer(benchmark::State& state) {
  platform::TtfFontMetrics metrics(assets());
  auto renderer = platform::SdlRenderer::headless(assets(), metrics, 768, 1280);
  if (!renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  // Every frame drawn whole: a frame the same as the last would otherwise be left as it is.
  renderer->set_skip_unchanged(false);
  measure(state, *renderer, nullptr);
}

// Arguments: rows, and 1 for the two-text row renderer (0: built-in rows).
BENCHMARK(BM_RecordingRenderer)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareRenderer)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_Init(SDL_INIT_VIDEO);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SDL_Quit();
  return 0;
}
