#include "platform/dialogs/overlay_dialogs.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/device/clipboard.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

constexpr int kProbeImage = 50;

class DialogListener : public Instance {
 public:
  using Base = Instance;
  static constexpr std::string_view kind_name = "test_overlay_listener";
  std::vector<AsyncEvent> got;
  void on_dialog(const AsyncEvent& e) override { got.push_back(e); }
};

// Stands where the pointer is and notes every bit of input that reaches it.
class InputProbe : public Instance {
 public:
  using Base = Instance;
  static constexpr std::string_view kind_name = "test_overlay_probe";
  std::vector<std::string> seen;
  void on_create() override { image = kProbeImage; }
  void on_pointer_pressed() override { seen.push_back("press"); }
  void on_pointer_held() override { seen.push_back("held"); }
  void on_pointer_released() override { seen.push_back("release"); }
  void on_global_pressed() override { seen.push_back("global press"); }
  void on_global_released() override { seen.push_back("global release"); }
  void on_pointer_enter() override { seen.push_back("enter"); }
  void on_pointer_leave() override { seen.push_back("leave"); }
  void on_wheel_up() override { seen.push_back("wheel"); }
  void on_key_pressed() override { seen.push_back("key"); }
  void on_step() override {
    for (const int k : scene().input().keys_released)
      seen.push_back("key release " + std::to_string(k));
  }
};

// Draws a marker so a test can tell what is drawn in front of the instances.
class Backdrop : public Instance {
 public:
  using Base = Instance;
  static constexpr std::string_view kind_name = "test_overlay_backdrop";
  void on_draw() override { scene().renderer().draw_rectangle(0, 0, 5, 5, false); }
};

class OverlayDialogsTest : public ::testing::Test {
 public:
  OverlayDialogsTest() {
    ImageAsset probe;
    probe.name = "sp_probe";
    probe.number = kProbeImage;
    probe.width = probe.height = 100;
    probe.frames.push_back(SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32));
    assets.add_image(std::move(probe));
  }

  InputState& in() { return scene.input(); }
  void frame() {
    renderer.forget();
    overlay.handle_input(in());
    scene.frame();
  }
  void tap_key(int key) {
    in().press_key(key);
    frame();
    in().release_key(key);
    frame();
  }
  void type(const std::string& text) {
    in().type_text(text);
    frame();
  }
  // Presses that all come within one frame, as when the player types faster than it lasts.
  void keys_in_one_frame(std::initializer_list<int> keys) {
    for (const int k : keys) {
      in().press_key(k);
      in().release_key(k);
    }
    frame();
  }
  // A key with Ctrl or Shift held.
  void chord(bool ctrl, bool shift, int key) {
    in().ctrl = ctrl;
    in().shift = shift;
    tap_key(key);
    in().ctrl = in().shift = false;
  }
  void click(double x, double y) {
    in().press_pointer(x, y);
    frame();
    in().release_pointer(x, y);
    frame();
  }
  // Where the last frame drew a caption, centred.
  std::optional<std::pair<double, double>> caption(const std::string& text) {
    for (const TextDraw& t : renderer.texts())
      if (t.text == text) return std::make_pair(t.x, t.y);
    return std::nullopt;
  }
  void click_caption(const std::string& text) {
    frame();
    const auto at = caption(text);
    ASSERT_TRUE(at) << "no \"" << text << "\" drawn";
    click(at->first, at->second);
  }

  AssetStore assets;
  FixedWidthMetrics metrics;
  RecordingRenderer renderer{assets, metrics};
  Scene scene{renderer};
  OverlayDialogs overlay{scene};
  MemoryClipboard clipboard;
  bool uses_test_clipboard = (overlay.use_clipboard(clipboard), true);
  DialogListener* listener = scene.create<DialogListener>(0, 0);
};

struct Answer {
  int status;
  std::string result;
  double value;
};

struct KeyboardCase {
  std::string name;
  std::function<int(Dialogs&)> open;
  std::function<void(OverlayDialogsTest&)> play;
  std::optional<Answer> expected;  // none: closed without a reply
};

