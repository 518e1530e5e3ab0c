// SDL events, made up here, become the engine's raw events: the mouse as finger 1, real fingers,
// the wheel and ctrl+drag as a pinch, keys by name, window events as application events.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/engine.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/sdl_input.h"
#include "tests/sdl/scene_util.h"

namespace velkoro::engine::sdl {
namespace {

using Phase = TouchPhase;

// The event starts zeroed, so fields not set here, such as the click count, are 0. Positions are
// in window points, as SDL reports them, not in pixels.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  // SDL reserves one id, SDL_TOUCH_MOUSEID, for mouse events it makes up from touches; 0 stands
  // for a real mouse.
  e.button.which = 0;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = 0;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// The notches go into both SDL fields. The integer one drops fractions: 0.5 would give y 0 beside
// preciseY 0.5, so the two agree only for whole notches.
SDL_Event wheel(float notches, int x, int y, bool flipped = false) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.which = 0;
  e.wheel.y = static_cast<Sint32>(notches);
  e.wheel.preciseY = notches;
  // Only the direction flag is set; the amounts keep their sign, which leaves the turning round of
  // a flipped wheel to the translator.
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  e.wheel.mouseX = x;
  e.wheel.mouseY = y;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, unlike the mouse's points.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The modifier state stays 0: a test that needs ctrl held as a modifier sets keysym.mod on the
// result itself.
SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event window(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

struct Touch {
  Phase phase;
  int id;
  double x, y;
};

// Events of other types are dropped here without a trace, so a test that must rule them out has to
// look at the raw list.
std::vector<Touch> touches(const std::vector<RawEvent>& events) {
  std::vector<Touch> out;
  for (const RawEvent& r : events)
    if (r.type == RawEvent::Type::Touch) out.push_back({r.phase, r.id, r.px, r.py});
  return out;
}

void expectTouches(const std::vector<RawEvent>& events, const std::vector<Touch>& want) {
  std::vector<Touch> got = touches(events);
  // Guards the indexing below. A failed ASSERT leaves only this helper; the calling test carries
  // on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("touch " + std::to_string(i));
    EXPECT_EQ(got[i].phase, want[i].phase);
    EXPECT_EQ(got[i].id, want[i].id);
    EXPECT_NEAR(got[i].x, want[i].x, 1e-6);
    EXPECT_NEAR(got[i].y, want[i].y, 1e-6);
  }
}

// GoogleTest builds a new fixture for each test, so the translator's memory of buttons, fingers
// and ctrl lasts through one test and never reaches the next.
class InputTest : public ::testing::Test {
 protected:
  // A window of 450 × 800 points over 900 × 1600 pixels (a high-density screen).
  void SetUp() override { in.setGeometry(2, 2, 900, 1600); }
  // Each call returns only its own events, but the translator keeps its state between calls: a
  // button pressed in one call is still down in the next.
  std::vector<RawEvent> feed(std::initializer_list<SDL_Event> events) {
    std::vector<RawEvent> out;
    for (const SDL_Event& e : events) in.translate(e, out);
    return out;
  }
  InputTranslator in;
};

TEST_F(InputTest, TheLeftButtonIsFingerOneInDevicePixels) {
  auto out =
      feed({mouseMotion(5, 5),  // no button: nothing
            mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200),
            mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT), mouseMotion(110, 205),
            mouseButton(SDL_MOUSEBUTTONUP, 120, 210, SDL_BUTTON_RIGHT),
            mouseButton(SDL_MOUSEBUTTONUP, 120, 210), mouseMotion(130, 220)});
  // Window points double into pixels: (110, 205) becomes (220, 410). The right button's release in
  // the middle of the drag must not end it, and the motion after the left release gives nothing.
  expectTouches(
      out, {{Phase::Began, 1, 200, 400}, {Phase::Moved, 1, 220, 410}, {Phase::Ended, 1, 240, 420}});
}

// Id 1 belongs to the mouse, so SDL's finger 77 becomes 2 and 78 becomes 3. Once 77 lifts, 2 is
// free and finger 79 gets it, while 78 keeps 3 to its end.
TEST_F(InputTest, FingersGetSmallIdsOfTheirOwnFromTwo) {
  auto out = feed({finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 78, 0.1f, 0.1f),
                   finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f), finger(SDL_FINGERUP, 77, 0.5f, 0.5f),
                   // A third finger takes the id the first one left.
                   finger(SDL_FINGERDOWN, 79, 1.0f, 1.0f), finger(SDL_FINGERUP, 78, 0.2f, 0.2f),
                   // A finger never seen going down is ignored.
                   finger(SDL_FINGERMOTION, 80, 0.3f, 0.3f)});
  // Fractions are multiplied by the size in pixels: (0.5, 0.25) of 900 × 1600 is (450, 400).
  expectTouches(out, {{Phase::Began, 2, 450, 400},
                      {Phase::Began, 3, 90, 160},
                      {Phase::Moved, 2, 450, 800},
                      {Phase::Ended, 2, 450, 800},
                      {Phase::Began, 2, 900, 1600},
                      {Phase::Ended, 3, 180, 320}});
}

