#pragma once
// What every page shows around its exhibits: the desk that hears every control, the tabs that
// turn the pages, the swipe detector that turns them too, and the status line.

namespace platform {
class Scene;
}

namespace gallery {

class gallery_desk;

// Places the chrome of page `page` and returns its desk, which the page's exhibits report to.
gallery_desk& place_chrome(platform::Scene& scene, int page);

}  // namespace gallery