TEST_F(OverlayDialogsTest, TypingEditsTheFieldEnterConfirmsEscapeDeclines) {
  const std::vector<KeyboardCase> cases = {
      {"text edited and confirmed", [](Dialogs& d) { return d.get_string("Name?", "ab"); },
       [](OverlayDialogsTest& t) {
         t.type("cé");
         t.tap_key(key_backspace);  // takes the whole é
         t.type("x");
         t.tap_key(key_enter);
       },
       Answer{1, "abcx", 0}},
      {"text default kept", [](Dialogs& d) { return d.get_string("Name?", "me@example.com"); },
       [](OverlayDialogsTest& t) { t.tap_key(key_enter); }, Answer{1, "me@example.com", 0}},
      {"text cancelled", [](Dialogs& d) { return d.get_string("Name?", "ab"); },
       [](OverlayDialogsTest& t) {
         t.type("zz");
         t.tap_key(key_escape);
       },
       Answer{0, "", 0}},
      {"number takes digits only", [](Dialogs& d) { return d.get_number("Count?", 12); },
       [](OverlayDialogsTest& t) {
         t.type("a5b");
         t.tap_key(key_enter);
       },
       Answer{1, "125", 125}},
      {"number not confirmed while empty", [](Dialogs& d) { return d.get_number("Count?", 7); },
       [](OverlayDialogsTest& t) {
         t.tap_key(key_backspace);
         t.tap_key(key_enter);  // nothing to confirm: stays open
         t.type("3");
         t.tap_key(key_enter);
       },
       Answer{1, "3", 3}},
      {"question yes", [](Dialogs& d) { return d.ask_question("Sure?"); },
       [](OverlayDialogsTest& t) { t.tap_key(key_enter); }, Answer{1, "", 1}},
      {"question no", [](Dialogs& d) { return d.ask_question("Sure?"); },
       [](OverlayDialogsTest& t) { t.tap_key(key_escape); }, Answer{0, "", 0}},
      {"message closed by Enter",
       [](Dialogs& d) {
         d.show_message("Hello");
         return 0;
       },
       [](OverlayDialogsTest& t) { t.tap_key(key_enter); }, std::nullopt},
      {"message closed by Escape",
       [](Dialogs& d) {
         d.show_message("Hello");
         return 0;
       },
       [](OverlayDialogsTest& t) { t.tap_key(key_escape); }, std::nullopt},
  };
  for (const KeyboardCase& c : cases) {
    SCOPED_TRACE(c.name);
    listener->got.clear();
    const int handle = c.open(overlay);
    frame();
    c.play(*this);
    EXPECT_FALSE(overlay.any_open());
    if (!c.expected) {
      EXPECT_TRUE(listener->got.empty());
      continue;
    }
    ASSERT_EQ(listener->got.size(), 1u);
    EXPECT_EQ(listener->got[0].id, handle);
    EXPECT_EQ(listener->got[0].status, c.expected->status);
    EXPECT_EQ(listener->got[0].result, c.expected->result);
    EXPECT_DOUBLE_EQ(listener->got[0].value, c.expected->value);
  }
}

