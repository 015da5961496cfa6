#pragma once
// The renderer on SDL_Renderer. In a window everything is drawn into a screen-sized texture
// that is scaled to fit the window at the end of the frame; headless, the software renderer
// draws straight onto a surface. Both write PNG screenshots of the logical screen.
// Between begin_frame and end_frame the drawing calls are kept, not run: a frame whose calls are
// the same as those of the frame on screen is neither drawn nor presented, so a still screen
// costs next to nothing.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/frame_command.h"
#include "platform/render/renderer.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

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
  // Off: every frame is drawn and presented, as a benchmark's baseline.
  void set_skip_unchanged(bool on) { skip_unchanged_ = on; }
  // Frames drawn and presented since the renderer was made, and frames left as they were.
  long long frames_drawn() const { return frames_drawn_; }
  long long frames_skipped() const { return frames_skipped_; }
  // Of the frames drawn, those drawn again only where they changed.
  long long frames_drawn_in_part() const { return frames_drawn_in_part_; }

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
  void effect_uniform(const std::string& name, std::vector<float> values) override;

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
  void drop_lines();
  SDL_Surface* render_line(int font, const std::string& text, int& top);
  // Keeps a call made inside a frame, or runs one made outside it.
  void issue(FrameCommand c);
  void run(const FrameCommand& c);
  void run_image(const ImageDraw& d, const FrameCommand& state);
  void run_text(const TextDraw& d, const TextLayout& layout, const FrameCommand& state);
  void run_shape(const ShapeDraw& d, const FrameCommand& state);
  void run_target(const TargetStep& s, const FrameCommand& state);
  SDL_Texture* target_texture(int id) const;
  bool changed_part(SDL_Rect& part) const;
  void redraw_part(const SDL_Rect& part);
  void present();
  void apply_blend(SDL_Texture* texture, const FrameCommand& state);
  void scanlines_over(double x, double y, double w, double h, double alpha);
  static int watch_window(void* self, SDL_Event* e);

  TtfFontMetrics& ttf_;
  int width_, height_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // headless only
  SDL_Renderer* sdl_ = nullptr;
  SDL_Texture* screen_ = nullptr;  // windowed only: the logical screen
  std::map<std::pair<int, int>, SDL_Texture*> frames_;
  std::unordered_map<std::string, LineTexture> lines_;
  std::map<int, SDL_Texture*> targets_;
  // Freed during a frame: kept until the frame's calls that still draw them have run.
  std::map<int, SDL_Texture*> retired_;
  int next_target_ = 1;
  int current_target_ = -1;
  std::map<std::string, std::vector<float>> uniforms_;

  bool in_frame_ = false;
  bool skip_unchanged_ = true;
  bool must_draw_ = true;      // the pixels of the last frame are gone
  bool must_present_ = false;  // the window needs the last frame shown again
  std::vector<FrameCommand> recording_, on_screen_;
  long long frames_drawn_ = 0, frames_skipped_ = 0, frames_drawn_in_part_ = 0;
};

}  // namespace platform
