#include "engine/core/native_headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/text_edit.h"
#include "engine/text/utf8.h"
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

// Typing as the engine's input hands it on: the caret by whole characters in the direction the
// text reads, the composition shown at the caret until it commits, the length bound, and the
// editing keys taken from the game only while a field has the keyboard.
TEST_F(TextFieldTest, TheEnginesTypingEditsTheFocusedFieldByWholeCharacters) {
  eng().input().setTextSink(&native);
  std::vector<std::string> keys;
  eng().input().addKeyListener([&](const KeyEvent& k) {
    if (k.phase == KeyPhase::Down) keys.push_back(k.keyName);
    return true;
  });
  auto field =
      native.newTextField(display(), nullptr, {.x = 400, .y = 300, .width = 300, .maxChars = 12});
  auto type = [&](TextEdit kind, std::string text = "") {
    eng().input().text(TextEvent{.kind = kind, .text = std::move(text)});
  };
  auto press = [&](const std::string& name) {
    eng().input().key(name, KeyPhase::Down);
    eng().input().key(name, KeyPhase::Up);
  };
  type(TextEdit::Insert, "ignored");
  press("backspace");
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(keys, (std::vector<std::string>{"back"})) << "no field has the keyboard yet";

  native.setKeyboardFocus(field.get());
  keys.clear();
  // "مُحَمّد" then the caret one character back (visually right in Arabic) and "ب" typed there.
  type(TextEdit::Insert, "\xd9\x85\xd9\x8f\xd8\xad\xd9\x85\xd9\x8e\xd9\x91\xd8\xaf");
  press("right");
  EXPECT_EQ(field->cursor(), 12u);
  press("right");
  EXPECT_EQ(field->cursor(), 6u) << "over the mim with both its marks";
  type(TextEdit::Insert, "ب");
  EXPECT_EQ(field->text(), "\xd9\x85\xd9\x8f\xd8\xad\xd8\xa8\xd9\x85\xd9\x8e\xd9\x91\xd8\xaf");
  press("backspace");
  press("backspace");
  EXPECT_EQ(field->text(), "\xd9\x85\xd9\x8f\xd9\x85\xd9\x8e\xd9\x91\xd8\xaf");
  press("delete");
  EXPECT_EQ(field->text(), "\xd9\x85\xd9\x8f\xd8\xaf");
  press("end");
  EXPECT_EQ(field->cursor(), field->text().size());

  // An input method's composition shows underlined at the caret, and only the commit stays.
  const std::string before = field->text();
  type(TextEdit::Compose, "كو");
  EXPECT_EQ(field->text(), before);
  EXPECT_EQ(field->label()->text(), before + "كو");
  EXPECT_TRUE(field->underline()->isVisible);
  EXPECT_GT(field->underline()->width(), 5);
  type(TextEdit::Insert, "كوب");
  EXPECT_EQ(field->text(), before + "كوب");
  EXPECT_FALSE(field->underline()->isVisible);

  // Past the bound nothing more goes in; a long text slides so the caret stays in the box.
  type(TextEdit::Paste, "abcdefghijklmnop");
  EXPECT_EQ(velkoro::text::utf8::characterCount(field->text()), 12u);
  const Bounds box = field->view().contentBounds();
  const Bounds caret = field->caret()->contentBounds();
  EXPECT_GE(caret.xMin, box.xMin);
  EXPECT_LE(caret.xMax, box.xMax);

  press("a");  // its letter comes as text; the key itself is not the game's
  press("escape");
  press("enter");
  EXPECT_EQ(keys, (std::vector<std::string>{"escape"}));
  eng().input().setTextSink(nullptr);
}

TEST_F(TextFieldTest, ArabicStartsOnTheRightAndLatinOnTheLeft) {
  auto field = native.newTextField(display(), nullptr, {.x = 400, .y = 300, .width = 400});
  native.setKeyboardFocus(field.get());
  field->insert("كوبون");
  const Bounds box = field->view().contentBounds();
  Bounds label = field->label()->contentBounds();
  EXPECT_NEAR(label.xMax, box.xMax - 14, 2) << "right-aligned";
  EXPECT_LT(field->caret()->contentBounds().xMax, label.xMin + 6) << "caret at the left end";
  field->setText("GOLD50");
  label = field->label()->contentBounds();
  EXPECT_NEAR(label.xMin, box.xMin + 14, 2) << "left-aligned";
  EXPECT_GT(field->caret()->contentBounds().xMin, label.xMax - 6) << "caret at the right end";
}