TEST_F(OverlayDialogsTest, ClickingTheDrawnButtonsAnswers) {
  struct Case {
    std::function<int(Dialogs&)> open;
    std::string button;
    int status;
    double value;
  };
  const std::vector<Case> cases = {
      {[](Dialogs& d) { return d.get_string("Name?", "kim"); }, "OK", 1, 0},
      {[](Dialogs& d) { return d.get_string("Name?", "kim"); }, "Cancel", 0, 0},
      {[](Dialogs& d) { return d.get_number("Count?", 4); }, "OK", 1, 4},
      {[](Dialogs& d) { return d.ask_question("Sure?"); }, "Yes", 1, 1},
      {[](Dialogs& d) { return d.ask_question("Sure?"); }, "No", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    listener->got.clear();
    const int handle = c.open(overlay);
    click_caption(c.button);
    ASSERT_EQ(listener->got.size(), 1u);
    EXPECT_EQ(listener->got[0].id, handle);
    EXPECT_EQ(listener->got[0].status, c.status);
    EXPECT_DOUBLE_EQ(listener->got[0].value, c.value);
  }
  overlay.show_message("Saved");
  click_caption("OK");
  EXPECT_FALSE(overlay.any_open());
}

TEST_F(OverlayDialogsTest, AClickCountsOnlyWhereItBeganAndEnded) {
  overlay.get_string("Name?", "kim");
  frame();
  const auto ok = caption("OK");
  const auto cancel = caption("Cancel");
  ASSERT_TRUE(ok && cancel);
  // Pressed on OK, let go off it.
  in().press_pointer(ok->first, ok->second);
  frame();
  in().release_pointer(ok->first, ok->second + 300);
  frame();
  // Pressed outside, let go on OK; pressed on Cancel, let go on OK.
  in().press_pointer(5, 5);
  frame();
  in().release_pointer(ok->first, ok->second);
  frame();
  in().press_pointer(cancel->first, cancel->second);
  frame();
  in().release_pointer(ok->first, ok->second);
  frame();
  EXPECT_TRUE(listener->got.empty());
  EXPECT_TRUE(overlay.any_open());
}

TEST_F(OverlayDialogsTest, WhileOpenTheSceneSeesNoInput) {
  InputProbe* probe = scene.create<InputProbe>(0, 1000);
  in().move_pointer(300, 300);
  frame();
  overlay.get_string("Name?", "");
  frame();
  in().typed.clear();

  in().move_pointer(50, 1050);  // over the probe
  frame();
  click(50, 1050);
  in().wheel_up = true;
  type("hi");
  tap_key(key_space);
  EXPECT_TRUE(probe->seen.empty()) << probe->seen.front();
  EXPECT_EQ(in().typed, "");

  in().press_key(key_enter);
  frame();
  ASSERT_EQ(listener->got.size(), 1u);
  EXPECT_EQ(listener->got[0].result, "hi");
  in().release_key(key_enter);
  frame();
  // Closed: the pointer is back where it is, and input reaches the scene again; the Enter
  // that closed the dialog does not.
  click(50, 1050);
  type("k");
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"enter", "press", "global press", "held",
                                                   "release", "global release", "key"}));
  EXPECT_EQ(in().typed, "k");
}

TEST_F(OverlayDialogsTest, APressMadeWhileOpenStaysHiddenUntilLetGo) {
  InputProbe* probe = scene.create<InputProbe>(0, 1000);
  overlay.ask_question("Sure?");
  frame();
  in().press_pointer(50, 1050);
  frame();
  frame();
  in().press_key(key_escape);  // closes it while the button is still down
  frame();
  in().release_key(key_escape);
  ASSERT_FALSE(overlay.any_open());
  probe->seen.clear();  // the pointer coming back over the probe is fine
  frame();
  in().release_pointer(50, 1050);
  frame();
  for (const std::string& s : probe->seen) {
    EXPECT_NE(s, "release");
    EXPECT_NE(s, "global release");
    EXPECT_NE(s, "held");
    EXPECT_EQ(s.rfind("key release", 0), std::string::npos) << s;
  }
  // The next click is the scene's.
  probe->seen.clear();
  click(50, 1050);
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"press", "global press", "held", "release",
                                                   "global release"}));
}

TEST_F(OverlayDialogsTest, DrawsInFrontOfTheSceneAndShowsTextsAsWritten) {
  scene.create<Backdrop>(0, 0);
  frame();
  const size_t scene_only = renderer.calls.size();
  EXPECT_EQ(scene_only, 1u) << "the overlay drew while closed";

  overlay.get_string("Search Game For:", "Pick #1 \\# here");
  frame();
  ASSERT_GT(renderer.calls.size(), scene_only);
  EXPECT_EQ(std::get<ShapeDraw>(renderer.calls[0].call).x2, 5) << "the scene draws first";
  bool prompt = false, field = false;
  for (const RecordedCall& c : renderer.calls) {
    const auto* t = std::get_if<TextDraw>(&c.call);
    if (!t) continue;
    ASSERT_EQ(c.lines.size(), 1u);
    prompt = prompt || c.lines[0].text == "Search Game For:";
    field = field || c.lines[0].text == "Pick #1 \\# here";
  }
  EXPECT_TRUE(prompt);
  EXPECT_TRUE(field);
  EXPECT_EQ(renderer.blend(), BlendMode::normal);
}

