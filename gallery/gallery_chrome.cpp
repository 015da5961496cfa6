#include "gallery/gallery_chrome.h"

#include "gallery/exhibit.h"
#include "gallery/gallery_desk.h"
#include "gallery/gallery_pages.h"
#include "gallery/notice.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_swipe.h"
#include "ui/text/ui_label.h"

namespace gallery {
namespace {

void tabs(platform::Scene& s, gallery_desk& desk, int page) {
  const int n = static_cast<int>(pages().size());
  const double side = 6, gap = 4, w = (kScreenWidth - 2 * side - (n - 1) * gap) / n;
  for (int i = 0; i < n; ++i) {
    const Page& p = pages()[i];
    auto* tab = s.create<ui::ui_button>(side + i * (w + gap), kTabTop);
    dress(*tab, w, kTabHeight, "tab:" + p.screen);
    tab->uiTextValue = p.tab;
    tab->uiFont = kFontNarrow;
    tab->uiBackColor = kPanelColour;
    tab->uiBackColor2 = kPanelEdge;
    tab->uiDownColor = kFocusColour;
    tab->uiShadowColor = kBlack;
    tab->uiRadiusX = tab->uiRadiusY = 12;
    tab->uiButtonGroup = 1;
    tab->uiButtonState = i == page ? 1 : 0;
    desk.on(tab->uiControlName, [&s, screen = p.screen](platform::Instance&) {
      if (s.screen_name() != screen) s.goto_screen(screen);
    });
  }
}

void status_line(platform::Scene& s, gallery_desk& desk) {
  auto* line = s.create<ui::ui_label>(0, kStatusTop);
  line->uiSetWidth = kScreenWidth;
  line->uiSetHeight = kScreenHeight - kStatusTop;
  line->apply_requested_size();
  line->uiControlName = "status";
  line->uiFont = kFontNarrow;
  line->uiTextColor = kWhite;
  line->uiDrawBackColor = 1;
  line->uiBackColor = kPanelColour;
  line->uiRadiusX = line->uiRadiusY = 0;
  line->uiTextValue = notices().empty() ? "Tap, drag or type: each notification shows here."
                                        : summary(notices().back());
  desk.status = line->id;
}

// A quick sideways swipe over empty space (not over a list or a slider) turns the page.
void swipe_detector(platform::Scene& s, gallery_desk& desk, int page) {
  auto* swipe = s.create<ui::ui_swipe>(0, 0);
  swipe->uiEventObject = platform::kind_of<gallery_desk>();
  swipe->uiControlName = "swipe";
  desk.on("swipe", [&s, page](platform::Instance& from) {
    auto& d = static_cast<ui::ui_swipe&>(from);
    for (platform::Instance* i : s.at_point(d.mouse_origx, d.mouse_origy))
      if (dynamic_cast<ui::ui_defaults*>(i)) return;
    const int n = static_cast<int>(pages().size());
    const int to = d.SwipedLeft ? page + 1 : d.SwipedRight ? page - 1 : page;
    if (to != page && to >= 0 && to < n) s.goto_screen(pages()[to].screen);
  });
}

}  // namespace

gallery_desk& place_chrome(platform::Scene& s, int page) {
  // The desk comes first, so that it hears every control placed after it.
  gallery_desk* desk = s.create<gallery_desk>(0, 0);
  tabs(s, *desk, page);
  status_line(s, *desk);
  swipe_detector(s, *desk, page);
  return *desk;
}

}  // namespace gallery
