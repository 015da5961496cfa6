#pragma once
// The scene loop: the current screen's instances and the order in which their handlers run.
//
// One frame: countdowns, then key and pointer handlers, then HTTP and dialog replies, then every
// instance's step, then the draw pass in depth order (larger depth first), the draw-end pass
// and the draw-GUI pass; each object's drawing leaves the renderer's drawing state (opacity,
// colour, font, alignment, blending) as it found it. A screen change asked for during a frame
// happens at its end (the last request wins). An instance destroyed inside a handler goes once the
// outermost handler returns.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/input/input_state.h"
#include "platform/scene/instance.h"

namespace platform {

class AssetStore;
class Audio;
class Clock;
class Particles;
class Renderer;

struct Screen {
  std::string name;
  std::function<void(Scene&)> place;  // creates the screen's instances and sets their fields
  std::function<void(Scene&)> start;  // the screen's own start-up, after placement
};

// Something the runtime animates and draws besides the instances: particle systems below and
// above them, and modal overlays on top of everything (after the draw-GUI pass).
enum class LayerPlace { below, above, top };

class SceneLayer {
 public:
  virtual ~SceneLayer() = default;
  virtual void step() = 0;
  virtual void draw(Renderer& renderer) = 0;
  virtual void clear() = 0;  // the screen ended
  // The scene is being destroyed with the layer still on it: the layer must not reach it again.
  virtual void scene_gone() {}
};

class Scene {
 public:
  static constexpr int default_width = 768;
  static constexpr int default_height = 1280;

  Scene(Renderer& renderer, int width = default_width, int height = default_height,
        int frame_rate = 30);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // --- facilities the instances reach through the scene ---
  Renderer& renderer() { return renderer_; }
  const AssetStore& assets() const;
  InputState& input() { return input_; }
  void set_clock(const Clock* clock) { clock_ = clock; }
  const Clock* clock() const { return clock_; }
  void set_audio(Audio* audio) { audio_ = audio; }
  Audio* audio() const { return audio_; }
  void set_particles(Particles* particles) { particles_ = particles; }
  Particles* particles() const { return particles_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int frame_rate() const { return frame_rate_; }
  long long frame_number() const { return frame_number_; }
  // Microseconds from the clock; without one, virtual time: one frame's worth per frame.
  int64_t micros() const;
  int clear_colour = 0;

  // --- screens ---
  void add_screen(Screen screen);
  bool has_screen(const std::string& name) const;
  void start(const std::string& name);  // at once: for the first screen
  void goto_screen(const std::string& name);
  void restart_screen();
  const std::string& screen_name() const { return current_; }

  // --- instances ---
  // Creates an instance and runs its creation handler. Returns null when it destroyed itself
  // there.
  template <class T>
  T* create(double x, double y, double depth = 0) {
    return static_cast<T*>(adopt(std::unique_ptr<Instance>(new T()), kind_of<T>(), x, y, depth));
  }
  Instance* create(KindId kind, double x, double y, double depth = 0);
  void destroy(InstanceId id);
  void destroy(Instance* instance);
  void deactivate(InstanceId id);
  void reactivate(InstanceId id);

  Instance* find(InstanceId id) const;  // null for none, destroyed or deactivated
  template <class T>
  T* find_as(InstanceId id) const {
    Instance* i = find(id);
    return i && i->is_a(kind_of<T>()) ? static_cast<T*>(i) : nullptr;
  }
  bool exists(InstanceId id) const { return find(id) != nullptr; }
  std::vector<Instance*> instances_of(KindId kind) const;  // derived kinds too, instance order
  template <class T>
  std::vector<T*> all() const {
    std::vector<T*> out;
    for (Instance* i : instances_of(kind_of<T>())) out.push_back(static_cast<T*>(i));
    return out;
  }
  size_t count(KindId kind) const { return instances_of(kind).size(); }
  std::vector<Instance*> all_instances() const { return instances_of(kind_of<Instance>()); }
  std::vector<Instance*> at_point(double x, double y) const;
  std::vector<Instance*> overlapping(const Box& box) const;

  // Runs user event n of `target` with `other` as the other party.
  void user_event(Instance* target, int n, InstanceId other);

  // --- asynchronous replies, delivered to every instance in the next frame ---
  void post_http(AsyncEvent e) { http_.push_back(std::move(e)); }
  void post_dialog(AsyncEvent e) { dialogs_.push_back(std::move(e)); }

  // --- layers drawn besides the instances ---
  void add_layer(SceneLayer* layer, LayerPlace place);
  void remove_layer(SceneLayer* layer);

  // --- the loop ---
  void frame();

  // Runs f as a handler of `instance`: destructions it asks for happen when it returns.
  template <class F>
  void run(Instance* instance, F&& f) {
    if (!live(instance)) return;
    ++handler_depth_;
    f(instance);
    --handler_depth_;
    if (handler_depth_ == 0) flush_destroyed();
  }

 private:
  Instance* adopt(std::unique_ptr<Instance> instance, KindId kind, double x, double y, double depth);
  bool live(const Instance* i) const { return i && !i->destroyed_ && i->active_; }
  template <class F>
  void for_each_live(F&& f);
  void flush_destroyed();
  void end_screen();
  void begin_screen(const std::string& name);
  void pointer_handlers();
  void draw_pass();
  void compact();

  Renderer& renderer_;
  InputState input_;
  const Clock* clock_ = nullptr;
  Audio* audio_ = nullptr;
  Particles* particles_ = nullptr;
  int width_, height_, frame_rate_;
  long long frame_number_ = 0;

  std::vector<Screen> screens_;
  std::string current_;
  std::string pending_screen_;

  std::vector<std::unique_ptr<Instance>> instances_;  // creation order; null where destroyed
  std::unordered_map<InstanceId, Instance*> by_id_;
  std::vector<Instance*> to_destroy_;
  InstanceId next_id_ = 100001;
  int handler_depth_ = 0;
  std::deque<AsyncEvent> http_, dialogs_;
  std::vector<SceneLayer*> below_, above_, top_;
};

}  // namespace platform
