// Each page, opened headless and looked at as a person would: the controls stand apart, each
// draws inside its box and nothing strays off its page, every text is legible, a disabled control
// is visibly dimmer than its enabled twin, and the combo box shows its arrow.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <sstream>

#include "capture_fixture.h"
#include "gallery/page_layout.h"

namespace gallery::testing {
namespace {

constexpr int kFrames = 30;              // long enough for every fade-in to end
constexpr double kLegible = 4.5;         // the guidelines' contrast for text
constexpr double kVisibleGraphic = 3.0;  // and for the parts of a control
constexpr double kDimmer = 0.75;  // a disabled control stands out at most this much of its twin
constexpr int kSliver = 12;       // fewer ink pixels are the edge of a row cut by its list

struct PageState {
  const char* name;
  std::vector<std::string> steps;
  bool at_rest;  // no pop-up over the page: every exhibit keeps to its place and to the page
};

std::ostream& operator<<(std::ostream& o, const PageState& s) { return o << s.name; }

const PageState kStates[] = {
    {"buttons", {}, true},
    {"lists", {"@tab:gallery_lists", "wait 2"}, true},
    {"choices", {"@tab:gallery_choices", "wait 2"}, true},
    {"text", {"@tab:gallery_text", "wait 2"}, true},
    {"popups", {"@tab:gallery_popups", "wait 2"}, true},
    {"motion", {"@tab:gallery_motion", "wait 2"}, true},
    {"text_typing", {"@tab:gallery_text", "wait 2", "@editbox.enabled"}, false},
    {"popups_dialog", {"@tab:gallery_popups", "wait 2", "@dialog.open"}, false},
};

std::string where(const platform::Box& b) {
  std::ostringstream o;
  o << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
  return o.str();
}

std::vector<PageState> states(bool at_rest_only) {
  std::vector<PageState> out;
  for (const PageState& s : kStates)
    if (s.at_rest || !at_rest_only) out.push_back(s);
  return out;
}

class GalleryPicture : public PageTest, public ::testing::WithParamInterface<PageState> {
 protected:
  // Every test of a state looks at the same photographs.
  const Capture& photographed() {
    static std::map<std::string, Capture> taken;
    const PageState& s = GetParam();
    auto it = taken.find(s.name);
    if (it == taken.end()) it = taken.emplace(s.name, capture(s.steps, kFrames)).first;
    return it->second;
  }
};

// The states with no pop-up over the page, where every exhibit keeps to its place.
class RestingPage : public GalleryPicture {};

TEST_P(GalleryPicture, EveryCaptionTakesOneLine) {
  for (const Seen& s : photographed().seen) {
    if (s.caption) {
      EXPECT_EQ(s.lines, 1) << "a caption wraps at " << where(s.box);
    }
  }
}

TEST_P(RestingPage, ControlsStandApart) {
  const Capture& c = photographed();
  std::vector<const Seen*> placed;
  for (const Seen& s : c.seen)
    if (s.visible && !s.anchored && s.box.right > s.box.left) placed.push_back(&s);
  for (size_t i = 0; i < placed.size(); ++i)
    for (size_t j = i + 1; j < placed.size(); ++j)
      EXPECT_FALSE(placed[i]->box.overlaps(placed[j]->box))
          << placed[i]->kind << " \"" << placed[i]->name << "\" " << where(placed[i]->box)
          << " overlaps " << placed[j]->kind << " \"" << placed[j]->name << "\" "
          << where(placed[j]->box);
}

TEST_P(GalleryPicture, EveryControlDrawsInsideItsBox) {
  const Capture& c = photographed();
  for (const Seen& s : c.seen) {
    if (!s.visible) continue;
    const PixelRect r = pixels_of(s.box, c.shown);
    if (r.empty()) continue;
    EXPECT_GT(differing(c.shown, c.chrome, r), 20)
        << s.kind << " \"" << s.name << "\" draws nothing in its box " << where(s.box);
  }
}

TEST_P(RestingPage, NothingStraysOffThePage) {
  const Capture& c = photographed();
  const int top = static_cast<int>(kPageTop), bottom = static_cast<int>(kPageBottom);
  const PixelRect above{0, 0, c.shown.width, top}, below{0, bottom, c.shown.width, c.shown.height};
  EXPECT_EQ(differing(c.shown, c.chrome, above), 0) << "the page draws over the tabs";
  EXPECT_EQ(differing(c.shown, c.chrome, below), 0) << "the page draws over the status line";
}

// Ink is where the blanked run differs; words are clusters of ink (gaps of a pixel or two
// between letters belong to the word). Each word must reach the contrast of legible text
// against what lies behind it, unless a disabled or dimmed control is on top there.
TEST_P(GalleryPicture, EveryTextIsLegible) {
  const Capture& c = photographed();
  for (const Seen& s : c.seen) {
    if (!s.visible || !s.enabled || !s.hears_pointer || !s.carries_text) continue;
    const PixelRect r = pixels_of(s.box, c.shown);
    if (r.empty()) continue;
    EXPECT_GT(differing(c.shown, c.blank, r), 10)
        << s.kind << " \"" << s.name << "\" shows no visible text in " << where(s.box);
  }

  const int w = c.shown.width, h = c.shown.height;
  std::vector<char> ink(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (c.shown.at(x, y) == c.blank.at(x, y)) continue;
      const Seen* top = c.on_top(x, y);
      if (top && (!top->enabled || !top->hears_pointer)) continue;
      ink[static_cast<size_t>(y) * w + x] = 1;
    }
  for (int y0 = 0; y0 < h; ++y0)
    for (int x0 = 0; x0 < w; ++x0) {
      if (ink[static_cast<size_t>(y0) * w + x0] != 1) continue;
      double best = 1;
      int pixels = 0;
      platform::Box word{double(x0), double(y0), double(x0 + 1), double(y0 + 1)};
      std::deque<std::pair<int, int>> todo{{x0, y0}};
      ink[static_cast<size_t>(y0) * w + x0] = 2;
      while (!todo.empty()) {
        const auto [x, y] = todo.front();
        todo.pop_front();
        best = std::max(best, contrast(c.shown.at(x, y), c.blank.at(x, y)));
        ++pixels;
        word = {std::min(word.left, double(x)), std::min(word.top, double(y)),
                std::max(word.right, x + 1.0), std::max(word.bottom, y + 1.0)};
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (!c.shown.inside(nx, ny) || ink[static_cast<size_t>(ny) * w + nx] != 1) continue;
            ink[static_cast<size_t>(ny) * w + nx] = 2;
            todo.emplace_back(nx, ny);
          }
      }
      if (pixels < kSliver) continue;
      const Seen* owner = c.on_top(static_cast<int>((word.left + word.right) / 2),
                                   static_cast<int>((word.top + word.bottom) / 2));
      EXPECT_GE(best, kLegible) << "text at " << where(word) << " over "
                                << (owner ? owner->kind + " \"" + owner->name + "\""
                                          : std::string("the page"))
                                << " has a contrast of only " << best;
    }
}

TEST_P(RestingPage, EveryDisabledControlIsDimmerThanItsEnabledTwin) {
  const Capture& c = photographed();
  const Rgb page{kPageColour & 0xFF, (kPageColour >> 8) & 0xFF, (kPageColour >> 16) & 0xFF};
  const std::string suffix = ".disabled";
  for (const Seen& off : c.seen) {
    if (off.name.size() <= suffix.size() ||
        off.name.compare(off.name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string twin = off.name.substr(0, off.name.size() - suffix.size()) + ".enabled";
    const auto on =
        std::find_if(c.seen.begin(), c.seen.end(), [&](const Seen& s) { return s.name == twin; });
    ASSERT_NE(on, c.seen.end()) << off.name << " has no enabled twin";
    if (!on->visible || !on->hears_pointer || !off.visible) continue;
    EXPECT_FALSE(off.enabled) << off.name;
    const double lit = standing_out(c.shown, pixels_of(on->box, c.shown), page);
    const double dim = standing_out(c.shown, pixels_of(off.box, c.shown), page);
    EXPECT_LT(dim, kDimmer * lit) << off.name << " stands out " << dim << " against " << lit
                                  << " for " << twin;
  }
}

// A person finds what opens a combo box by the arrow at the right end of its box, whatever the
// box's colour (white art drawn untinted vanished on the default white face).
TEST_F(PageTest, EveryComboBoxShowsItsArrow) {
  const Capture c = capture({"@tab:gallery_choices", "wait 2"}, kFrames);
  int combos = 0;
  for (const Seen& s : c.seen) {
    if (s.kind != "ui_combobox" || !s.visible || !s.enabled) continue;
    ++combos;
    const PixelRect box = pixels_of(s.box, c.shown);
    // The right end of the box, inside its rounded corners.
    const PixelRect end{box.right - 40, box.top + 16, box.right - 16, box.bottom - 16};
    EXPECT_GE(highest_contrast(c.shown, end, most_common(c.shown, box)), kVisibleGraphic)
        << "no arrow shows on the combo box \"" << s.name << "\" at " << where(s.box);
  }
  EXPECT_GT(combos, 0);
}

std::string state_name(const ::testing::TestParamInfo<PageState>& p) { return p.param.name; }
INSTANTIATE_TEST_SUITE_P(Pages, GalleryPicture, ::testing::ValuesIn(states(false)), state_name);
INSTANTIATE_TEST_SUITE_P(Pages, RestingPage, ::testing::ValuesIn(states(true)), state_name);

}  // namespace
}  // namespace gallery::testing
