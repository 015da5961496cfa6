// Every key that goes down reaches the frame's input, in the order it came, however many come
// before the next frame.
#include "platform/input/sdl_event_pump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Pushes synthetic events into SDL's own queue, runs one pump over them and renders the resulting
// key events as strings, so a whole frame can be compared at once.
class SdlEventPumpTest : public ::testing::Test {
 protected:
  // Starting video also starts SDL's event subsystem, whose queue the helpers below push to.
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  static void key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    // SDL copies the event into its queue, so a local one is enough.
    SDL_PushEvent(&e);
  }
  // The key-up leaves no entry of its own: four taps push eight events and must yield four
  // strings.
  static void tap(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    key(SDL_KEYDOWN, sym, mod);
    key(SDL_KEYUP, sym, mod);
  }
  static void text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed-size array, so longer text would be cut.
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
  }
  // What each event of the frame was, in order: "key 8", "text é", with "ctrl ", "shift " and
  // " again" (a repeat) where they apply.
  std::vector<std::string> pumped() {
    SDL_PumpEvents();
    // The mapping passes pointer coordinates through unchanged; these tests look at keys only.
    SdlEventPump pump([](int x, int y, double& sx, double& sy) { sx = x, sy = y; });
    InputState in;
    pump.pump(in);
    std::vector<std::string> out;
    for (const KeyEvent& e : in.key_events) {
      std::string s = std::string(e.ctrl ? "ctrl " : "") + (e.shift ? "shift " : "");
      // A negative key marks an entry that carries text instead of a key code.
      s += e.key < 0 ? "text " + e.text : "key " + std::to_string(e.key);
      if (e.repeat) s += " again";
      out.push_back(s);
    }
    return out;
  }
};

TEST_F(SdlEventPumpTest, EveryKeyAndTextCountsInOrderWithItsModifiers) {
  struct Case {
    std::string name;
    void (*push)();
    std::vector<std::string> expected;
  } cases[] = {
      {"four fast Backspaces",
       [] {
         for (int i = 0; i < 4; ++i) tap(SDLK_BACKSPACE);
       },
       {"key 8", "key 8", "key 8", "key 8"}},
      {"text between keys",
       [] {
         text("a");
         tap(SDLK_LEFT);
         text("\xc3\xa9");
       },
       {"text a", "key " + std::to_string(key_left), "text \xc3\xa9"}},
      {"a held key the system repeats",
       [] {
         // No key-up comes in between, so one press and two repeats give three entries, the last
         // two marked "again".
         key(SDL_KEYDOWN, SDLK_DELETE);
         key(SDL_KEYDOWN, SDLK_DELETE, KMOD_NONE, true);
         key(SDL_KEYDOWN, SDLK_DELETE, KMOD_NONE, true);
       },
       {"key 127", "key 127 again", "key 127 again"}},
      {"Ctrl+V and Shift+Insert",
       [] {
         // Just one side's modifier bit is set, left for Ctrl and right for Shift, and either must
         // be reported.
         tap(SDLK_v, KMOD_LCTRL);
         tap(SDLK_INSERT, KMOD_RSHIFT);
       },
       {"ctrl key 118", "shift key " + std::to_string(key_insert)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Events are queued only now, right before pumped() takes them, so the cases don't mix.
    c.push();
    EXPECT_EQ(pumped(), c.expected);
  }
}

}  // namespace
}  // namespace platform
