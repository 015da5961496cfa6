#include "platform/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdio>

#include "platform/assets/asset_store.h"
#include "platform/render/ttf_font_metrics.h"

namespace platform {
namespace {

SDL_Color to_sdl(int colour, double alpha) {
  const auto byte = [](double v) { return static_cast<Uint8>(std::clamp(v, 0.0, 255.0) + 0.5); };
  return SDL_Color{static_cast<Uint8>(colour & 255), static_cast<Uint8>((colour >> 8) & 255),
                   static_cast<Uint8>((colour >> 16) & 255), byte(alpha * 255)};
}

SDL_Color mix(SDL_Color a, SDL_Color b, double t) {
  const auto lerp = [t](Uint8 x, Uint8 y) {
    return static_cast<Uint8>(std::lround(x + (static_cast<double>(y) - x) * t));
  };
  return SDL_Color{lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

SDL_Vertex vertex(double x, double y, SDL_Color c, double u = 0, double v = 0) {
  return SDL_Vertex{SDL_FPoint{static_cast<float>(x), static_cast<float>(y)}, c,
                    SDL_FPoint{static_cast<float>(u), static_cast<float>(v)}};
}

// Points around an ellipse or a rounded rectangle, clockwise on screen from the right.
std::vector<SDL_FPoint> outline_points(const ShapeDraw& d) {
  std::vector<SDL_FPoint> pts;
  const double x1 = std::min(d.x1, d.x2), x2 = std::max(d.x1, d.x2);
  const double y1 = std::min(d.y1, d.y2), y2 = std::max(d.y1, d.y2);
  const int n = std::max(3, d.segments);
  if (d.kind == ShapeKind::ellipse) {
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, rx = (x2 - x1) / 2, ry = (y2 - y1) / 2;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * std::numbers::pi * i / n;
      pts.push_back({static_cast<float>(cx + rx * std::cos(a)), static_cast<float>(cy + ry * std::sin(a))});
    }
    return pts;
  }
  const double rx = std::min(d.radius_x / 2, (x2 - x1) / 2), ry = std::min(d.radius_y / 2, (y2 - y1) / 2);
  const int per_corner = std::max(2, n / 4);
  const double centres[4][2] = {{x2 - rx, y2 - ry}, {x1 + rx, y2 - ry}, {x1 + rx, y1 + ry}, {x2 - rx, y1 + ry}};
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i <= per_corner; ++i) {
      const double a = std::numbers::pi / 2 * (c + static_cast<double>(i) / per_corner);
      pts.push_back({static_cast<float>(centres[c][0] + rx * std::cos(a)),
                     static_cast<float>(centres[c][1] + ry * std::sin(a))});
    }
  }
  return pts;
}

// A band of the given width along the segment a-b, as two triangles.
void push_band(std::vector<SDL_Vertex>& v, SDL_FPoint a, SDL_FPoint b, double width, SDL_Color ca,
               SDL_Color cb) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len = std::hypot(dx, dy);
  if (len == 0) return;
  const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
  const SDL_Vertex p0 = vertex(a.x + nx, a.y + ny, ca), p1 = vertex(b.x + nx, b.y + ny, cb);
  const SDL_Vertex p2 = vertex(b.x - nx, b.y - ny, cb), p3 = vertex(a.x - nx, a.y - ny, ca);
  v.insert(v.end(), {p0, p1, p2, p0, p2, p3});
}

}  // namespace

SdlRenderer::SdlRenderer(const AssetStore& assets, TtfFontMetrics& metrics, int width, int height)
    : Renderer(assets, metrics), ttf_(metrics), width_(width), height_(height) {}

