#pragma once
// The renderer on SDL_Renderer. In a window everything is drawn into a screen-sized texture
// that is scaled to fit the window at the end of the frame; headless, the software renderer
// draws straight onto a surface. Both write PNG screenshots of the logical screen.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace platform {

class TtfFontMetrics;

class SdlRenderer : public Renderer {
 public:
  // Headless: a software renderer on a surface of the logical size.
  static std::unique_ptr<SdlRenderer> headless(const AssetStore& assets, TtfFontMetrics& metrics,
                                               int width, int height);
  // Windowed: draws into `window` through its renderer.
  static std::unique_ptr<SdlRenderer> windowed(const AssetStore& assets, TtfFontMetrics& metrics,
                                               SDL_Window* window, int width, int height);
  ~SdlRenderer() override;

  bool save_png(const std::string& path);
  // Maps a window pixel to the logical screen (identity when headless).
  void window_to_screen(int wx, int wy, double& sx, double& sy) const;
  // Called when the platform reports that render targets were lost.
  void targets_lost();

  void set_texture_filter(bool on) override;
  int target_create(int w, int h) override;
  bool target_exists(int id) const override;
  void target_free(int id) override;
  bool target_set(int id) override;
  void target_reset() override;
  void clear(int colour, double alpha) override;
  void draw_target_part(int id, double left, double top, double w, double h, double x, double y,
                        double alpha) override;
  int target_width(int id) const override;
  int target_height(int id) const override;

  void begin_frame(int clear_colour) override;
  void end_frame() override;

  void image(const ImageDraw& d) override;
  void text(const TextDraw& d, const TextLayout& layout) override;
  void shape(const ShapeDraw& d) override;

 private:
  SdlRenderer(const AssetStore& assets, TtfFontMetrics& metrics, int width, int height);
  SDL_Texture* frame_texture(int image, int frame);
  // A drawn line of text; `top` is where its texture starts below the line's top (above it
  // when a fallback face reaches higher than the font's own).
  struct LineTexture {
    SDL_Texture* texture = nullptr;
    int top = 0;
  };
  LineTexture line_texture(int font, const std::string& text);
  SDL_Surface* render_line(int font, const std::string& text, int& top);
  void apply_blend(SDL_Texture* texture);
  void scanlines_over(double x, double y, double w, double h);

  TtfFontMetrics& ttf_;
  int width_, height_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // headless only
  SDL_Renderer* sdl_ = nullptr;
  SDL_Texture* screen_ = nullptr;  // windowed only: the logical screen
  std::map<std::pair<int, int>, SDL_Texture*> frames_;
  std::unordered_map<std::string, LineTexture> lines_;
  std::map<int, SDL_Texture*> targets_;
  int next_target_ = 1;
  int current_target_ = -1;
  std::map<std::string, std::vector<float>> uniforms_;

 public:
  void effect_uniform(const std::string& name, std::vector<float> values) override {
    uniforms_[name] = std::move(values);
  }
};

}  // namespace platform
