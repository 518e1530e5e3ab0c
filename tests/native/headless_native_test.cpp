#include "engine/core/native_headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"

using namespace velkoro::engine;
using velkoro::testing::EngineTest;

TEST(HeadlessNativeTest, AlertsAnswerTheFirstButtonOrTheChosenOnes) {
  HeadlessNative native;
  std::vector<int> answers;
  auto record = [&](int b) { answers.push_back(b); };
  native.showAlert("t1", "m1", {"لاحقا", "نعم"}, record);
  native.answerNext(2);
  native.answerNext(1);
  native.showAlert("t2", "m2", {"لاحقا", "نعم"}, record);
  native.showAlert("t3", "m3", {"a", "b", "c"}, record);
  native.showAlert("t4", "m4", {"a", "b"}, record);
  native.showAlert("t5", "m5", {}, record);
  native.showAlert("t6", "m6", {"x"}, nullptr);  // nobody listening is fine
  EXPECT_EQ(answers, (std::vector<int>{1, 2, 1, 1, 0}));
  ASSERT_EQ(native.alerts.size(), 6u);
  EXPECT_EQ(native.alerts[1].title, "t2");
  EXPECT_EQ(native.alerts[1].message, "m2");
  EXPECT_EQ(native.alerts[1].buttons, (std::vector<std::string>{"لاحقا", "نعم"}));
  EXPECT_EQ(native.alerts[1].answer, 2);
}

TEST(HeadlessNativeTest, LinksClipboardExitAndStatusBarAreRemembered) {
  HeadlessNative native(SystemFacts{.model = "iPad7,5", .platform = "ios"});
  EXPECT_TRUE(native.openUrl("https://example.com"));
  EXPECT_FALSE(native.openUrl("file:///etc/passwd"));
  EXPECT_EQ(native.openedUrls, (std::vector<std::string>{"https://example.com"}));
  EXPECT_EQ(native.refusedUrls, (std::vector<std::string>{"file:///etc/passwd"}));
  EXPECT_FALSE(native.clipboardText().has_value());
  EXPECT_TRUE(native.setClipboardText("نص"));
  EXPECT_EQ(native.clipboardText(), "نص");
  native.requestExit();
  EXPECT_EQ(native.exitRequests, 1);
  native.setStatusBarHidden(true);
  EXPECT_TRUE(native.statusBarHidden());
  EXPECT_EQ(native.systemFacts().model, "iPad7,5");
}

class TextFieldTest : public EngineTest {
 protected:
  HeadlessNative native;
};

TEST_F(TextFieldTest, TypingBackspaceAndSubmit) {
  std::vector<std::string> changes, submitted;
  auto field =
      native.newTextField(display(), nullptr,
                          {.x = 400,
                           .y = 300,
                           .onChange = [&](const std::string& t) { changes.push_back(t); },
                           .onSubmit = [&](const std::string& t) { submitted.push_back(t); }});
  field->insert("ab");
  field->insert("كو");  // two Arabic letters, four bytes
  EXPECT_EQ(field->text(), "abكو");
  field->backspace();  // one letter, both of its bytes
  EXPECT_EQ(field->text(), "abك");
  field->backspace();
  field->backspace();
  field->backspace();
  field->backspace();  // on an empty field: nothing, no change reported
  EXPECT_EQ(field->text(), "");
  field->insert("x\ny");
  field->submit();
  EXPECT_EQ(submitted, (std::vector<std::string>{"x y"}));
  EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abكو", "abك", "ab", "a", "", "x y"}));
}

TEST_F(TextFieldTest, OneFieldHasTheKeyboardAndATouchTakesIt) {
  const int before = display().stage().numChildren();  // the scene and overlay layers
  auto a = native.newTextField(display(), nullptr, {.x = 400, .y = 300});
  auto b = native.newTextField(display(), nullptr, {.x = 400, .y = 600});
  EXPECT_EQ(native.keyboardFocus(), nullptr);
  native.setKeyboardFocus(a.get());
  EXPECT_TRUE(a->focused());
  eng().input().touch(TouchPhase::Began, 1, 400, 600);
  eng().input().touch(TouchPhase::Ended, 1, 400, 600);
  EXPECT_FALSE(a->focused());
  EXPECT_TRUE(b->focused());
  // Removing the focused field leaves nobody with the keyboard, and nothing dangling.
  b->removeSelf();
  EXPECT_EQ(native.keyboardFocus(), nullptr);
  native.setKeyboardFocus(a.get());
  a.reset();
  EXPECT_EQ(native.keyboardFocus(), nullptr);
  EXPECT_EQ(display().stage().numChildren(), before);
}