std::unique_ptr<SdlRenderer> SdlRenderer::headless(const AssetStore& assets,
                                                   TtfFontMetrics& metrics, int width, int height) {
  std::unique_ptr<SdlRenderer> r(new SdlRenderer(assets, metrics, width, height));
  r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!r->surface_) return nullptr;
  r->sdl_ = SDL_CreateSoftwareRenderer(r->surface_);
  if (!r->sdl_) return nullptr;
  return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::windowed(const AssetStore& assets,
                                                   TtfFontMetrics& metrics, SDL_Window* window,
                                                   int width, int height) {
  std::unique_ptr<SdlRenderer> r(new SdlRenderer(assets, metrics, width, height));
  r->window_ = window;
  r->sdl_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                                SDL_RENDERER_PRESENTVSYNC);
  if (!r->sdl_) r->sdl_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r->sdl_) return nullptr;
  r->screen_ = SDL_CreateTexture(r->sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!r->screen_) return nullptr;
  SDL_SetTextureScaleMode(r->screen_, SDL_ScaleModeLinear);
  SDL_AddEventWatch(&SdlRenderer::watch_window, r.get());
  return r;
}

// A window that was uncovered, resized or restored shows its last frame again, even when the
// next frame draws nothing new; a lost device draws the next frame whole.
int SdlRenderer::watch_window(void* self, SDL_Event* e) {
  SdlRenderer* r = static_cast<SdlRenderer*>(self);
  if (e->type == SDL_WINDOWEVENT && SDL_GetWindowFromID(e->window.windowID) == r->window_)
    r->must_present_ = true;
  if (e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET)
    r->must_draw_ = true;
  return 0;
}

SdlRenderer::~SdlRenderer() {
  if (window_) SDL_DelEventWatch(&SdlRenderer::watch_window, this);
  for (auto& [k, t] : frames_) SDL_DestroyTexture(t);
  for (auto& [k, t] : lines_) SDL_DestroyTexture(t.texture);
  for (auto& [k, t] : targets_) SDL_DestroyTexture(t);
  for (auto& [k, t] : retired_) SDL_DestroyTexture(t);
  if (screen_) SDL_DestroyTexture(screen_);
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderer::window_to_screen(int wx, int wy, double& sx, double& sy) const {
  if (!window_) {
    sx = wx, sy = wy;
    return;
  }
  int ww = 0, wh = 0;
  SDL_GetRendererOutputSize(sdl_, &ww, &wh);
  int lw = 0, lh = 0;
  SDL_GetWindowSize(window_, &lw, &lh);
  // Window coordinates may differ from output pixels on high-density displays.
  const double density = lw > 0 ? static_cast<double>(ww) / lw : 1;
  const double scale = std::min(static_cast<double>(ww) / width_, static_cast<double>(wh) / height_);
  const double ox = (ww - width_ * scale) / 2, oy = (wh - height_ * scale) / 2;
  sx = (wx * density - ox) / scale;
  sy = (wy * density - oy) / scale;
}

void SdlRenderer::set_texture_filter(bool on) { Renderer::set_texture_filter(on); }

SDL_Texture* SdlRenderer::frame_texture(int image_number, int frame) {
  const ImageAsset* a = assets_.image(image_number);
  if (!a || a->frames.empty()) return nullptr;
  const int n = static_cast<int>(a->frames.size());
  frame = ((frame % n) + n) % n;
  auto key = std::make_pair(image_number, frame);
  auto it = frames_.find(key);
  if (it != frames_.end()) return it->second;
  SDL_Texture* t = SDL_CreateTextureFromSurface(sdl_, a->frames[frame]);
  frames_[key] = t;
  return t;
}

// White text on a transparent surface, each run in its own face, all on one baseline. The
// surface is the font's own line box: marks stacked higher or lower than the font reaches are
// cut there rather than drawn over the lines around.
SDL_Surface* SdlRenderer::render_line(int font, const std::string& line, int& top) {
  top = 0;
  const std::vector<FaceRun> runs = ttf_.runs(font, line);
  const SDL_Color white{255, 255, 255, 255};
  TTF_Font* own = ttf_.handle(font);
  if (runs.empty() || !own) return nullptr;
  const int ascent = TTF_FontAscent(own), height = TTF_FontHeight(own);
  if (runs.size() == 1 && runs[0].face == own) {
    TtfFontMetrics::prepare(runs[0]);
    SDL_Surface* s = TTF_RenderUTF8_Blended(own, runs[0].text.c_str(), white);
    if (!s || s->h <= height) return s;
    // Marks stacked below the line make the surface taller, its baseline where it was.
    SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, s->w, height, 32, s->format->format);
    if (cut) {
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      SDL_BlitSurface(s, nullptr, cut, nullptr);
    }
    SDL_FreeSurface(s);
    return cut;
  }
  int width = 0;
  std::vector<SDL_Surface*> parts;
  for (const FaceRun& run : runs) {
    TtfFontMetrics::prepare(run);
    SDL_Surface* part = TTF_RenderUTF8_Blended(run.face, run.text.c_str(), white);
    if (part && run.scale != 1) {
      // Colour emoji come as large bitmaps: drawn down to the line's height.
      const int w = std::max(1, static_cast<int>(std::lround(part->w * run.scale)));
      const int h = std::max(1, static_cast<int>(std::lround(part->h * run.scale)));
      SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, part->format->format);
      if (small) SDL_SoftStretchLinear(part, nullptr, small, nullptr);
      SDL_FreeSurface(part);
      part = small;
    }
    parts.push_back(part);
    if (part) width += part->w;
  }
  SDL_Surface* out =
      width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)
                : nullptr;
  int x = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i]) continue;
    if (out) {
      // Copied, not blended: the runs sit side by side on a transparent surface.
      SDL_SetSurfaceBlendMode(parts[i], SDL_BLENDMODE_NONE);
      const int part_ascent =
          static_cast<int>(std::lround(TTF_FontAscent(runs[i].face) * runs[i].scale));
      SDL_Rect at{x, ascent - part_ascent, parts[i]->w, parts[i]->h};
      SDL_BlitSurface(parts[i], nullptr, out, &at);
    }
    x += parts[i]->w;
    SDL_FreeSurface(parts[i]);
  }
  return out;
}