TEST_F(OverlayDialogsTest, ShowsOneAtATimeOldestFirstAndOutlivesTheScreen) {
  scene.add_screen(Screen{"rm_start", nullptr, nullptr});
  scene.start("rm_start");
  overlay.show_message("Please check your internet connection or try again later");
  const int question = overlay.ask_question("Sure?");
  frame();
  EXPECT_TRUE(caption("OK"));
  EXPECT_FALSE(caption("Yes"));

  scene.restart_screen();
  frame();
  listener = scene.create<DialogListener>(0, 0);
  frame();
  EXPECT_TRUE(caption("OK")) << "the message box went with the screen";
  tap_key(key_enter);
  frame();
  EXPECT_TRUE(caption("Yes"));
  EXPECT_FALSE(overlay.wants_text_input());
  tap_key(key_enter);
  ASSERT_EQ(listener->got.size(), 1u);
  EXPECT_EQ(listener->got[0].id, question);
}

TEST_F(OverlayDialogsTest, ALongTextShowsItsEndInsideTheField) {
  const std::string text = std::string(200, 'x') + "END";
  overlay.get_string("Paste:", text);
  frame();
  const DialogOverlayLayout l = layout_dialog_overlay(metrics, overlay.style, *overlay.front(),
                                                      scene.width(), scene.height());
  bool found = false;
  for (const RecordedCall& c : renderer.calls) {
    const auto* t = std::get_if<TextDraw>(&c.call);
    if (!t || c.lines.size() != 1 || c.lines[0].text.size() < 3 ||
        c.lines[0].text.compare(c.lines[0].text.size() - 3, 3, "END") != 0)
      continue;
    found = true;
    EXPECT_GE(t->x, l.field.left);
    EXPECT_LE(t->x + c.lines[0].width * t->xscale, l.field.right);
  }
  EXPECT_TRUE(found) << "the end of the text is not in view";
  EXPECT_EQ(overlay.field_text(), text);
  EXPECT_TRUE(overlay.wants_text_input());

  // Home brings the start into view, where the caret then is.
  tap_key(key_home);
  bool start_shown = false;
  for (const RecordedCall& c : renderer.calls) {
    const auto* t = std::get_if<TextDraw>(&c.call);
    if (!t || c.lines.size() != 1 || c.lines[0].text.rfind("xxx", 0) != 0) continue;
    start_shown = c.lines[0].text.find("END") == std::string::npos;
    EXPECT_LE(t->x + c.lines[0].width * t->xscale, l.field.right);
  }
  EXPECT_TRUE(start_shown);
  EXPECT_EQ(overlay.field_caret(), 0u);
}

struct FieldCase {
  std::string name;
  std::string start;      // the default text
  std::string clipboard;  // what the clipboard holds before
  std::function<void(OverlayDialogsTest&)> play;
  std::string answer;
  std::string clipboard_after;
};

TEST_F(OverlayDialogsTest, TheFieldEditsAtItsCaretCountsEveryKeyAndCopiesAndPastes) {
  const std::vector<FieldCase> cases = {
      {"four Backspaces in one frame delete four characters", "abcdefgh", "",
       [](OverlayDialogsTest& t) {
         t.keys_in_one_frame({key_backspace, key_backspace, key_backspace, key_backspace});
       },
       "abcd", ""},
      {"keys and text in one frame count in their order", "", "",
       [](OverlayDialogsTest& t) {
         t.in().type_text("a");
         t.in().press_key(key_left);
         t.in().release_key(key_left);
         t.in().type_text("b");
         t.frame();
       },
       "ba", ""},
      {"Left, Home, End and Delete move and delete at the caret", "ace", "",
       [](OverlayDialogsTest& t) {
         t.tap_key(key_left);
         t.type("d");  // acde
         t.tap_key(key_home);
         t.tap_key(key_delete);  // cde
         t.type("_");
         t.tap_key(key_right);
         t.tap_key(key_backspace);  // _de
         t.tap_key(key_end);
         t.type("!");
       },
       "_de!", ""},
      {"Ctrl+V pastes at the caret", "me@.org", "example",
       [](OverlayDialogsTest& t) {
         for (int i = 0; i < 4; ++i) t.tap_key(key_left);
         t.chord(true, false, 'v');
       },
       "me@example.org", "example"},
      {"Shift+Insert pastes, leaving out a line break and a tab", "", "me@exam\tple.com\n",
       [](OverlayDialogsTest& t) { t.chord(false, true, key_insert); }, "me@example.com",
       "me@exam\tple.com\n"},
      {"Ctrl+C copies the whole text wherever the caret is", "kim@example.com", "old",
       [](OverlayDialogsTest& t) {
         t.tap_key(key_home);
         t.chord(true, false, 'c');
       },
       "kim@example.com", "kim@example.com"},
      {"Ctrl+X cuts the whole text", "kim@example.com", "old",
       [](OverlayDialogsTest& t) {
         t.chord(true, false, 'x');
         t.type("z");
       },
       "z", "kim@example.com"},
      {"Ctrl+A selects the text and typing replaces it", "kim@example.com", "",
       [](OverlayDialogsTest& t) {
         t.chord(true, false, 'a');
         t.type("jo");
       },
       "jo", ""},
      {"Ctrl+A then Backspace empties the field, then a paste fills it", "kim", "ann",
       [](OverlayDialogsTest& t) {
         t.chord(true, false, 'a');
         t.tap_key(key_backspace);
         t.chord(true, false, 'v');
       },
       "ann", "ann"},
      {"a paste stops at the field's most characters", std::string(250, 'a'), std::string(10, 'b'),
       [](OverlayDialogsTest& t) { t.chord(true, false, 'v'); },
       std::string(250, 'a') + std::string(6, 'b'), std::string(10, 'b')},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    listener->got.clear();
    clipboard.text = c.clipboard;
    overlay.get_string("Address?", c.start);
    frame();
    c.play(*this);
    tap_key(key_enter);
    ASSERT_EQ(listener->got.size(), 1u);
    EXPECT_EQ(listener->got[0].status, 1);
    EXPECT_EQ(listener->got[0].result, c.answer);
    EXPECT_EQ(clipboard.text, c.clipboard_after);
  }
}

