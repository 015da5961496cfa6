#include "gallery/exhibit.h"

#include "gallery/gallery_desk.h"
#include "platform/assets/asset_store.h"
#include "ui/text/ui_label.h"

namespace gallery {

ui::ui_label* caption(platform::Scene& s, double x, double y, double w, const std::string& text) {
  ui::ui_label* l = s.create<ui::ui_label>(x, y);
  if (!l) return nullptr;
  l->uiSetWidth = w;
  l->uiSetHeight = kCaptionHeight - 2;
  l->apply_requested_size();
  l->uiTextValue = text;
  l->uiFont = kFontSmall;
  l->uiTextColor = kCaptionColour;
  l->uiControlName = "caption";
  return l;
}

void dress(ui::ui_defaults& c, double w, double h, const std::string& name) {
  c.uiSetWidth = w;
  c.uiSetHeight = h;
  c.apply_requested_size();
  c.uiControlName = name;
  c.uiEventObject = platform::kind_of<gallery_desk>();
  c.uiEventNum = 0;
  c.uiClickSound = c.scene().assets().sound_number("snd_click");
}

}  // namespace gallery
