#pragma once
// The 2D drawing facilities every drawing object uses. Drawing state (opacity, colour, font,
// alignment, blending, curve segments) lives here so that every implementation shares it;
// implementations supply the primitives at the bottom. Colours are 0xBBGGRR integers.

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/text_layout.h"

namespace platform {

class AssetStore;

enum class BlendMode { normal, additive };

// Everything a text draw needs, resolved from the drawing state.
struct TextDraw {
  double x = 0, y = 0;
  std::string text;
  double separation = -1;  // distance between line tops; -1 the font's line height
  double wrap_width = -1;  // -1 no wrapping
  double xscale = 1, yscale = 1, angle = 0;
  int colours[4] = {16777215, 16777215, 16777215, 16777215};  // top-left, top-right, bottom-right, bottom-left
  double alpha = 1;
  int font = 0;
  HAlign halign = HAlign::left;
  VAlign valign = VAlign::top;
  bool operator==(const TextDraw&) const = default;
};

struct ImageDraw {
  int image = -1, frame = 0;
  double x = 0, y = 0;
  double xscale = 1, yscale = 1, angle = 0;
  int tint = 16777215;
  double alpha = 1;
  // Part of the frame, in its pixels; width -1 means the whole frame.
  double left = 0, top = 0, width = -1, height = -1;
  bool use_origin = true;  // false for parts and stretched draws: (x, y) is the top-left corner
  bool operator==(const ImageDraw&) const = default;
};

// Filled or outlined shapes. For rectangles the four colours are the corners (top-left,
// top-right, bottom-right, bottom-left); for ellipses, circles and rounded rectangles
// colours[0] is the centre and colours[1] the edge.
enum class ShapeKind { rectangle, round_rectangle, ellipse, line, triangle };
struct ShapeDraw {
  ShapeKind kind = ShapeKind::rectangle;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
  double radius_x = 0, radius_y = 0;  // rounded rectangles
  double width = 1;                   // lines and outlines
  bool outline = false;
  int colours[4] = {0, 0, 0, 0};
  double alpha = 1;
  int segments = 32;
  bool operator==(const ShapeDraw&) const = default;
};

class Renderer {
 public:
  explicit Renderer(const AssetStore& assets, FontMetrics& metrics) : assets_(assets), metrics_(metrics) {}
  virtual ~Renderer() = default;

  const AssetStore& assets() const { return assets_; }
  FontMetrics& metrics() { return metrics_; }

  // --- drawing state ---
  void set_alpha(double a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
  double alpha() const { return alpha_; }
  void set_colour(int c) { colour_ = c; }
  int colour() const { return colour_; }
  void set_font(int f) { font_ = f; }
  int font() const { return font_; }
  void set_halign(HAlign a) { halign_ = a; }
  void set_valign(VAlign a) { valign_ = a; }
  HAlign halign() const { return halign_; }
  VAlign valign() const { return valign_; }
  void set_blend(BlendMode m) { blend_ = m; on_blend_changed(); }
  BlendMode blend() const { return blend_; }
  void set_circle_segments(int n) { segments_ = n < 3 ? 3 : n; }
  int circle_segments() const { return segments_; }
  virtual void set_texture_filter(bool on) { filter_ = on; }
  bool texture_filter() const { return filter_; }

  // --- images ---
  void draw_image(int image, int frame, double x, double y);
  void draw_image_ext(int image, int frame, double x, double y, double xscale, double yscale,
                      double angle, int tint, double alpha);
  void draw_image_stretched(int image, int frame, double x, double y, double w, double h,
                            int tint, double alpha);
  void draw_image_part(int image, int frame, double left, double top, double w, double h,
                       double x, double y, double xscale, double yscale, int tint, double alpha);
  // Size and origin of an image, 0 when it does not exist.
  int image_width(int image) const;
  int image_height(int image) const;
  bool image_exists(int image) const;

  // --- text ("#" breaks a line, "\#" is a literal "#") ---
  void draw_text(double x, double y, std::string_view text);
  void draw_text_ext(double x, double y, std::string_view text, double sep, double w);
  void draw_text_transformed(double x, double y, std::string_view text, double xs, double ys,
                             double angle);
  void draw_text_colour(double x, double y, std::string_view text, int c1, int c2, int c3, int c4,
                        double alpha);
  void draw_text_full(double x, double y, std::string_view text, double sep, double w, double xs,
                      double ys, double angle, int c1, int c2, int c3, int c4, double alpha);
  // Measures in the current font.
  double text_width(std::string_view text, double sep = -1, double w = -1);
  double text_height(std::string_view text, double sep = -1, double w = -1);

  // --- shapes, in the current colour and opacity unless given ---
  void draw_rectangle(double x1, double y1, double x2, double y2, bool outline);
  void draw_rectangle_colour(double x1, double y1, double x2, double y2, int c1, int c2, int c3,
                             int c4, bool outline);
  void draw_roundrect(double x1, double y1, double x2, double y2, double rx, double ry, bool outline);
  void draw_roundrect_colour(double x1, double y1, double x2, double y2, double rx, double ry,
                             int centre, int edge, bool outline);
  void draw_ellipse(double x1, double y1, double x2, double y2, bool outline);
  void draw_ellipse_colour(double x1, double y1, double x2, double y2, int centre, int edge,
                           bool outline);
  void draw_circle(double x, double y, double r, bool outline);
  void draw_circle_colour(double x, double y, double r, int centre, int edge, bool outline);
  void draw_line(double x1, double y1, double x2, double y2, double width = 1);
  void draw_line_colour(double x1, double y1, double x2, double y2, double width, int c1, int c2);
  void draw_triangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline);

  // --- off-screen targets ---
  virtual int target_create(int w, int h) = 0;  // a new id (> 0), or -1 on failure
  virtual bool target_exists(int id) const = 0;
  virtual void target_free(int id) = 0;
  virtual bool target_set(int id) = 0;  // draw into it until target_reset
  virtual void target_reset() = 0;
  virtual void clear(int colour, double alpha) = 0;  // the current target
  virtual void draw_target_part(int id, double left, double top, double w, double h, double x,
                                double y, double alpha) = 0;
  virtual int target_width(int id) const = 0;
  virtual int target_height(int id) const = 0;

  // --- fragment effects ---
  // The effect of that number runs over everything drawn until effect_reset; uniforms are
  // float values by name that the effect reads.
  virtual void effect_set(int effect) { effect_ = effect; }
  virtual void effect_reset() { effect_ = -1; }
  virtual void effect_uniform(const std::string& name, std::vector<float> values) {
    (void)name, (void)values;
  }
  int effect() const { return effect_; }

  // --- frames ---
  virtual void begin_frame(int clear_colour) = 0;
  virtual void end_frame() = 0;

  // --- primitives the implementations supply ---
  virtual void image(const ImageDraw& d) = 0;
  virtual void text(const TextDraw& d, const TextLayout& layout) = 0;
  virtual void shape(const ShapeDraw& d) = 0;

 protected:
  virtual void on_blend_changed() {}
  ShapeDraw shape_base(ShapeKind kind, bool outline) const;

  const AssetStore& assets_;
  FontMetrics& metrics_;

 private:
  double alpha_ = 1;
  int colour_ = 16777215;
  int font_ = 0;
  HAlign halign_ = HAlign::left;
  VAlign valign_ = VAlign::top;
  BlendMode blend_ = BlendMode::normal;
  int segments_ = 24;
  bool filter_ = true;
  int effect_ = -1;
};

}  // namespace platform
