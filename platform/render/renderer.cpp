#include "platform/render/renderer.h"

#include "platform/assets/asset_store.h"

namespace platform {

void Renderer::draw_image(int image, int frame, double x, double y) {
  draw_image_ext(image, frame, x, y, 1, 1, 0, 16777215, alpha_);
}

namespace {
ImageDraw image_draw(int image, int frame, double x, double y, double xscale, double yscale,
                     int tint, double alpha) {
  ImageDraw d;
  d.image = image;
  d.frame = frame;
  d.x = x;
  d.y = y;
  d.xscale = xscale;
  d.yscale = yscale;
  d.tint = tint;
  d.alpha = alpha;
  return d;
}
}  // namespace

void Renderer::draw_image_ext(int image_number, int frame, double x, double y, double xscale,
                              double yscale, double angle, int tint, double alpha) {
  if (!image_exists(image_number)) return;
  ImageDraw d = image_draw(image_number, frame, x, y, xscale, yscale, tint, alpha);
  d.angle = angle;
  image(d);
}

void Renderer::draw_image_stretched(int image_number, int frame, double x, double y, double w,
                                    double h, int tint, double alpha) {
  const ImageAsset* a = assets_.image(image_number);
  if (!a || a->frames.empty() || a->width == 0 || a->height == 0) return;
  ImageDraw d = image_draw(image_number, frame, x, y, w / a->width, h / a->height, tint, alpha);
  d.use_origin = false;
  image(d);
}

void Renderer::draw_image_part(int image_number, int frame, double left, double top, double w,
                               double h, double x, double y, double xscale, double yscale,
                               int tint, double alpha) {
  if (!image_exists(image_number)) return;
  ImageDraw d = image_draw(image_number, frame, x, y, xscale, yscale, tint, alpha);
  d.left = left;
  d.top = top;
  d.width = w;
  d.height = h;
  d.use_origin = false;
  image(d);
}

int Renderer::image_width(int image_number) const {
  const ImageAsset* a = assets_.image(image_number);
  return a ? a->width : 0;
}
int Renderer::image_height(int image_number) const {
  const ImageAsset* a = assets_.image(image_number);
  return a ? a->height : 0;
}
bool Renderer::image_exists(int image_number) const {
  const ImageAsset* a = assets_.image(image_number);
  return a && !a->frames.empty();
}

void Renderer::draw_text(double x, double y, std::string_view t) {
  draw_text_full(x, y, t, -1, -1, 1, 1, 0, colour_, colour_, colour_, colour_, alpha_);
}
void Renderer::draw_text_ext(double x, double y, std::string_view t, double sep, double w) {
  draw_text_full(x, y, t, sep, w, 1, 1, 0, colour_, colour_, colour_, colour_, alpha_);
}
void Renderer::draw_text_transformed(double x, double y, std::string_view t, double xs, double ys,
                                     double angle) {
  draw_text_full(x, y, t, -1, -1, xs, ys, angle, colour_, colour_, colour_, colour_, alpha_);
}
void Renderer::draw_text_colour(double x, double y, std::string_view t, int c1, int c2, int c3,
                                int c4, double alpha) {
  draw_text_full(x, y, t, -1, -1, 1, 1, 0, c1, c2, c3, c4, alpha);
}

void Renderer::draw_text_full(double x, double y, std::string_view t, double sep, double w,
                              double xs, double ys, double angle, int c1, int c2, int c3, int c4,
                              double alpha) {
  TextDraw d;
  d.x = x;
  d.y = y;
  d.text = std::string(t);
  d.separation = sep;
  d.wrap_width = w;
  d.xscale = xs;
  d.yscale = ys;
  d.angle = angle;
  d.colours[0] = c1;
  d.colours[1] = c2;
  d.colours[2] = c3;
  d.colours[3] = c4;
  d.alpha = alpha;
  d.font = font_;
  d.halign = halign_;
  d.valign = valign_;
  text(d, layout_text(metrics_, font_, t, sep, w));
}

double Renderer::text_width(std::string_view t, double sep, double w) {
  return layout_text(metrics_, font_, t, sep, w).width;
}
double Renderer::text_height(std::string_view t, double sep, double w) {
  return layout_text(metrics_, font_, t, sep, w).height;
}

ShapeDraw Renderer::shape_base(ShapeKind kind, bool outline) const {
  ShapeDraw d;
  d.kind = kind;
  d.outline = outline;
  for (int& c : d.colours) c = colour_;
  d.alpha = alpha_;
  d.segments = segments_;
  return d;
}

void Renderer::draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
  draw_rectangle_colour(x1, y1, x2, y2, colour_, colour_, colour_, colour_, outline);
}
void Renderer::draw_rectangle_colour(double x1, double y1, double x2, double y2, int c1, int c2,
                                     int c3, int c4, bool outline) {
  ShapeDraw d = shape_base(ShapeKind::rectangle, outline);
  d.x1 = x1, d.y1 = y1, d.x2 = x2, d.y2 = y2;
  d.colours[0] = c1, d.colours[1] = c2, d.colours[2] = c3, d.colours[3] = c4;
  shape(d);
}
void Renderer::draw_roundrect(double x1, double y1, double x2, double y2, double rx, double ry,
                              bool outline) {
  draw_roundrect_colour(x1, y1, x2, y2, rx, ry, colour_, colour_, outline);
}
void Renderer::draw_roundrect_colour(double x1, double y1, double x2, double y2, double rx,
                                     double ry, int centre, int edge, bool outline) {
  ShapeDraw d = shape_base(ShapeKind::round_rectangle, outline);
  d.x1 = x1, d.y1 = y1, d.x2 = x2, d.y2 = y2, d.radius_x = rx, d.radius_y = ry;
  d.colours[0] = centre, d.colours[1] = edge;
  shape(d);
}
void Renderer::draw_ellipse(double x1, double y1, double x2, double y2, bool outline) {
  draw_ellipse_colour(x1, y1, x2, y2, colour_, colour_, outline);
}
void Renderer::draw_ellipse_colour(double x1, double y1, double x2, double y2, int centre, int edge,
                                   bool outline) {
  ShapeDraw d = shape_base(ShapeKind::ellipse, outline);
  d.x1 = x1, d.y1 = y1, d.x2 = x2, d.y2 = y2;
  d.colours[0] = centre, d.colours[1] = edge;
  shape(d);
}
void Renderer::draw_circle(double x, double y, double r, bool outline) {
  draw_ellipse_colour(x - r, y - r, x + r, y + r, colour_, colour_, outline);
}
void Renderer::draw_circle_colour(double x, double y, double r, int centre, int edge, bool outline) {
  draw_ellipse_colour(x - r, y - r, x + r, y + r, centre, edge, outline);
}
void Renderer::draw_line(double x1, double y1, double x2, double y2, double width) {
  draw_line_colour(x1, y1, x2, y2, width, colour_, colour_);
}
void Renderer::draw_line_colour(double x1, double y1, double x2, double y2, double width, int c1,
                                int c2) {
  ShapeDraw d = shape_base(ShapeKind::line, false);
  d.x1 = x1, d.y1 = y1, d.x2 = x2, d.y2 = y2, d.width = width;
  d.colours[0] = c1, d.colours[1] = c2;
  shape(d);
}
void Renderer::draw_triangle(double x1, double y1, double x2, double y2, double x3, double y3,
                             bool outline) {
  ShapeDraw d = shape_base(ShapeKind::triangle, outline);
  d.x1 = x1, d.y1 = y1, d.x2 = x2, d.y2 = y2, d.x3 = x3, d.y3 = y3;
  shape(d);
}

}  // namespace platform
