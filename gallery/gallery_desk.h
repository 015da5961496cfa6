#pragma once
// The owner of every control in the gallery: each one names this kind as its uiEventObject, so
// every notification lands here. The desk logs it, shows it on the status line and runs the
// page's action for that control, if the page gave one (turning pages, opening the dialog...).

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/scene/instance.h"

namespace gallery {

class gallery_desk : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "gallery_desk";

  using Action = std::function<void(platform::Instance& from)>;

  // What to do when the control named `control` notifies.
  void on(const std::string& control, Action action) { actions_[control] = std::move(action); }

  platform::InstanceId status = platform::noone;  // the label that shows the last notification

  void on_draw() override {}
  void on_user(int n, platform::InstanceId other) override;

 private:
  std::map<std::string, Action> actions_;
};

}  // namespace gallery
