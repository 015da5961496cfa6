#include "gallery/gallery_pages.h"

#include "gallery/gallery_chrome.h"
#include "gallery/gallery_desk.h"
#include "platform/scene/scene.h"

namespace gallery {

const std::vector<Page>& pages() {
  static const std::vector<Page> all = {
      {"gallery_buttons", "BUTTONS", buttons_page}, {"gallery_lists", "LISTS", lists_page},
      {"gallery_choices", "CHOICES", choices_page}, {"gallery_text", "TEXT", text_page},
      {"gallery_popups", "POP-UPS", popups_page},   {"gallery_motion", "MOTION", motion_page},
  };
  return all;
}

int page_of(const std::string& screen) {
  for (size_t i = 0; i < pages().size(); ++i)
    if (pages()[i].screen == screen) return static_cast<int>(i);
  return -1;
}

void add_pages(platform::Scene& scene) {
  for (size_t i = 0; i < pages().size(); ++i) {
    const int index = static_cast<int>(i);
    scene.add_screen({pages()[i].screen,
                      [index](platform::Scene& s) {
                        gallery_desk& desk = place_chrome(s, index);
                        pages()[index].place(s, desk);
                      },
                      nullptr});
  }
}

}  // namespace gallery
