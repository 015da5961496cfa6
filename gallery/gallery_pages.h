#pragma once
// The gallery's pages, one screen each, in the order of their tabs.

#include <string>
#include <vector>

namespace platform {
class Scene;
}

namespace gallery {

class gallery_desk;

struct Page {
  std::string screen;  // the screen's name
  std::string tab;     // the tab's caption
  void (*place)(platform::Scene& scene, gallery_desk& desk);
};

const std::vector<Page>& pages();
// -1 when the screen is not a page.
int page_of(const std::string& screen);
// Adds every page to the scene as a screen: the chrome first, then the page's exhibits.
void add_pages(platform::Scene& scene);

// Each page's exhibits, in its own file.
void buttons_page(platform::Scene& scene, gallery_desk& desk);
void lists_page(platform::Scene& scene, gallery_desk& desk);
void choices_page(platform::Scene& scene, gallery_desk& desk);
void text_page(platform::Scene& scene, gallery_desk& desk);
void popups_page(platform::Scene& scene, gallery_desk& desk);
void motion_page(platform::Scene& scene, gallery_desk& desk);

}  // namespace gallery
