#pragma once
// Keeps everything but a modal dialog from drawing over it: while a dialog holds the screen the
// bubbles wait hidden, the score labels throw no sparks and the sparks in flight are dropped.
// Created last on a page, so that its step follows every control's.

#include <map>
#include <string_view>
#include <vector>

#include "platform/scene/instance.h"

namespace gallery {

class modal_hush : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "gallery_modal_hush";

  void on_step() override;
  void on_draw() override {}

 private:
  bool hushed_ = false;
  std::vector<platform::InstanceId> hidden_;
  std::map<platform::InstanceId, int> effects_;  // each score label's own sparks
};

}  // namespace gallery