TEST_F(OverlayDialogsTest, ANumberFieldTakesOnlyTheDigitsOfAPaste) {
  clipboard.text = "1 2a3";
  overlay.get_number("Count?", 4);
  frame();
  chord(true, false, 'v');
  tap_key(key_enter);
  ASSERT_EQ(listener->got.size(), 1u);
  EXPECT_DOUBLE_EQ(listener->got[0].value, 4123);
}

TEST_F(OverlayDialogsTest, AHeldKeyActsAgainAtEachOfTheSystemsRepeats) {
  // X reports quick presses of one key as one press and its repeats, so each one must count
  // wherever it falls.
  overlay.get_string("Address?", std::string(20, 'x'));
  frame();
  in().press_key(key_backspace);
  frame();
  EXPECT_EQ(overlay.field_text().size(), 19u);
  frame();
  EXPECT_EQ(overlay.field_text().size(), 19u) << "held without a repeat: nothing more";
  for (int i = 0; i < 3; ++i) {
    in().repeat_key(key_backspace);
    frame();
  }
  EXPECT_EQ(overlay.field_text().size(), 16u);
  for (int i = 0; i < 3; ++i) in().repeat_key(key_backspace);
  frame();
  EXPECT_EQ(overlay.field_text().size(), 13u) << "three in one frame";
  in().release_key(key_backspace);
  frame();
  EXPECT_EQ(overlay.field_text().size(), 13u);
}

TEST_F(OverlayDialogsTest, AClickInTheFieldPutsTheCaretThere) {
  overlay.get_string("Address?", "abcdef");
  frame();
  const DialogOverlayLayout l = layout_dialog_overlay(metrics, overlay.style, *overlay.front(),
                                                      scene.width(), scene.height());
  const double advance = metrics.line_width(0, "a") * overlay.style.text_scale;
  const double mid = (l.field.top + l.field.bottom) / 2;
  struct Case {
    double x;
    size_t caret;
  } cases[] = {{l.field.left + 16 + 2 * advance + 1, 2},
               {l.field.left + 16 + 0.4 * advance, 0},
               {l.field.left + 16 + 3.6 * advance, 4},
               {l.field.right - 10, 6}};
  for (const Case& c : cases) {
    click(c.x, mid);
    EXPECT_EQ(overlay.field_caret(), c.caret) << c.x - l.field.left;
  }
  click(l.field.left + 16 + 2 * advance + 1, mid);
  type("_");
  EXPECT_EQ(overlay.field_text(), "ab_cdef");
  EXPECT_TRUE(overlay.any_open()) << "a click in the field answers nothing";
}

}  // namespace
}  // namespace platform
