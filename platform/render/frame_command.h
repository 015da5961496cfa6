#pragma once
// One drawing call of a frame with the drawing state it was made in. A renderer keeps a frame's
// calls so that a frame drawing exactly what the one on screen drew is neither drawn nor shown
// again: a still screen then costs next to nothing.

#include <string>
#include <variant>
#include <vector>

#include "platform/render/renderer.h"

namespace platform {

// A call on the drawing target, or a value the fragment effect reads.
struct TargetStep {
  enum class Op { set, reset, clear, draw_part, uniform };
  Op op = Op::reset;
  int id = -1;  // the target set or drawn
  int colour = 0;
  double alpha = 1;
  double left = 0, top = 0, width = 0, height = 0, x = 0, y = 0;
  std::string name;  // uniforms
  std::vector<float> values;
  bool operator==(const TargetStep&) const = default;
};

struct TextStep {
  TextDraw draw;
  TextLayout layout;
  bool operator==(const TextStep&) const = default;
};

struct FrameCommand {
  std::variant<ImageDraw, TextStep, ShapeDraw, TargetStep> call;
  BlendMode blend = BlendMode::normal;
  bool filter = true;
  int effect = -1;
  double alpha = 1;
  bool operator==(const FrameCommand&) const = default;
};

}  // namespace platform
