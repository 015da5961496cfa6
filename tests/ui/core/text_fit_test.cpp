#include "ui/core/text_fit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/assets/asset_store.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/ui_button.h"
#include "ui/lists/ui_checkbox.h"
#include "ui/lists/ui_checkgroup.h"
#include "ui/lists/ui_combobox.h"
#include "ui/lists/ui_listbox_ext.h"
#include "ui/lists/ui_listbox_horz.h"
#include "ui/text/ui_textbox.h"
#include "tests/ui/shared_assets.h"

namespace ui {
namespace {

// Every character 10 px wide, lines 20 px high; counts the measurements.
class CountingMetrics : public platform::FixedWidthMetrics {
 public:
  CountingMetrics() : FixedWidthMetrics(10, 20) {}
  double line_width(int font, std::string_view line) override {
    ++measured;
    return FixedWidthMetrics::line_width(font, line);
  }
  int measured = 0;
};

// The controls take their size from their images.
class TextFitTest : public ::testing::Test {
 protected:
  CountingMetrics metrics;
  platform::RecordingRenderer r{shared_assets(), metrics};
};

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_F(TextFitTest, CaptionsLoseWholeCharactersFromTheEndUntilTheyAndAnXFit) {
  struct Case {
    std::string text;
    double width;
    size_t floor;
    std::string kept;
  } cases[] = {
      {"abcdef", 50, 1, "abcd"},
      {"abcdef", 70, 1, "abcdef"},
      {"\u00e9\u00e9\u00e9\u00e9\u00e9", 30, 1, "\u00e9\u00e9"},
      {"\u661f\u306e\u65c5\u4eba", 25, 1, "\u661f"},
      {"ab\xff\xfe"
       "cd",
       40, 1, "ab\xff"},  // a broken byte is one character
      {"ab", 5, 1, "a"},  // never below the floor
      {"a", 5, 0, ""},
      {"abcdef", 5, 3, "abc"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fitted_caption(r, c.text, c.width, 1, c.floor), c.kept)
        << c.text << " in " << c.width;
}

TEST_F(TextFitTest, ALongTextCostsAFewMeasurementsNotOnePerCharacter) {
  const std::string text = repeat("\u00e9", 10000) + " " + repeat("x", 10000);
  const std::function<void()> fits[] = {
      [&] { EXPECT_EQ(fitted_caption(r, text, 200, 1, 1), repeat("\u00e9", 19)); },
      [&] {
        EXPECT_EQ(clamp_lines(r, text, 200, 2),
                  repeat("\u00e9", 20) + "#" + repeat("\u00e9", 19) + "\u2026");
      },
      [&] { EXPECT_LT(fit_whole(r, text, 500, 100, 19, 3).scale, 1); },
  };
  for (const auto& fit : fits) {
    metrics.measured = 0;
    fit();
    EXPECT_LT(metrics.measured, 200);
  }
}

// Every control that cuts its caption to its box: cutting one character at a time measured a
// 1 MB caption a million times in every frame.
TEST_F(TextFitTest, EveryControlFitsALongCaptionWithAFewMeasurements) {
  const std::string caption = repeat("x", 2000);
  const std::function<ui_defaults*(platform::Scene&)> controls[] = {
      [&](platform::Scene& s) {
        auto* c = s.create<ui_button>(0, 0);
        c->uiTextValue = caption;
        return c;
      },
      [&](platform::Scene& s) {
        auto* c = s.create<ui_listbox_ext>(0, 0);
        c->items = {caption};
        return c;
      },
      [&](platform::Scene& s) {
        auto* c = s.create<ui_listbox_horz>(0, 0);
        c->items = {caption};
        return c;
      },
      [&](platform::Scene& s) {
        auto* c = s.create<ui_combobox>(0, 0);
        c->uiTextValue = caption;
        return c;
      },
      [&](platform::Scene& s) {
        auto* c = s.create<ui_checkbox>(0, 0);
        c->uiTextValue = caption;
        return c;
      },
      [&](platform::Scene& s) {
        auto* c = s.create<ui_checkgroup>(0, 0);
        c->items = {caption};
        return c;
      },
      [&](platform::Scene& s) {
        auto* c = s.create<ui_textbox>(0, 0);
        c->uiTextValue = caption;
        return c;
      },
  };
  for (const auto& make : controls) {
    platform::Scene scene(r);
    ui_defaults* c = make(scene);
    c->uiSetWidth = 200;
    c->uiSetHeight = 60;
    scene.frame();  // takes its size
    metrics.measured = 0;
    r.forget();
    scene.frame();
    const std::string kind(platform::KindRegistry::global().name(c->kind));
    EXPECT_LT(metrics.measured, 100) << kind;
    bool cut_drawn = false;
    for (const platform::TextDraw& t : r.texts()) {
      cut_drawn |= t.text.size() > 5 && t.text.size() < 20 &&
                   t.text.find_first_not_of('x') == std::string::npos;
    }
    EXPECT_TRUE(cut_drawn) << kind << " draws its caption cut to its box";
  }
}

TEST_F(TextFitTest, AWholeTextShrinksToALegibleSizeThenTakesMoreLines) {
  struct Case {
    std::string text;
    double width, height, legible;
    size_t max_lines;
    std::string markup;
    double scale;
  } cases[] = {
      {"AB-12", 100, 40, 19, 2, "AB-12", 1},
      {"ABCDEFGHIJKL", 100, 40, 15, 2, "ABCDEFGHIJKL", 100.0 / 120},       // shrunk, still legible
      {"ABCDEFGHIJKL", 100, 40, 19, 2, "ABCDEF#GHIJKL", 1},                // too small on one line
      {"AAAA-BBBB-CCCC-DDDD", 100, 40, 19, 2, "AAAA-BBBB-#CCCC-DDDD", 1},  // after its dash
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 100, 60, 19, 3, "ABCDEFGHIJ#KLMNOPQRST#UVWXYZ0123", 1},
      {"ABCDEFGHIJKLMNOPQRST", 50, 40, 19, 2, "ABCDEFGHIJ#KLMNOPQRST", 0.5},  // whole even so
      {"Guild #1", 100, 40, 19, 2, "Guild \\#1", 1},  // its own "#" is no line break
  };
  for (const Case& c : cases) {
    const WholeText fit = fit_whole(r, c.text, c.width, c.height, c.legible, c.max_lines);
    EXPECT_EQ(fit.markup, c.markup) << c.text;
    EXPECT_NEAR(fit.scale, c.scale, 1e-9) << c.text;
    EXPECT_LE(r.text_width(fit.markup) * fit.scale, c.width) << c.text;
    EXPECT_LE(r.text_height(fit.markup) * fit.scale, c.height) << c.text;
  }
}

TEST_F(TextFitTest, ClampedTextKeepsItsFirstLinesAndEndsWithAnEllipsis) {
  struct Case {
    std::string text;
    double width;
    size_t max_lines;
    std::string markup;
  } cases[] = {
      {"short", 100, 2, "short"},
      {"one two", 30, 2, "one#two"},
      {"aaa bbb ccc ddd eee", 75, 2, "aaa bbb#ccc dd\u2026"},
      {"abcdefghijklmnop", 50, 2, "abcde#fghi\u2026"},  // a word too long is broken
      {"Guild #1 Heroes", 200, 2, "Guild \\#1 Heroes"},
      {"\xff\xff\xff\xff\xff\xff", 30, 1, "\xff\xff\u2026"},
  };
  for (const Case& c : cases) {
    const std::string markup = clamp_lines(r, c.text, c.width, c.max_lines);
    EXPECT_EQ(markup, c.markup) << c.text;
    EXPECT_LE(r.text_width(markup), c.width) << c.text;
  }
}

}  // namespace
}  // namespace ui