TEST_F(InputTest, TheWheelGoesOnAsAWheelAtThePointer) {
  struct Case {
    const char* what;
    float notches;
    bool flipped;
    double want;
  };
  const Case cases[] = {
      {"up", 1, false, 1},
      {"down", -1, false, -1},
      {"two notches at once", 2, false, 2},
      {"a flipped wheel turns the other way", 1, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto out = feed({wheel(c.notches, 200, 300, c.flipped)});
    // Exactly one event: the wheel brings no made-up touches with it.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, RawEvent::Type::Wheel);
    // Window (200, 300) is pixel (400, 600).
    EXPECT_EQ(out[0].px, 400);
    EXPECT_EQ(out[0].py, 600);
    EXPECT_EQ(out[0].notches, c.want);
  }
  // A wheel turned while the button is held is nothing.
  auto out = feed({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), wheel(1, 10, 10)});
  expectTouches(out, {{Phase::Began, 1, 20, 20}});
}

TEST_F(InputTest, CtrlDragPinchesAboutWhereTheButtonWentDown) {
  // Half the starting distance between the two fingers, in pixels: they begin at 400 − s and 400 +
  // s.
  const double s = InputTranslator::kPinchSpread;
  // The press at (200, 300) fixes the centre at pixel (400, 600). Moving 25 points is 50 pixels,
  // and each finger goes out by 50, so the gap grows by 100. The move to x 100 is 200 pixels left
  // of the centre, and the half-distance is held at s / 10. The pair ends as Cancelled, where it
  // last was, with ids 101 and 102 that differ from the mouse's 1.
  auto out = feed({key(SDL_KEYDOWN, SDLK_LCTRL), mouseButton(SDL_MOUSEBUTTONDOWN, 200, 300),
                   mouseMotion(225, 300),  // 50 pixels right: the fingers spread by 50
                   mouseMotion(100, 300),  // far left: they close, but never cross
                   mouseButton(SDL_MOUSEBUTTONUP, 100, 300), key(SDL_KEYUP, SDLK_LCTRL),
                   mouseButton(SDL_MOUSEBUTTONDOWN, 200, 300)});
  expectTouches(out, {{Phase::Began, 101, 400 - s, 600},
                      {Phase::Began, 102, 400 + s, 600},
                      {Phase::Moved, 101, 400 - s - 50, 600},
                      {Phase::Moved, 102, 400 + s + 50, 600},
                      {Phase::Moved, 101, 400 - s / 10, 600},
                      {Phase::Moved, 102, 400 + s / 10, 600},
                      {Phase::Cancelled, 101, 400 - s / 10, 600},
                      {Phase::Cancelled, 102, 400 + s / 10, 600},
                      // Ctrl let go: the mouse is a finger again.
                      {Phase::Began, 1, 400, 600}});
}

TEST_F(InputTest, KeysByName) {
  struct Case {
    SDL_Keycode k;
    const char* name;
  };
  // An empty name marks a key that must give no event at all, neither down nor up.
  const Case cases[] = {{SDLK_ESCAPE, "escape"}, {SDLK_BACKSPACE, "backspace"},
                        {SDLK_AC_BACK, "back"},  {SDLK_LEFT, "left"},
                        {SDLK_RIGHT, "right"},   {SDLK_UP, "up"},
                        {SDLK_DOWN, "down"},     {SDLK_a, "a"},
                        {SDLK_z, "z"},           {SDLK_5, "5"},
                        {SDLK_RETURN, "enter"},  {SDLK_F5, ""},
                        {SDLK_LSHIFT, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto out =
        feed({key(SDL_KEYDOWN, c.k), key(SDL_KEYDOWN, c.k, /*repeat=*/true), key(SDL_KEYUP, c.k)});
    if (!*c.name) {
      EXPECT_TRUE(out.empty());
      continue;
    }
    ASSERT_EQ(out.size(), 2u) << "a held key repeats nothing";
    EXPECT_EQ(out[0].type, RawEvent::Type::Key);
    EXPECT_EQ(out[0].key, c.name);
    EXPECT_EQ(out[0].keyPhase, KeyPhase::Down);
    EXPECT_EQ(out[1].key, c.name);
    EXPECT_EQ(out[1].keyPhase, KeyPhase::Up);
  }
}

TEST_F(InputTest, TypingBecomesTextEventsAndCtrlVPastesTheClipboard) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "كو", sizeof(text.text.text));
  SDL_Event editing{};
  editing.type = SDL_TEXTEDITING;
  SDL_strlcpy(editing.edit.text, "ب", sizeof(editing.edit.text));
  editing.edit.start = 1;
  // SDL's clipboard calls need the video subsystem, which the other translator tests do without.
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // The offscreen driver may have no clipboard; then the paste carries nothing, but still no "v".
  const bool clipboard = SDL_SetClipboardText("GOLD50") == 0;
  SDL_Event ctrlV = key(SDL_KEYDOWN, SDLK_v);
  // Ctrl is told by the modifier state on the V key itself; no ctrl key event is sent before it.
  ctrlV.key.keysym.mod = KMOD_LCTRL;
  SDL_Event ctrlVUp = key(SDL_KEYUP, SDLK_v);
  ctrlVUp.key.keysym.mod = KMOD_LCTRL;
  auto out = feed({text, editing, ctrlV, ctrlVUp});
  // It comes after feed(), because the paste reads the clipboard, and before the first ASSERT on
  // the results, so that a failure there does not leave SDL running for later tests.
  SDL_Quit();
  // One insert, one composition and one paste: neither the press nor the release of V shows up as
  // a key.
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].type, RawEvent::Type::Text);
  EXPECT_EQ(out[0].text.kind, TextEdit::Insert);
  EXPECT_EQ(out[0].text.text, "كو");
  EXPECT_EQ(out[1].text.kind, TextEdit::Compose);
  EXPECT_EQ(out[1].text.text, "ب");
  // The cursor counts characters, not bytes: this one letter takes two bytes in UTF-8, and the
  // cursor after it is 1.
  EXPECT_EQ(out[1].text.cursor, 1);
  EXPECT_EQ(out[2].type, RawEvent::Type::Text);
  EXPECT_EQ(out[2].text.kind, TextEdit::Paste);
  if (clipboard) {
    EXPECT_EQ(out[2].text.text, "GOLD50");
  }
}

