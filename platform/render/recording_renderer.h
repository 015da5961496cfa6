#pragma once
// A renderer that draws nothing and remembers every call, so tests can check what was drawn.

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/render/renderer.h"

namespace platform {

struct TargetCall {
  std::string op;  // "create", "free", "set", "reset", "clear", "draw_part"
  int id = -1;
  double a = 0, b = 0, c = 0, d = 0, x = 0, y = 0;
};

struct RecordedCall {
  std::variant<ImageDraw, TextDraw, ShapeDraw, TargetCall> call;
  std::vector<TextLine> lines;  // for text: the laid-out lines
  int target = -1;              // the target drawn into, -1 the screen
  BlendMode blend = BlendMode::normal;
  int effect = -1;
};

class RecordingRenderer : public Renderer {
 public:
  RecordingRenderer(const AssetStore& assets, FontMetrics& metrics) : Renderer(assets, metrics) {}

  std::vector<RecordedCall> calls;
  int frames = 0;

  std::vector<TextDraw> texts() const;
  std::vector<ImageDraw> images() const;
  std::vector<ShapeDraw> shapes() const;
  void forget() { calls.clear(); }

  int target_create(int w, int h) override;
  bool target_exists(int id) const override { return targets_.count(id) > 0; }
  void target_free(int id) override;
  bool target_set(int id) override;
  void target_reset() override;
  void clear(int colour, double alpha) override;
  void draw_target_part(int id, double left, double top, double w, double h, double x, double y,
                        double alpha) override;
  int target_width(int id) const override;
  int target_height(int id) const override;
  // Simulates a lost render target (as when a device resets).
  void lose_target(int id) { targets_.erase(id); }

  void begin_frame(int) override { ++frames; }
  void end_frame() override {}

  void image(const ImageDraw& d) override { record(d); }
  void text(const TextDraw& d, const TextLayout& layout) override;
  void shape(const ShapeDraw& d) override { record(d); }

 private:
  template <class T>
  void record(const T& c) {
    calls.push_back(RecordedCall{c, {}, current_, blend(), effect()});
  }
  std::map<int, std::pair<int, int>> targets_;
  int next_target_ = 1;
  int current_ = -1;
};

}  // namespace platform
