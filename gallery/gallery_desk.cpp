#include "gallery/gallery_desk.h"

#include "gallery/notice.h"
#include "platform/scene/scene.h"
#include "ui/text/ui_label.h"

namespace gallery {

void gallery_desk::on_user(int n, platform::InstanceId other) {
  if (n != 0) return;
  platform::Instance* from = scene().find(other);
  if (!from) return;
  const Notice notice = describe(*from);
  notices().push_back(notice);
  if (auto* line = scene().find_as<ui::ui_label>(status)) line->uiTextValue = summary(notice);
  auto it = actions_.find(notice.control);
  if (it != actions_.end()) it->second(*from);
}

}  // namespace gallery