TEST_F(InputTest, WindowEventsBecomeOneSuspendOneResumeAndOneQuit) {
  auto out = feed({window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_MINIMIZED),
                   window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_FOCUS_GAINED),
                   window(SDL_WINDOWEVENT_MOVED), window(SDL_WINDOWEVENT_CLOSE)});
  SDL_Event q{};
  q.type = SDL_QUIT;
  // SDL itself follows the closing of the last window with SDL_QUIT, so the same wish to quit
  // arrives twice. It goes through the same translator and is appended to the same list, where a
  // second Quit would make four events.
  in.translate(q, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].type, RawEvent::Type::App);
  EXPECT_EQ(out[0].app, AppEventType::Suspend);
  EXPECT_EQ(out[1].type, RawEvent::Type::App);
  EXPECT_EQ(out[1].app, AppEventType::Resume);
  EXPECT_EQ(out[2].type, RawEvent::Type::Quit);
}

// Through the whole path: SDL's queue, the backend, the engine and its input routing.
TEST(BackendInput, EventsFromSdlsQueueReachTheGame) {
  testing::Scratch dir("input");
  BackendOptions o;
  o.headless = true;
  o.pixelWidth = 400;
  o.pixelHeight = 800;
  platform::Files files(dir.file("res"), dir.file("docs"), dir.file("tmp"));
  // The engine takes over the backend and the files, so from here on the test reaches the backend
  // through eng.backend(). The content of 200 × 400 units in 400 × 800 pixels gives the scale of
  // 2.
  Engine eng(std::make_unique<SdlBackend>(o), std::move(files), EngineOptions{200, 400, 1, true});
  ASSERT_TRUE(static_cast<SdlBackend&>(eng.backend()).ok());

  std::vector<std::string> log;
  // Added before the first frame, or applicationStart would be missed in the log.
  eng.addAppListener([&](AppEventType t) { log.push_back(toString(t)); });
  auto target = eng.display().newRect(nullptr, 50, 100, 20, 20);
  target->addTouchListener([&](TouchEvent& e) {
    log.push_back(std::string("touch ") + toString(e.phase) + " " + std::to_string(e.x) + "," +
                  std::to_string(e.y));
    return true;
  });
  eng.input().addKeyListener([&](const KeyEvent& k) {
    log.push_back("key " + k.keyName);
    return true;
  });

  // Headless pixels are window points: (100, 200) pixels is content (50, 100) at scale 2.
  SDL_Event down = mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200);
  SDL_Event esc = key(SDL_KEYDOWN, SDLK_ESCAPE);
  // SDL copies the event into its queue, so the local variable need not outlive the call.
  SDL_PushEvent(&down);
  SDL_PushEvent(&esc);
  // One frame takes both events from the queue and delivers them in the order they were pushed,
  // after applicationStart.
  eng.frame();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  eng.frame();

  std::vector<std::string> want = {"applicationStart", "touch began 50.000000,100.000000",
                                   "key escape", "applicationExit"};
  EXPECT_EQ(log, want);
  EXPECT_TRUE(eng.quitting());
}

}  // namespace
}  // namespace velkoro::engine::sdl
