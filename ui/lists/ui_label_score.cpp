/*
 * Moves the shown score lscurval towards the target lsvalue by a fixed amount per step and writes
 * it into the label's text. A new target arrives through uiSetScore, and ischanging holds while
 * the count runs. That state lets linked animators run and particle effects appear, and both stop
 * when the target is reached.
 */
#include "ui/lists/ui_label_score.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/particles/particles.h"
#include "platform/scene/scene.h"
#include "ui/core/ui_ani_control.h"

namespace ui {

namespace {
constexpr int medium = 1;
}  // namespace

void ui_label_score::on_create() {
  ui_label::on_create();
  uiAlign = 1;
  // Seeded by the id so that headless runs throw the same effects every time.
  random_.seed(static_cast<uint64_t>(id));
}

std::string ui_label_score::score_text() const {
  const int decimals = std::clamp(uiScoreDec, 0, 20);
  const int places = std::clamp(uiScoreLength, 0, 64);
  // The decimals and their point are added to the places: length 5 with 2 decimals gives a width
  // of 8, so 12.5 becomes "12.50" with three spaces before it.
  const int width = places + (decimals > 0 ? decimals + 1 : 0);
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, lscurval);
  return buffer;
}

void ui_label_score::on_step() {
  ui_label::on_step();

  // -1 means no request, so it cannot be set as a score.
  if (uiSetScore != -1) {
    lsvalue = uiSetScore;
    lsdelta = lsvalue - lscurval;
    lsinc = lsdelta < 0 ? -uiScoreInc : uiScoreInc;
    uiSetScore = -1;
    // A count redirected onto the value shown is over; otherwise it would throw effects forever.
    if (lsdelta == 0) ischanging = 0;
  }

  if (lsdelta != 0) {
    lscurval += lsinc;
    lsdelta = lsvalue - lscurval;
    ischanging = 1;
    // A remainder smaller than one increment is taken at once, so the count never overshoots: from
    // 0 to 10 by 4 it shows 4, then 10.
    if (std::fabs(lsvalue - lscurval) < std::fabs(lsinc)) {
      lscurval = lsvalue;
      lsdelta = 0;
      ischanging = 0;
    }
  }

  // lsanimated holds what the animators were last told, so they are written to only when the count
  // starts or ends.
  if (inAnimation == 1) {
    if (lscurval == lsvalue && lsanimated == 1) {
      pause_animators(1);
      lsanimated = 0;
    } else if (lscurval != lsvalue && lsanimated == 0) {
      pause_animators(0);
      lsanimated = 1;
    }
  }

  uiTextValue = score_text();

  ++lseffectcount;
  // The counter also runs while idle, so a new count can throw effects at once; after that they
  // come every uiEffectDelay + 1 steps.
  if (ischanging == 1 && lseffectcount > uiEffectDelay) {
    throw_effects();
    lseffectcount = 0;
  }
}

void ui_label_score::pause_animators(int pause) {
  for (ui_ani_control* a : scene().all<ui_ani_control>())
    if (a->EaseControl == id) a->EasePause = pause;
}

void ui_label_score::throw_effects() {
  platform::Particles* particles = scene().particles();
  const auto at = [&](int kind, bool above) {
    if (kind == -1) return;
    const double ex = x + static_cast<double>(random_.integer_up_to(static_cast<int64_t>(width())));
    const double ey =
        y + static_cast<double>(random_.integer_up_to(static_cast<int64_t>(height())));
    if (particles) particles->effect_create(kind, ex, ey, medium, uiEffectColor, above);
  };
  at(uiEffectAbove, true);
  at(uiEffectBelow, false);
}

}  // namespace ui
