/*
 * Feeds synthetic events into SDL's queue and checks what reaches the text field, the key listener
 * and a recorded link opener. The typing test builds an engine over a headless backend, pushes raw
 * SDL events and runs a frame to deliver them, with SdlNative joined to the engine's input as its
 * text sink. The fixture tests run no frames: they call SdlNative directly and look at return
 * values, callbacks, the queue or the recorded links.
 */
#include "engine/sdl/sdl_native.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/sdl/sdl_backend.h"
#include "engine_fixture.h"

using namespace velkoro::engine;
using velkoro::testing::EngineTest;

namespace {

// SDL's video on the offscreen driver (set for every test run), as the backend starts it.
class SdlNativeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Starting video can queue events of its own. Dropping them lets a test count exactly the
    // events it caused.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    // The object goes while SDL is still up, so its destructor cannot run after SDL_Quit.
    native.reset();
    SDL_Quit();
    EngineTest::TearDown();
  }
  std::vector<SDL_Event> drain() {
    std::vector<SDL_Event> out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) out.push_back(e);
    return out;
  }
  // Declared before native because the opener's lambda appends here: members are destroyed in
  // reverse order, so the vector outlives it.
  std::vector<std::string> links;
  // Being a member initializer, this runs before SetUp, and so before SDL_Init.
  std::unique_ptr<sdl::SdlNative> native = std::make_unique<sdl::SdlNative>(
      SystemFacts{.model = "SM-T820"}, true,
      velkoro::platform::UrlOpener([this](const std::vector<std::string>& argv) {
        // Element 0 is the program to start and element 1 the link.
        links.push_back(argv.at(1));
        return true;
      }));
};

}  // namespace

// The whole path of typing: SDL's queue, the backend's translation, the engine's input and the
// focused field. Backspace erases there and is the back key elsewhere; escape stays the back key.
TEST(SdlTyping, TypingReachesTheFocusedFieldThroughTheEngine) {
  auto dir = velkoro::testing::freshDir("typing");
  BackendOptions o;
  o.headless = true;
  Engine eng(std::make_unique<sdl::SdlBackend>(o),
             velkoro::platform::Files((dir / "res").string(), (dir / "docs").string(),
                                      (dir / "tmp").string()),
             EngineOptions{800, 1422, 1, true});
  sdl::SdlNative native(SystemFacts{}, true);
  eng.input().setTextSink(&native);
  EXPECT_FALSE(SDL_IsTextInputActive()) << "no field, no input method";
  std::vector<std::string> keys, submitted;
  eng.input().addKeyListener([&](const KeyEvent& k) {
    if (k.phase == KeyPhase::Down) keys.push_back(k.keyName);
    return true;
  });
  auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
  auto keyDown = [](SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
  };
  auto text = [](const char* t) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, t, sizeof(e.text.text));
    return e;
  };
  push(keyDown(SDLK_BACKSPACE));
  eng.frame();
  EXPECT_EQ(keys, (std::vector<std::string>{"back"}));

  auto field = native.newTextField(
      eng.display(), nullptr, {.onSubmit = [&](const std::string& t) { submitted.push_back(t); }});
  native.setKeyboardFocus(field.get());
  EXPECT_TRUE(SDL_IsTextInputActive());
  // The key press for "a" adds nothing by itself; characters come from the text events. The field
  // grows to "ab" and then "abج", backspace takes off the whole two-byte letter, and return
  // submits "ab". Only escape gets through to the listener, after the "back" recorded earlier.
  push(keyDown(SDLK_a));
  push(text("ab"));
  push(text("ج"));
  push(keyDown(SDLK_BACKSPACE));
  push(keyDown(SDLK_ESCAPE));
  push(keyDown(SDLK_RETURN));
  eng.frame();
  EXPECT_EQ(field->text(), "ab");
  EXPECT_EQ(submitted, (std::vector<std::string>{"ab"}));
  EXPECT_EQ(keys, (std::vector<std::string>{"back", "escape"}));

  native.setKeyboardFocus(nullptr);
  EXPECT_FALSE(SDL_IsTextInputActive());
  push(text("z"));
  eng.frame();
  EXPECT_EQ(field->text(), "ab");
  field.reset();
  // native is declared after eng and so is destroyed first. Detaching it here keeps the engine
  // from holding a dead pointer.
  eng.input().setTextSink(nullptr);
  std::filesystem::remove_all(dir);
}

TEST_F(SdlNativeTest, HeadlessAlertsAnswerTheFirstButton) {
  // -1 would show that the callback never ran. It has to run before showAlert returns, since
  // nothing here pumps events.
  int answer = -1;
  native->showAlert("يتوفر تحديث للتطبيق", "نص", {"لاحقا", "نعم"}, [&](int b) { answer = b; });
  EXPECT_EQ(answer, 1);
  native->showAlert("t", "m", {}, [&](int b) { answer = b; });
  EXPECT_EQ(answer, 0);
}

TEST_F(SdlNativeTest, ExitLinksAndClipboard) {
  native->requestExit();
  std::vector<SDL_Event> events = drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, static_cast<Uint32>(SDL_QUIT));

  EXPECT_TRUE(native->openUrl("https://example.com/x"));
  EXPECT_FALSE(native->openUrl("file:///etc/passwd"));
  EXPECT_EQ(links, (std::vector<std::string>{"https://example.com/x"}));

  // The offscreen driver may have no clipboard; the text comes back either way.
  native->setClipboardText("انضم الى");
  EXPECT_EQ(native->clipboardText(), "انضم الى");
  EXPECT_EQ(native->systemFacts().model, "SM-T820");
}
