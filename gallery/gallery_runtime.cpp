#include "gallery/gallery_runtime.h"

#include "gallery/gallery_pages.h"
#include "gallery/notice.h"
#include "gallery/page_layout.h"
#include "gallery/routines.h"
#include "platform/render/sdl_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_stage.h"
#include "ui/text/text_entry.h"

namespace gallery {

GalleryRuntime::GalleryRuntime(GallerySettings settings, SDL_Window* window)
    : settings_(std::move(settings)), window_(window) {
  platform::SceneStageSettings stage;
  stage.asset_dir = settings_.asset_dir;
  stage.font_dir = settings_.font_dir;
  stage.width = static_cast<int>(kScreenWidth);
  stage.height = static_cast<int>(kScreenHeight);
  stage.frame_rate = settings_.frame_rate;
  stage_ = std::make_unique<platform::SceneStage>(stage, window);
  // The gallery shows the toolkit's art, so it does not run without it.
  error_ = !stage_->asset_error().empty() ? stage_->asset_error() : stage_->error();
  if (!error_.empty()) return;
  platform::Scene& scene = stage_->scene();
  scene.clear_colour = kPageColour;
  ui::set_dialogs(&stage_->dialogs());  // the text box's and edit box's questions
  notices().clear();
  register_routines();
  add_pages(scene);
}

GalleryRuntime::~GalleryRuntime() {
  stage_->end_scene();
  if (ok() && ui::dialogs() == &stage_->dialogs()) ui::set_dialogs(nullptr);
}

platform::Scene& GalleryRuntime::scene() { return stage_->scene(); }
platform::SdlRenderer& GalleryRuntime::renderer() { return *stage_->sdl_renderer(); }
platform::Dialogs& GalleryRuntime::dialogs() { return stage_->dialogs(); }
platform::OverlayDialogs* GalleryRuntime::overlay() { return stage_->overlay(); }

void GalleryRuntime::start() { stage_->scene().start(pages().front().screen); }

void GalleryRuntime::frame() {
  stage_->advance_frame();
  stage_->scene().frame();
}

bool GalleryRuntime::screenshot(const std::string& path) { return stage_->screenshot(path); }

void GalleryRuntime::pass_time(double seconds) { stage_->pass_time(seconds); }

}  // namespace gallery
