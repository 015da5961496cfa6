#include "platform/render/recording_renderer.h"

namespace platform {

namespace {
template <class T>
std::vector<T> only(const std::vector<RecordedCall>& calls) {
  std::vector<T> out;
  for (const RecordedCall& c : calls)
    if (const T* t = std::get_if<T>(&c.call)) out.push_back(*t);
  return out;
}
}  // namespace

std::vector<TextDraw> RecordingRenderer::texts() const { return only<TextDraw>(calls); }
std::vector<ImageDraw> RecordingRenderer::images() const { return only<ImageDraw>(calls); }
std::vector<ShapeDraw> RecordingRenderer::shapes() const { return only<ShapeDraw>(calls); }

void RecordingRenderer::text(const TextDraw& d, const TextLayout& layout) {
  record(d);
  calls.back().lines = layout.lines;
}

int RecordingRenderer::target_create(int w, int h) {
  if (w <= 0 || h <= 0) return -1;
  const int id = next_target_++;
  targets_[id] = {w, h};
  record(TargetCall{"create", id, double(w), double(h)});
  return id;
}

void RecordingRenderer::target_free(int id) {
  if (current_ == id) current_ = -1;
  targets_.erase(id);
  record(TargetCall{"free", id});
}

bool RecordingRenderer::target_set(int id) {
  if (!target_exists(id)) return false;
  current_ = id;
  record(TargetCall{"set", id});
  return true;
}

void RecordingRenderer::target_reset() {
  record(TargetCall{"reset", current_});
  current_ = -1;
}

void RecordingRenderer::clear(int colour, double alpha) {
  record(TargetCall{"clear", current_, double(colour), alpha});
}

void RecordingRenderer::draw_target_part(int id, double left, double top, double w, double h,
                                         double x, double y, double alpha) {
  if (!target_exists(id)) return;
  TargetCall c{"draw_part", id, left, top, w, h, x, y};
  record(c);
  (void)alpha;
}

int RecordingRenderer::target_width(int id) const {
  auto it = targets_.find(id);
  return it == targets_.end() ? 0 : it->second.first;
}
int RecordingRenderer::target_height(int id) const {
  auto it = targets_.find(id);
  return it == targets_.end() ? 0 : it->second.second;
}

}  // namespace platform