void SdlRenderer::drop_lines() {
  for (auto& [k, t] : lines_) SDL_DestroyTexture(t.texture);
  lines_.clear();
}

SdlRenderer::LineTexture SdlRenderer::line_texture(int font, const std::string& line) {
  std::string key = std::to_string(font) + '\x1f' + line;
  auto it = lines_.find(key);
  if (it != lines_.end()) return it->second;
  if (lines_.size() > 2048) drop_lines();  // rather than let the cache grow without bound
  LineTexture t;
  if (!line.empty()) {
    if (SDL_Surface* s = render_line(font, line, t.top)) {
      t.texture = SDL_CreateTextureFromSurface(sdl_, s);
      SDL_FreeSurface(s);
    }
  }
  lines_[key] = t;
  return t;
}

void SdlRenderer::apply_blend(SDL_Texture* texture, const FrameCommand& state) {
  const SDL_BlendMode mode =
      state.blend == BlendMode::additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  if (texture) {
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetTextureScaleMode(texture, state.filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  SDL_SetRenderDrawBlendMode(sdl_, mode);
}

void SdlRenderer::issue(FrameCommand c) {
  c.blend = blend();
  c.filter = texture_filter();
  c.effect = effect();
  c.alpha = alpha();
  if (in_frame_)
    recording_.push_back(std::move(c));
  else
    run(c);
}

void SdlRenderer::run(const FrameCommand& c) {
  if (const ImageDraw* d = std::get_if<ImageDraw>(&c.call))
    run_image(*d, c);
  else if (const TextStep* t = std::get_if<TextStep>(&c.call))
    run_text(t->draw, t->layout, c);
  else if (const ShapeDraw* s = std::get_if<ShapeDraw>(&c.call))
    run_shape(*s, c);
  else
    run_target(std::get<TargetStep>(c.call), c);
}

void SdlRenderer::image(const ImageDraw& d) { issue(FrameCommand{d}); }

void SdlRenderer::text(const TextDraw& d, const TextLayout& layout) {
  if (d.alpha <= 0) return;  // measuring only: no line texture is made
  issue(FrameCommand{TextStep{d, layout}});
}

void SdlRenderer::shape(const ShapeDraw& d) {
  if (d.alpha <= 0) return;
  issue(FrameCommand{d});
}

void SdlRenderer::effect_uniform(const std::string& name, std::vector<float> values) {
  TargetStep s;
  s.op = TargetStep::Op::uniform;
  s.name = name;
  s.values = std::move(values);
  issue(FrameCommand{std::move(s)});
}

namespace {

// Where an image draw takes its pixels from and where it puts them, before any turn.
struct ImagePlace {
  SDL_Rect src;
  SDL_FRect dst;
  SDL_FPoint centre;  // the origin inside dst, after mirroring
};

ImagePlace place_image(const ImageDraw& d, const ImageAsset& a) {
  ImagePlace p;
  p.src = SDL_Rect{0, 0, a.width, a.height};
  if (d.width >= 0) {
    p.src = SDL_Rect{static_cast<int>(d.left), static_cast<int>(d.top), static_cast<int>(d.width),
                     static_cast<int>(d.height)};
  }
  const double ax = std::abs(d.xscale), ay = std::abs(d.yscale);
  const double ox = d.use_origin ? a.origin_x : 0, oy = d.use_origin ? a.origin_y : 0;
  const double px = (d.xscale < 0 ? p.src.w - ox : ox) * ax;
  const double py = (d.yscale < 0 ? p.src.h - oy : oy) * ay;
  p.dst = SDL_FRect{static_cast<float>(d.x - px), static_cast<float>(d.y - py),
                    static_cast<float>(p.src.w * ax), static_cast<float>(p.src.h * ay)};
  p.centre = SDL_FPoint{static_cast<float>(px), static_cast<float>(py)};
  return p;
}

}  // namespace

void SdlRenderer::run_image(const ImageDraw& d, const FrameCommand& state) {
  const ImageAsset* a = assets_.image(d.image);
  // An invisible draw (a list measuring its rows) changes no pixel: skip the texture work.
  SDL_Texture* t = d.alpha > 0 ? frame_texture(d.image, d.frame) : nullptr;
  if (!a || (!t && d.alpha > 0)) return;
  const ImagePlace place = place_image(d, *a);
  SDL_Rect src = place.src;
  SDL_FRect dst = place.dst;
  SDL_FPoint centre = place.centre;
  int flip = SDL_FLIP_NONE;
  if (d.xscale < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (d.yscale < 0) flip |= SDL_FLIP_VERTICAL;
  if (t) {
    apply_blend(t, state);
    const SDL_Color c = to_sdl(d.tint, d.alpha * 1.0);
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    // Angles are counterclockwise on screen; SDL turns clockwise.
    SDL_RenderCopyExF(sdl_, t, &src, &dst, -d.angle, &centre, static_cast<SDL_RendererFlip>(flip));
  }
  if (state.effect >= 0) {
    const EffectAsset* e = assets_.effect(state.effect);
    if (e && e->name == "shd_scanlines") scanlines_over(dst.x, dst.y, dst.w, dst.h, state.alpha);
  }
}

// SDL_Renderer runs no custom fragment shaders, so effects are named overlays drawn over what
// the effect covers. The scan-line effect darkens every third row, drifting with its "time"
// uniform, at the strength of its "intensity" uniform (default 0.35).
void SdlRenderer::scanlines_over(double x, double y, double w, double h, double alpha) {
  const auto uniform = [this](const char* name, float fallback) {
    auto it = uniforms_.find(name);
    return it == uniforms_.end() || it->second.empty() ? fallback : it->second[0];
  };
  const float intensity = uniform("intensity", 0.35f);
  const int offset = static_cast<int>(uniform("time", 0)) % 3;
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0,
                         static_cast<Uint8>(std::clamp(intensity, 0.f, 1.f) * 255 * alpha));
  for (double row = y + offset; row < y + h; row += 3) {
    SDL_FRect line{static_cast<float>(x), static_cast<float>(row), static_cast<float>(w), 1};
    SDL_RenderFillRectF(sdl_, &line);
  }
}

void SdlRenderer::run_text(const TextDraw& d, const TextLayout& layout, const FrameCommand& state) {
  const double block_h = layout.height;
  const double block_w = layout.width;
  double top = 0;
  if (d.valign == VAlign::middle) top = -block_h / 2;
  if (d.valign == VAlign::bottom) top = -block_h;
  const double rad = d.angle * std::numbers::pi / 180;
  const double cs = std::cos(rad), sn = std::sin(rad);
  const auto place = [&](double lx, double ly) {
    const double sx = lx * d.xscale, sy = ly * d.yscale;
    return SDL_FPoint{static_cast<float>(d.x + sx * cs + sy * sn), static_cast<float>(d.y - sx * sn + sy * cs)};
  };
  double block_left = 0;
  if (d.halign == HAlign::center) block_left = -block_w / 2;
  if (d.halign == HAlign::right) block_left = -block_w;
  const SDL_Color tl = to_sdl(d.colours[0], d.alpha), tr = to_sdl(d.colours[1], d.alpha);
  const SDL_Color br = to_sdl(d.colours[2], d.alpha), bl = to_sdl(d.colours[3], d.alpha);
  const auto colour_at = [&](double lx, double ly) {
    const double u = block_w > 0 ? std::clamp((lx - block_left) / block_w, 0.0, 1.0) : 0;
    const double v = block_h > 0 ? std::clamp((ly - top) / block_h, 0.0, 1.0) : 0;
    return mix(mix(tl, tr, u), mix(bl, br, u), v);
  };
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const TextLine& line = layout.lines[i];
    const LineTexture drawn = line_texture(d.font, line.text);
    SDL_Texture* t = drawn.texture;
    if (!t) continue;
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    double left = 0;
    if (d.halign == HAlign::center) left = -line.width / 2;
    if (d.halign == HAlign::right) left = -line.width;
    const double y0 = top + static_cast<double>(i) * layout.separation + drawn.top, y1 = y0 + th;
    const double x0 = left, x1 = left + tw;
    apply_blend(t, state);
    SDL_Vertex v[4];
    const SDL_FPoint p0 = place(x0, y0), p1 = place(x1, y0), p2 = place(x1, y1), p3 = place(x0, y1);
    v[0] = vertex(p0.x, p0.y, colour_at(x0, y0), 0, 0);
    v[1] = vertex(p1.x, p1.y, colour_at(x1, y0), 1, 0);
    v[2] = vertex(p2.x, p2.y, colour_at(x1, y1), 1, 1);
    v[3] = vertex(p3.x, p3.y, colour_at(x0, y1), 0, 1);
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl_, t, v, 4, idx, 6);
  }
}

