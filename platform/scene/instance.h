#pragma once
// One object on a screen. Owners read and write its public fields directly; the scene calls
// its handlers in the order of the frame. An instance is referred to by its id, so a stale
// reference finds nothing instead of pointing at freed memory.

#include <array>
#include <string>
#include <string_view>

#include "platform/scene/object_kind.h"

namespace platform {

class Scene;

using InstanceId = int;
constexpr InstanceId noone = -4;

// The reply of an HTTP request or a platform dialog, delivered to every instance.
struct AsyncEvent {
  int id = 0;           // the request or dialog handle
  int status = 0;       // HTTP: the status (-1 failure); dialogs: 1 confirmed, 0 cancelled
  std::string result;   // HTTP: the body; dialogs: the text entered
  double value = 0;     // dialogs: the number entered, or 1/0 for yes/no
};

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool contains(double x, double y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool overlaps(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

class Instance {
 public:
  using Base = void;
  static constexpr std::string_view kind_name = "instance";

  virtual ~Instance() = default;

  InstanceId id = noone;
  KindId kind = no_kind;
  double x = 0, y = 0;
  double start_x = 0, start_y = 0;
  double depth = 0;  // larger draws first; smaller is in front
  int image = -1;    // base image, -1 none
  double frame = 0;
  double scale_x = 1, scale_y = 1;
  double angle = 0;
  int tint = 16777215;
  double alpha = 1;
  bool visible = true;
  std::array<int, 12> countdown{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

  Scene& scene() const { return *scene_; }
  bool is_a(KindId k) const;
  // The hit box: the base image's size times the scale, placed by its origin. A kind that
  // draws itself elsewhere than that box moves its hit box with it.
  virtual Box box() const;
  // Draws the base image with the instance's frame, scale, angle, tint and opacity.
  void draw_self();

  // --- handlers ---
  virtual void on_create() {}
  virtual void on_destroy() {}
  virtual void on_step() {}
  virtual void on_draw() { draw_self(); }
  virtual void on_draw_end() {}
  virtual void on_draw_gui() {}
  virtual void on_countdown(int n) { (void)n; }
  virtual void on_user(int n, InstanceId other) { (void)n, (void)other; }
  virtual void on_pointer_pressed() {}   // primary button went down within the box
  virtual void on_pointer_held() {}      // held within the box
  virtual void on_pointer_released() {}  // went up within the box
  virtual void on_global_pressed() {}    // anywhere on the screen
  virtual void on_global_held() {}
  virtual void on_global_released() {}
  virtual void on_pointer_enter() {}
  virtual void on_pointer_leave() {}
  virtual void on_wheel_up() {}
  virtual void on_wheel_down() {}
  virtual void on_key_pressed() {}  // any key or character this frame
  virtual void on_http(const AsyncEvent& e) { (void)e; }
  virtual void on_dialog(const AsyncEvent& e) { (void)e; }
  virtual void on_screen_end() {}

 private:
  friend class Scene;
  Scene* scene_ = nullptr;
  bool destroyed_ = false;
  bool active_ = true;
  bool pointer_inside_ = false;
};

template <class T>
KindId kind_of() {
  static const KindId id = [] {
    KindId parent = no_kind;
    if constexpr (!std::is_same_v<typename T::Base, void>) parent = kind_of<typename T::Base>();
    KindRegistry::Factory factory;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      factory = [] { return std::unique_ptr<Instance>(new T()); };
    return KindRegistry::global().add(std::string(T::kind_name), parent, factory);
  }();
  return id;
}

}  // namespace platform
