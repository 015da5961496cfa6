/*
 * Runs the objects and layers of the current screen frame by frame. frame() goes through
 * countdowns, input, replies and steps, then draws, and only at its end changes screens.
 * instances_ owns the objects and by_id_ finds them by number. Destruction is put off while
 * handler_depth_ is above zero: the object is marked and queued, later its slot is emptied, and
 * compact() removes the slot at the end of the frame, so passes that walk the list by index keep
 * their place.
 */
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/assets/asset_store.h"
#include "platform/render/renderer.h"
#include "platform/time/clock.h"

namespace platform {

namespace {

// The renderer's drawing state that an object may change while it draws.
struct DrawingState {
  explicit DrawingState(const Renderer& r)
      : alpha(r.alpha()),
        colour(r.colour()),
        font(r.font()),
        halign(r.halign()),
        valign(r.valign()),
        blend(r.blend()) {}
  void restore(Renderer& r) const {
    r.set_alpha(alpha);
    r.set_colour(colour);
    r.set_font(font);
    r.set_halign(halign);
    r.set_valign(valign);
    if (r.blend() != blend) r.set_blend(blend);
  }
  double alpha;
  int colour, font;
  HAlign halign;
  VAlign valign;
  BlendMode blend;
};

}  // namespace

bool Instance::is_a(KindId k) const { return KindRegistry::global().is_a(kind, k); }

// Rotation is not taken into account. Without an image asset the box is a single point, which
// contains() rejects because the right and bottom edges are exclusive.
Box Instance::box() const {
  const ImageAsset* a = scene_ ? scene_->assets().image(image) : nullptr;
  if (!a) return Box{x, y, x, y};
  const double l = x - a->origin_x * scale_x, t = y - a->origin_y * scale_y;
  const double r = l + a->width * scale_x, b = t + a->height * scale_y;
  // A negative scale swaps the edges. With x 100, origin 10, width 40 and scale -1, `l` is 110 and
  // `r` is 70, so the box runs from 70 to 110.
  return Box{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

void Instance::draw_self() {
  if (image < 0 || !scene_) return;
  // The fractional frame is cut off, so 2.9 still shows frame 2.
  scene_->renderer().draw_image_ext(image, static_cast<int>(frame), x, y, scale_x, scale_y, angle,
                                    tint, alpha);
}

// A frame rate of zero or less becomes 30, which also keeps micros() from dividing by zero.
Scene::Scene(Renderer& renderer, int width, int height, int frame_rate)
    : renderer_(renderer), width_(width), height_(height), frame_rate_(frame_rate > 0 ? frame_rate : 30) {}

Scene::~Scene() {
  // Instances may refer to each other from their destructors; drop them in creation order.
  for (auto& i : instances_) i.reset();
  // Layers may outlive the scene (dialogs that instances called while they ended).
  for (auto* list : {&below_, &above_, &top_})
    for (SceneLayer* layer : *list) layer->scene_gone();
}

const AssetStore& Scene::assets() const { return renderer_.assets(); }

// Without a clock, time follows the frame count: frame 45 at 30 frames per second is 1500000.
// Multiplying first matters, as 1 / 30 in whole numbers would be 0.
int64_t Scene::micros() const {
  if (clock_) return clock_->micros();
  return frame_number_ * 1000000 / frame_rate_;
}

void Scene::add_screen(Screen screen) { screens_.push_back(std::move(screen)); }

bool Scene::has_screen(const std::string& name) const {
  return std::any_of(screens_.begin(), screens_.end(), [&](const Screen& s) { return s.name == name; });
}

// Switches at once and ends every instance, whereas goto_screen() leaves the switch to the end of
// the frame.
void Scene::start(const std::string& name) {
  end_screen();
  begin_screen(name);
}

// Handlers can ask for a screen here and still finish their frame, since the instances stay until
// then. The last request in a frame wins, and an unknown name changes nothing.
void Scene::goto_screen(const std::string& name) {
  if (has_screen(name)) pending_screen_ = name;
}

void Scene::restart_screen() { pending_screen_ = current_; }

// `place` runs before `start`, so the second hook can rely on what the first set up. Only the
// first screen with the name is used.
void Scene::begin_screen(const std::string& name) {
  current_ = name;
  for (const Screen& s : screens_) {
    if (s.name != name) continue;
    if (s.place) s.place(*this);
    if (s.start) s.start(*this);
    break;
  }
}

void Scene::end_screen() {
  // Everything on a screen ends with it: each instance hears that the screen ends, then all go.
  const size_t n = instances_.size();
  // The count is fixed beforehand: instances created by these handlers do not hear on_screen_end,
  // but they go with the rest.
  for (size_t i = 0; i < n; ++i) {
    Instance* p = instances_[i].get();
    run(p, [](Instance* s) { s->on_screen_end(); });
  }
  // Instances already queued for destruction still get on_destroy; those merely ended with the
  // screen do not.
  flush_destroyed();
  for (auto& i : instances_) {
    // The mark makes destroy() return at once if a destructor calls it on one of these instances,
    // so no pointer to a dying object is queued.
    if (i) i->destroyed_ = true;
  }
  std::vector<std::unique_ptr<Instance>> ending;
  // The list is emptied before the objects die, so destructors that reach back into the scene find
  // neither the old list nor the old ids.
  ending.swap(instances_);
  by_id_.clear();
  ending.clear();
  for (SceneLayer* l : below_) l->clear();
  for (SceneLayer* l : above_) l->clear();
  for (SceneLayer* l : top_) l->clear();
  // Replies still waiting are dropped, so instances of the next screen do not receive them.
  http_.clear();
  dialogs_.clear();
}

// Returns null when the kind is unknown or has no factory, and also when the new instance destroys
// itself in on_create.
Instance* Scene::create(KindId kind, double x, double y, double depth) {
  std::unique_ptr<Instance> made = KindRegistry::global().make(kind);
  if (!made) return nullptr;
  return adopt(std::move(made), kind, x, y, depth);
}

// Takes ownership. Ids count upwards and are not handed out again here, so an old id does not come
// to mean a newer object.
Instance* Scene::adopt(std::unique_ptr<Instance> instance, KindId kind, double x, double y,
                       double depth) {
  Instance* p = instance.get();
  p->scene_ = this;
  p->id = next_id_++;
  p->kind = kind;
  p->x = p->start_x = x;
  p->y = p->start_y = y;
  p->depth = depth;
  instances_.push_back(std::move(instance));
  // Registration comes before on_create, so the handler can already use its scene, id and
  // position.
  by_id_[p->id] = p;
  // The raised depth makes a destroy() inside on_create only mark the instance, so `p` can still
  // be read afterwards.
  ++handler_depth_;
  p->on_create();
  --handler_depth_;
  // An instance that destroyed itself while being created is gone once its handler ends.
  const bool gone = p->destroyed_;
  // Inside another handler the flush is left to a later point, because the objects up the call
  // chain may be the ones queued.
  if (handler_depth_ == 0) flush_destroyed();
  return gone ? nullptr : p;
}

void Scene::destroy(InstanceId id) {
  auto it = by_id_.find(id);
  if (it != by_id_.end()) destroy(it->second);
}

// A second call for the same instance does nothing, so on_destroy runs once. The memory stays
// valid until the queue is flushed.
void Scene::destroy(Instance* instance) {
  if (!instance || instance->destroyed_) return;
  instance->destroyed_ = true;
  to_destroy_.push_back(instance);
  if (handler_depth_ == 0) flush_destroyed();
}

void Scene::flush_destroyed() {
  while (!to_destroy_.empty()) {
    Instance* p = to_destroy_.front();
    to_destroy_.erase(to_destroy_.begin());
    // With the depth raised, a nested destroy() joins the queue instead of starting another flush.
    // If A destroys B and then C, the order is A, B, C.
    ++handler_depth_;
    p->on_destroy();  // may destroy further instances, which join the queue
    --handler_depth_;
    by_id_.erase(p->id);
    for (auto& slot : instances_) {
      if (slot.get() == p) {
        // The slot is emptied rather than erased, because erasing would shift the indexes a
        // running pass depends on.
        slot.reset();
        break;
      }
    }
  }
}

// Only the flag changes. The id stays in by_id_, which is how reactivate() finds the instance
// again.
void Scene::deactivate(InstanceId id) {
  auto it = by_id_.find(id);
  if (it != by_id_.end()) it->second->active_ = false;
}

void Scene::reactivate(InstanceId id) {
  auto it = by_id_.find(id);
  if (it != by_id_.end()) it->second->active_ = true;
}

Instance* Scene::find(InstanceId id) const {
  auto it = by_id_.find(id);
  return it != by_id_.end() && live(it->second) ? it->second : nullptr;
}

// Kinds derived from `kind` are included. The pointers are plain and go bad once their instances
// are flushed, so keep ids for longer use.
std::vector<Instance*> Scene::instances_of(KindId kind) const {
  std::vector<Instance*> out;
  const KindRegistry& kinds = KindRegistry::global();
  for (const auto& i : instances_)
    if (live(i.get()) && kinds.is_a(i->kind, kind)) out.push_back(i.get());
  return out;
}

// An instance without a base image is not found here, even if it overrides box().
std::vector<Instance*> Scene::at_point(double px, double py) const {
  std::vector<Instance*> out;
  for (const auto& i : instances_)
    if (live(i.get()) && i->image >= 0 && i->box().contains(px, py)) out.push_back(i.get());
  return out;
}

std::vector<Instance*> Scene::overlapping(const Box& b) const {
  std::vector<Instance*> out;
  for (const auto& i : instances_)
    if (live(i.get()) && i->image >= 0 && i->box().overlaps(b)) out.push_back(i.get());
  return out;
}

void Scene::user_event(Instance* target, int n, InstanceId other) {
  if (n < 0 || n > 15) return;
  run(target, [n, other](Instance* s) { s->on_user(n, other); });
}

// The scene does not own its layers. Within one place they step and draw in the order added, and
// one added twice runs twice until remove_layer() takes out both entries.
void Scene::add_layer(SceneLayer* layer, LayerPlace place) {
  (place == LayerPlace::below ? below_ : place == LayerPlace::above ? above_ : top_).push_back(layer);
}

void Scene::remove_layer(SceneLayer* layer) {
  std::erase(below_, layer);
  std::erase(above_, layer);
  std::erase(top_, layer);
}

template <class F>
void Scene::for_each_live(F&& f) {
  // Instances created during the pass wait for the next one.
  const size_t n = instances_.size();
  // An index is used because a handler that creates an instance may make the vector move its
  // storage, which would break iterators.
  for (size_t i = 0; i < n; ++i) {
    Instance* p = instances_[i].get();
    if (live(p)) run(p, f);
  }
}

void Scene::pointer_handlers() {
  InputState& in = input_;
  // Tested anew for each instance, so an object moved by an earlier handler is hit where it now
  // stands. Depth plays no part: every live instance under the pointer is told, not just the one
  // in front.
  const auto inside = [&](Instance* s) { return s->image >= 0 && s->box().contains(in.pointer_x, in.pointer_y); };
  if (in.pointer_pressed) {
    for_each_live([&](Instance* s) { if (inside(s)) s->on_pointer_pressed(); });
    // A separate pass, so all box handlers have run before the first global one.
    for_each_live([](Instance* s) { s->on_global_pressed(); });
  }
  if (in.pointer_held) {
    for_each_live([&](Instance* s) { if (inside(s)) s->on_pointer_held(); });
    for_each_live([](Instance* s) { s->on_global_held(); });
  }
  if (in.pointer_released) {
    for_each_live([&](Instance* s) { if (inside(s)) s->on_pointer_released(); });
    for_each_live([](Instance* s) { s->on_global_released(); });
  }
  // Runs each frame, not only when the pointer moves, so an object that slides under a resting
  // pointer also gets its enter call.
  for_each_live([&](Instance* s) {
    const bool now = inside(s);
    if (now == s->pointer_inside_) return;
    s->pointer_inside_ = now;
    if (now) s->on_pointer_enter();
    else s->on_pointer_leave();
  });
  if (in.wheel_up) for_each_live([](Instance* s) { s->on_wheel_up(); });
  if (in.wheel_down) for_each_live([](Instance* s) { s->on_wheel_down(); });
}

void Scene::draw_pass() {
  renderer_.begin_frame(clear_colour);
  for (SceneLayer* l : below_) l->draw(renderer_);
  std::vector<Instance*> order;
  order.reserve(instances_.size());
  for (const auto& i : instances_)
    if (live(i.get()) && i->visible) order.push_back(i.get());
  // The stable sort keeps creation order among equal depths: A at 5, B at 0 and C at 5 draw as A,
  // C, B. The order is settled before drawing, so a depth changed by a draw handler counts from
  // the next frame.
  std::stable_sort(order.begin(), order.end(),
                   [](const Instance* a, const Instance* b) { return a->depth > b->depth; });
  // Every object draws in the state it finds and leaves it so: what one sets (a dimmed opacity,
  // an alignment) never reaches the objects drawn after it, nor the next frame.
  const auto draw = [this](Instance* p, void (Instance::*handler)()) {
    const DrawingState found(renderer_);
    run(p, [handler](Instance* s) { (s->*handler)(); });
    found.restore(renderer_);
  };
  // `order` holds raw pointers: instances destroyed while drawing go once every pass is over.
  ++handler_depth_;
  for (Instance* p : order) draw(p, &Instance::on_draw);
  for (SceneLayer* l : above_) l->draw(renderer_);
  // Each pass covers all instances before the next begins, so even a distant object's on_draw_end
  // lands on top of every on_draw and the layers above.
  for (Instance* p : order) draw(p, &Instance::on_draw_end);
  for (Instance* p : order) draw(p, &Instance::on_draw_gui);
  --handler_depth_;
  flush_destroyed();
  for (SceneLayer* l : top_) l->draw(renderer_);
  renderer_.end_frame();
}

// Must run between passes, since removing slots shifts the indexes of those behind them.
void Scene::compact() {
  std::erase_if(instances_, [](const std::unique_ptr<Instance>& i) { return !i; });
}

void Scene::frame() {
  // Countdowns: each reaches 0 after the number of frames it was armed with, then fires once.
  for_each_live([](Instance* s) {
    for (int n = 0; n < 12; ++n) {
      // Zero and negative values are idle. A countdown set to 3 goes to 2, then 1, and fires on
      // the third pass.
      if (s->countdown[n] <= 0) continue;
      if (--s->countdown[n] == 0) {
        // Cleared before the handler runs so that the handler can arm the same countdown again;
        // clearing it afterwards would wipe out the new value.
        s->countdown[n] = -1;
        s->on_countdown(n);
        if (s->destroyed_) return;
      }
    }
  });
  if (input_.any_key_pressed()) for_each_live([](Instance* s) { s->on_key_pressed(); });
  pointer_handlers();
  while (!http_.empty()) {
    // The reply leaves the queue before any handler sees it, so the queue may grow meanwhile, and
    // what is added is still delivered in this loop.
    const AsyncEvent e = std::move(http_.front());
    http_.pop_front();
    for_each_live([&e](Instance* s) { s->on_http(e); });
  }
  while (!dialogs_.empty()) {
    const AsyncEvent e = std::move(dialogs_.front());
    dialogs_.pop_front();
    for_each_live([&e](Instance* s) { s->on_dialog(e); });
  }
  for_each_live([](Instance* s) { s->on_step(); });
  for (SceneLayer* l : below_) l->step();
  for (SceneLayer* l : above_) l->step();
  for (SceneLayer* l : top_) l->step();
  draw_pass();
  // Input is closed after drawing, so draw handlers and layers still see this frame's presses.
  input_.end_frame();
  ++frame_number_;
  compact();
  if (!pending_screen_.empty()) {
    // The name is copied and cleared before the switch, so a goto_screen() made while the new
    // screen starts is kept for the end of the next frame.
    const std::string next = pending_screen_;
    pending_screen_.clear();
    start(next);
  }
}

}  // namespace platform