void SdlRenderer::run_shape(const ShapeDraw& d, const FrameCommand& state) {
  apply_blend(nullptr, state);
  std::vector<SDL_Vertex> v;
  const SDL_Color c0 = to_sdl(d.colours[0], d.alpha), c1 = to_sdl(d.colours[1], d.alpha);
  switch (d.kind) {
    case ShapeKind::line:
      push_band(v, {float(d.x1), float(d.y1)}, {float(d.x2), float(d.y2)}, std::max(1.0, d.width), c0, c1);
      break;
    case ShapeKind::triangle: {
      SDL_FPoint p[3] = {{float(d.x1), float(d.y1)}, {float(d.x2), float(d.y2)}, {float(d.x3), float(d.y3)}};
      if (d.outline) {
        for (int i = 0; i < 3; ++i) push_band(v, p[i], p[(i + 1) % 3], d.width, c0, c0);
      } else {
        for (auto& q : p) v.push_back(vertex(q.x, q.y, c0));
      }
      break;
    }
    case ShapeKind::rectangle: {
      const float x1 = float(std::min(d.x1, d.x2)), x2 = float(std::max(d.x1, d.x2));
      const float y1 = float(std::min(d.y1, d.y2)), y2 = float(std::max(d.y1, d.y2));
      const SDL_Color k[4] = {c0, c1, to_sdl(d.colours[2], d.alpha), to_sdl(d.colours[3], d.alpha)};
      const SDL_FPoint p[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
      if (d.outline) {
        for (int i = 0; i < 4; ++i) push_band(v, p[i], p[(i + 1) % 4], d.width, k[i], k[(i + 1) % 4]);
      } else {
        v = {vertex(x1, y1, k[0]), vertex(x2, y1, k[1]), vertex(x2, y2, k[2]),
             vertex(x1, y1, k[0]), vertex(x2, y2, k[2]), vertex(x1, y2, k[3])};
      }
      break;
    }
    case ShapeKind::ellipse:
    case ShapeKind::round_rectangle: {
      const std::vector<SDL_FPoint> pts = outline_points(d);
      const float cx = float((d.x1 + d.x2) / 2), cy = float((d.y1 + d.y2) / 2);
      for (size_t i = 0; i < pts.size(); ++i) {
        const SDL_FPoint a = pts[i], b = pts[(i + 1) % pts.size()];
        if (d.outline) {
          push_band(v, a, b, d.width, c1, c1);
        } else {
          v.insert(v.end(), {vertex(cx, cy, c0), vertex(a.x, a.y, c1), vertex(b.x, b.y, c1)});
        }
      }
      break;
    }
  }
  if (v.empty()) return;
  // Opaque colours blend to themselves. Drawn without blending, the software renderer fills
  // each triangle in place rather than through a surface the size of the triangle's box, which
  // it would make and free again on every frame.
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(sdl_, &mode);
  const bool opaque = mode == SDL_BLENDMODE_BLEND &&
                      std::all_of(v.begin(), v.end(), [](const SDL_Vertex& p) { return p.color.a == 255; });
  if (opaque) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(sdl_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
  if (opaque) SDL_SetRenderDrawBlendMode(sdl_, mode);
}

int SdlRenderer::target_create(int w, int h) {
  if (w <= 0 || h <= 0) return -1;
  SDL_Texture* t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return -1;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  const int id = next_target_++;
  targets_[id] = t;
  return id;
}

bool SdlRenderer::target_exists(int id) const { return targets_.count(id) > 0; }

SDL_Texture* SdlRenderer::target_texture(int id) const {
  auto it = targets_.find(id);
  if (it != targets_.end()) return it->second;
  auto old = retired_.find(id);
  return old == retired_.end() ? nullptr : old->second;
}

void SdlRenderer::target_free(int id) {
  auto it = targets_.find(id);
  if (it == targets_.end()) return;
  if (current_target_ == id) target_reset();
  if (in_frame_)
    retired_[id] = it->second;
  else
    SDL_DestroyTexture(it->second);
  targets_.erase(it);
}

bool SdlRenderer::target_set(int id) {
  if (!target_exists(id)) return false;
  TargetStep s;
  s.op = TargetStep::Op::set;
  s.id = id;
  issue(FrameCommand{s});
  current_target_ = id;
  return true;
}

void SdlRenderer::target_reset() {
  issue(FrameCommand{TargetStep{}});
  current_target_ = -1;
}

void SdlRenderer::targets_lost() {
  // The textures' contents are gone; owners see that the target no longer exists and recreate it.
  for (auto& [id, t] : targets_) SDL_DestroyTexture(t);
  targets_.clear();
  current_target_ = -1;
  must_draw_ = true;
}

void SdlRenderer::clear(int colour, double alpha) {
  TargetStep s;
  s.op = TargetStep::Op::clear;
  s.colour = colour;
  s.alpha = alpha;
  issue(FrameCommand{s});
}

void SdlRenderer::draw_target_part(int id, double left, double top, double w, double h, double x,
                                   double y, double alpha) {
  if (!target_exists(id)) return;
  TargetStep s;
  s.op = TargetStep::Op::draw_part;
  s.id = id;
  s.left = left, s.top = top, s.width = w, s.height = h, s.x = x, s.y = y, s.alpha = alpha;
  issue(FrameCommand{s});
}

void SdlRenderer::run_target(const TargetStep& s, const FrameCommand& state) {
  switch (s.op) {
    case TargetStep::Op::set:
      SDL_SetRenderTarget(sdl_, target_texture(s.id));
      break;
    case TargetStep::Op::reset:
      SDL_SetRenderTarget(sdl_, screen_);
      break;
    case TargetStep::Op::clear: {
      const SDL_Color c = to_sdl(s.colour, s.alpha);
      SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
      SDL_RenderClear(sdl_);
      break;
    }
    case TargetStep::Op::draw_part: {
      SDL_Texture* t = target_texture(s.id);
      if (!t) break;
      apply_blend(t, state);
      SDL_SetTextureColorMod(t, 255, 255, 255);
      SDL_SetTextureAlphaMod(t, static_cast<Uint8>(std::clamp(s.alpha, 0.0, 1.0) * 255));
      const SDL_Rect src{int(s.left), int(s.top), int(s.width), int(s.height)};
      const SDL_FRect dst{float(s.x), float(s.y), float(s.width), float(s.height)};
      SDL_RenderCopyF(sdl_, t, &src, &dst);
      break;
    }
    case TargetStep::Op::uniform:
      uniforms_[s.name] = s.values;
      break;
  }
}

int SdlRenderer::target_width(int id) const {
  auto it = targets_.find(id);
  int w = 0, h = 0;
  if (it != targets_.end()) SDL_QueryTexture(it->second, nullptr, nullptr, &w, &h);
  return w;
}

int SdlRenderer::target_height(int id) const {
  auto it = targets_.find(id);
  int w = 0, h = 0;
  if (it != targets_.end()) SDL_QueryTexture(it->second, nullptr, nullptr, &w, &h);
  return h;
}

void SdlRenderer::begin_frame(int clear_colour) {
  if (ttf_.take_late_faces()) {
    // Lines drawn before a face came may hold boxes where it has glyphs now.
    drop_lines();
    must_draw_ = true;
  }
  recording_.clear();
  in_frame_ = true;
  target_reset();
  clear(clear_colour, 1);
}

void SdlRenderer::end_frame() {
  in_frame_ = false;
  if (skip_unchanged_ && !must_draw_ && recording_ == on_screen_) {
    ++frames_skipped_;
    if (must_present_) present();
  } else {
    SDL_Rect changed{};
    if (skip_unchanged_ && !must_draw_ && changed_part(changed)) {
      redraw_part(changed);
      ++frames_drawn_in_part_;
    } else {
      for (const FrameCommand& c : recording_) run(c);
    }
    ++frames_drawn_;
    must_draw_ = false;
    present();
    std::swap(recording_, on_screen_);
  }
  recording_.clear();
  for (auto& [id, t] : retired_) SDL_DestroyTexture(t);
  retired_.clear();
}

// A frame that differs from the one on screen only in images drawn straight onto the screen,
// unturned (a pulsing arrow, a blinking mark), changes only where those images were and are.
bool SdlRenderer::changed_part(SDL_Rect& part) const {
  if (recording_.size() != on_screen_.size()) return false;
  int target = -1;
  float x1 = static_cast<float>(width_), y1 = static_cast<float>(height_), x2 = 0, y2 = 0;
  bool any = false;
  for (size_t i = 0; i < recording_.size(); ++i) {
    if (const TargetStep* s = std::get_if<TargetStep>(&recording_[i].call)) {
      if (s->op == TargetStep::Op::set) target = s->id;
      if (s->op == TargetStep::Op::reset) target = -1;
    }
    if (recording_[i] == on_screen_[i]) continue;
    const ImageDraw* now = std::get_if<ImageDraw>(&recording_[i].call);
    const ImageDraw* before = std::get_if<ImageDraw>(&on_screen_[i].call);
    if (!now || !before || target != -1) return false;
    for (const ImageDraw* d : {now, before}) {
      const ImageAsset* a = assets_.image(d->image);
      if (!a || d->angle != 0) return false;
      const SDL_FRect r = place_image(*d, *a).dst;
      x1 = std::min(x1, r.x), y1 = std::min(y1, r.y);
      x2 = std::max(x2, r.x + r.w), y2 = std::max(y2, r.y + r.h);
    }
    any = true;
  }
  // A margin for filtered edges; a change over much of the screen is drawn whole.
  const int left = std::max(0, static_cast<int>(std::floor(x1)) - 2);
  const int top = std::max(0, static_cast<int>(std::floor(y1)) - 2);
  const int right = std::min(width_, static_cast<int>(std::ceil(x2)) + 2);
  const int bottom = std::min(height_, static_cast<int>(std::ceil(y2)) + 2);
  if (!any || right <= left || bottom <= top) return false;
  part = SDL_Rect{left, top, right - left, bottom - top};
  return part.w * part.h < width_ * height_ / 2;
}

// Draws the frame again inside `part` only. What the frame drew into off-screen targets is the
// same as before and still there, so it is not drawn again.
void SdlRenderer::redraw_part(const SDL_Rect& part) {
  SDL_SetRenderTarget(sdl_, screen_);
  SDL_RenderSetClipRect(sdl_, &part);
  int target = -1;
  for (const FrameCommand& c : recording_) {
    if (const TargetStep* s = std::get_if<TargetStep>(&c.call)) {
      if (s->op == TargetStep::Op::set) target = s->id;
      if (s->op == TargetStep::Op::reset) target = -1;
      if (s->op == TargetStep::Op::uniform) run(c);
      if (target != -1 || s->op == TargetStep::Op::set || s->op == TargetStep::Op::reset ||
          s->op == TargetStep::Op::uniform)
        continue;
      if (s->op == TargetStep::Op::clear) {
        // Clearing ignores the clip: fill the part instead.
        const SDL_Color k = to_sdl(s->colour, s->alpha);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, k.r, k.g, k.b, k.a);
        SDL_RenderFillRect(sdl_, &part);
        continue;
      }
    } else if (target != -1) {
      continue;
    }
    run(c);
  }
  SDL_RenderSetClipRect(sdl_, nullptr);
}

void SdlRenderer::present() {
  must_present_ = false;
  if (!window_) return;
  SDL_SetRenderTarget(sdl_, nullptr);
  int ww = 0, wh = 0;
  SDL_GetRendererOutputSize(sdl_, &ww, &wh);
  const double scale =
      std::min(static_cast<double>(ww) / width_, static_cast<double>(wh) / height_);
  const SDL_FRect dst{float((ww - width_ * scale) / 2), float((wh - height_ * scale) / 2),
                      float(width_ * scale), float(height_ * scale)};
  // Only bars beside the screen need clearing: a pass over every pixel of a phone's canvas less.
  if (dst.x > 0 || dst.y > 0) {
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
  }
  SDL_SetTextureBlendMode(screen_, SDL_BLENDMODE_NONE);
  SDL_RenderCopyF(sdl_, screen_, nullptr, &dst);
  SDL_RenderPresent(sdl_);
}

bool SdlRenderer::save_png(const std::string& path) {
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
  SDL_SetRenderTarget(sdl_, screen_);
  const int rc = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
  SDL_SetRenderTarget(sdl_, previous);
  bool ok = rc == 0 && IMG_SavePNG(shot, path.c_str()) == 0;
  if (!ok) std::fprintf(stderr, "screenshot: cannot write %s: %s\n", path.c_str(), SDL_GetError());
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace platform
