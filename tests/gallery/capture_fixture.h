#pragma once
// One state of a page photographed three ways, so that a test can tell what each part of the
// picture comes from. Two runs take the same steps; the gallery runs in virtual time and
// repeats exactly, so their frames match pixel for pixel up to the one photographed.
//   shown:  the frame as the gallery draws it (first run);
//   blank:  the same frame from the second run, whose texts were all blanked just before it,
//           so the pixels in which the two differ are the texts' ink, and `blank` holds what
//           lies behind each;
//   chrome: the second run's next frame, with every exhibit switched off: what the page's
//           controls drew is where `shown` differs from it.

#include <string>
#include <vector>

#include "gallery_fixture.h"

namespace gallery::testing {

// What the test knows of one exhibit at the frame photographed.
struct Seen {
  std::string name, kind;
  platform::Box box;
  bool visible = false, enabled = false, hears_pointer = false;
  bool anchored = false;      // a part of another control (a panel's child, a bubble's label)
  bool carries_text = false;  // it has a text of its own to show
  bool caption = false;
  int lines = 0;  // the lines a label laid its text out in
  double depth = 0;
  int order = 0;  // creation order; at equal depth the later one is drawn on top
  platform::Box covering_box() const;  // the box, with nothing if it is not visible
};

struct Capture {
  Picture shown, blank, chrome;
  std::vector<Seen> seen;
  // The exhibit drawn on top at a pixel, or null where only the page lies.
  const Seen* on_top(int x, int y) const;
};

class PageTest : public GalleryTest {
 protected:
  // Takes `steps` (as run() does), then `frames` more frames, and photographs that state.
  Capture capture(const std::vector<std::string>& steps, int frames);
};

// Blanks every text a control shows (with a space, so that nothing is laid out anew): captions,
// labels, list rows, combo and check texts, masks, animated letters.
void blank_texts(platform::Scene& scene);

}  // namespace gallery::testing
