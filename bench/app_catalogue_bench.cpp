// The app's catalogue screen headless (software renderer) with a catalogue of 1,000 games from
// a real service on loopback: a frame at the top of the list, some 240 rows down, and at the
// end, side by side. "deep_over_top" and "end_over_top" are those frames' costs over the top's.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/app_runtime.h"
#include "bench/in_process_service.h"
#include "platform/render/sdl_renderer.h"
#include "platform/scene/scene.h"
#include "ui/lists/ui_listbox_ext.h"

namespace {

constexpr int kGames = 1000;
constexpr int kFrames = 20;
constexpr double kRowHeight = 150;  // a catalogue row

std::string catalogue_json() {
  const char* kinds[] = {"Friend", "Invite", "Referral", "Gift"};
  std::string json = "{\"entries\": [";
  for (int i = 1; i <= kGames; ++i) {
    if (i > 1) json += ",";
    json += "{\"id\": " + std::to_string(i) + ", \"name\": \"Benchmark Game " + std::to_string(i) +
            "\", \"kind\": \"" + kinds[i % 4] + "\", \"url\": \"https://example.com/\"}";
  }
  return json + "]}";
}

double frame_cost(codeswap::AppRuntime& app, ui::ui_listbox_ext& list, double drawy) {
  list.drawy = drawy;
  for (int i = 0; i < 3; ++i) app.frame();
  const auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) {
    list.drawy = drawy;
    app.frame();
  }
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin)
             .count() /
         kFrames;
}

void BM_CatalogueDeepAndAtTheTop(benchmark::State& state) {
  codeswap::InProcessService service(catalogue_json());
  codeswap::AppSettings settings;
  settings.endpoint = service.endpoint();
  settings.data_dir = (service.folder / "app").string();
  settings.headless = true;
  {
    codeswap::AppRuntime app(settings, nullptr);
    // Every frame drawn whole: a frame the same as the last would otherwise be left as it is.
    app.sdl_renderer()->set_skip_unchanged(false);
    app.start();
    ui::ui_listbox_ext* list = nullptr;
    for (int i = 0; i < 100 && !list; ++i) {
      app.settle(10);
      app.frame();
      if (app.scene().screen_name() == "rm_list") {
        for (auto* candidate : app.scene().all<ui::ui_listbox_ext>()) {
          if (candidate->items.size() >= kGames) list = candidate;
        }
      }
    }
    if (!list) {
      state.SkipWithError("the catalogue never showed");
    } else {
      double top = 0, deep = 0, end = 0;
      for (auto _ : state) {
        top = frame_cost(app, *list, 0);
        deep = frame_cost(app, *list, -240 * kRowHeight);
        end = frame_cost(app, *list, list->height() - kGames * kRowHeight);
      }
      state.counters["top_us"] = top;
      state.counters["deep_us"] = deep;
      state.counters["end_us"] = end;
      state.counters["deep_over_top"] = deep / top;
      state.counters["end_over_top"] = end / top;
    }
  }
}

BENCHMARK(BM_CatalogueDeepAndAtTheTop)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SDL_Quit();
  return 0;
}
