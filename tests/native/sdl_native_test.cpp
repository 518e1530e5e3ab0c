#include "engine/sdl/sdl_native.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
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
  static void pushKey(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
  }
  static void pushText(const char* t) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, t, sizeof(e.text.text));
    SDL_PushEvent(&e);
  }
  std::vector<std::string> links;
  std::unique_ptr<sdl::SdlNative> native = std::make_unique<sdl::SdlNative>(
      SystemFacts{.model = "SM-T820"}, true,
      velkoro::platform::UrlOpener([this](const std::vector<std::string>& argv) {
        links.push_back(argv.at(1));
        return true;
      }));
};

}  // namespace

TEST_F(SdlNativeTest, TypingGoesToTheFocusedFieldAndBackspaceIsNoBackKeyThere) {
  std::vector<std::string> submitted;
  auto field = native->newTextField(
      display(), nullptr, {.onSubmit = [&](const std::string& t) { submitted.push_back(t); }});
  // No field has the keyboard: everything reaches the game.
  pushText("q");
  pushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
  EXPECT_EQ(drain().size(), 2u);
  EXPECT_EQ(field->text(), "");

  native->setKeyboardFocus(field.get());
  pushText("ab");
  pushText("ج");
  pushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
  pushKey(SDL_KEYUP, SDLK_BACKSPACE);
  pushKey(SDL_KEYDOWN, SDLK_ESCAPE);  // still the back key: it closes the form
  pushKey(SDL_KEYDOWN, SDLK_RETURN);
  std::vector<SDL_Event> left = drain();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].key.keysym.sym, SDLK_ESCAPE);
  EXPECT_EQ(field->text(), "ab");
  EXPECT_EQ(submitted, (std::vector<std::string>{"ab"}));

  field.reset();  // the filter must not reach a field that is gone
  pushText("z");
  EXPECT_EQ(drain().size(), 1u);
}

TEST_F(SdlNativeTest, HeadlessAlertsAnswerTheFirstButton) {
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
