/*
 * Draws and edits a one-line text field, and routes typing to whichever field holds the keyboard
 * focus. Native::typed hands an event to the focused TextField, which changes text_, cursor_ or
 * composition_ and has refresh() lay out the label, caret and underline again. Typed edits to
 * text_ also report through onChange, while setText does not. The focus pointer lives in Native
 * and owns nothing, so a field gives it up before it goes away.
 */
#include "engine/core/native.h"

#include <algorithm>
#include <cmath>

#include "engine/core/display_factory.h"
#include "engine/text/text_edit.h"
#include "engine/text/utf8.h"

namespace velkoro::engine {

namespace {

constexpr double kPadding = 14;
// An input method's composition is short; a runaway one is cut here.
constexpr std::size_t kMaxComposition = 64;

}  // namespace

// The parts are children of view_, whose origin is its centre, so x runs from -width/2 to width/2.
// The label and underline are anchored at their left edge because refresh() computes that edge for
// them.
TextField::TextField(Native& native, Display& display, Group* parent, TextFieldOptions options)
    : native_(native), options_(std::move(options)) {
  view_ = display.newGroup(parent);
  view_->name = "textField";
  view_->x = options_.x;
  view_->y = options_.y;
  const double w = options_.width, h = options_.height;
  view_->clip = Bounds{-w / 2, -h / 2, w / 2, h / 2};
  box_ = display.newRoundedRect(view_.get(), 0, 0, w, h, 10);
  box_->fill = Color{1, 1, 1, 1};
  box_->strokeColor = Color{0.6f, 0.6f, 0.6f, 1};
  box_->strokeWidth = 2;
  box_->addTouchListener([this](TouchEvent& e) {
    if (e.phase == TouchPhase::Began) native_.setKeyboardFocus(this);
    return true;
  });
  text::TextStyle style;
  style.family = options_.family;
  style.size = options_.fontSize;
  label_ = display.newText(view_.get(), "", 0, 0, style);
  label_->anchorX = 0;
  label_->fill = Color{0.2f, 0.2f, 0.2f, 1};
  underline_ = display.newRect(view_.get(), 0, options_.fontSize * 0.62, 1, 2);
  underline_->fill = Color{0.2f, 0.2f, 0.2f, 1};
  underline_->anchorX = 0;
  underline_->isVisible = false;
  caret_ = display.newRect(view_.get(), 0, 0, 2, options_.fontSize * 1.1);
  caret_->fill = Color{0.2f, 0.2f, 0.2f, 1};
  refresh();
}

// The focus goes first: setKeyboardFocus redraws the field that loses it, which needs this field's
// parts alive, and Native would otherwise keep a dangling pointer.
TextField::~TextField() {
  if (native_.focus_ == this) native_.setKeyboardFocus(nullptr);
  if (view_) view_->removeSelf();
}

void TextField::setText(std::string text) {
  text_.clear();
  cursor_ = 0;
  composition_.clear();
  // Cleaning comes before counting, so maxChars applies to what is kept. prefixOfChars gives a
  // byte length, as substr needs.
  const std::string clean = text::sanitizeOneLine(text);
  text_ = clean.substr(0, text::utf8::prefixOfChars(clean, options_.maxChars));
  cursor_ = text_.size();
  refresh();
}

bool TextField::focused() const {
  return native_.focus_ == this;
}

void TextField::changed() {
  refresh();
  if (options_.onChange) options_.onChange(text_);
}

void TextField::insert(std::string_view utf8) {
  const std::string clean = text::sanitizeOneLine(utf8);
  // Room is counted in characters, take and cursor_ in bytes. With maxChars 200 and 198 characters
  // present, a paste of five keeps the first two; a full field returns without calling onChange.
  const std::size_t have = text::utf8::characterCount(text_);
  const std::size_t room = have >= options_.maxChars ? 0 : options_.maxChars - have;
  const std::size_t take = text::utf8::prefixOfChars(clean, room);
  if (take == 0) return;
  text_.insert(cursor_, clean, 0, take);
  cursor_ += take;
  changed();
}

void TextField::backspace() {
  if (cursor_ == 0) return;
  const std::size_t from = text::utf8::prevCharBoundary(text_, cursor_);
  text_.erase(from, cursor_ - from);
  cursor_ = from;
  changed();
}

void TextField::submit() {
  if (options_.onSubmit) options_.onSubmit(text_);
}

void TextField::moveCaret(bool visualLeft) {
  const bool rtl = label_->layout().rtl;
  // In left-to-right text a left key goes to the previous boundary; in right-to-left text it goes
  // to the next one, since later characters lie further left.
  const bool forward = visualLeft == rtl;
  const std::size_t to = forward ? text::utf8::nextCharBoundary(text_, cursor_)
                                 : text::utf8::prevCharBoundary(text_, cursor_);
  if (to == cursor_) return;
  cursor_ = to;
  refresh();
}

void TextField::typed(const TextEvent& e) {
  switch (e.kind) {
    case TextEdit::Insert:
    case TextEdit::Paste:
      // A commit ends the composition it replaces.
      composition_.clear();
      insert(e.text);
      // insert() returns without redrawing when nothing fits, yet the cleared composition must
      // still leave the label.
      refresh();
      break;
    case TextEdit::Compose: {
      const std::string clean = text::sanitizeOneLine(e.text);
      // The composition stays out of text_, so it neither counts towards maxChars nor fires
      // onChange.
      composition_ = clean.substr(0, text::utf8::prefixOfChars(clean, kMaxComposition));
      refresh();
      break;
    }
    case TextEdit::Backspace:
      backspace();
      break;
    case TextEdit::Delete: {
      const std::size_t to = text::utf8::nextCharBoundary(text_, cursor_);
      if (to == cursor_) break;
      text_.erase(cursor_, to - cursor_);
      changed();
      break;
    }
    case TextEdit::Left:
    case TextEdit::Right:
      moveCaret(e.kind == TextEdit::Left);
      break;
    case TextEdit::Home:
    case TextEdit::End:
      cursor_ = e.kind == TextEdit::Home ? 0 : text_.size();
      refresh();
      break;
    case TextEdit::Submit:
      submit();
      break;
  }
}

void TextField::removeSelf() {
  if (native_.focus_ == this) native_.setKeyboardFocus(nullptr);
  view_->removeSelf();
}

void TextField::refresh() {
  const bool empty = text_.empty() && composition_.empty();
  std::string shown = text_;
  shown.insert(cursor_, composition_);
  label_->setText(empty ? options_.placeholder : shown);
  label_->alpha = empty ? 0.45 : 1;
  const text::TextLayout& layout = label_->layout();
  const double half = options_.width / 2 - kPadding;
  // An empty field waits on the right, where Arabic starts.
  const bool rtl = label_->text().empty() ? true : layout.rtl;
  const double tw = label_->text().empty() ? 0 : label_->width();
  // A text wider than the box slides so that the caret stays inside it.
  double left = rtl ? half - tw : -half;
  // Byte offset in the shown string: text "ab" with cursor 1 and composition "xy" shows "axyb",
  // with the caret at 3 and the underline from 1 to 3.
  const std::size_t caretAt = cursor_ + composition_.size();
  const double caretIn = empty ? (rtl ? tw : 0) : text::caretX(layout, caretAt);
  if (tw > 2 * half) {
    // At width 400 half is 186. A left-to-right text 500 wide with the caret 450 in has it at 264,
    // so left moves from -186 to -264 and the caret lands on 186.
    const double at = left + caretIn;
    if (at < -half) left += -half - at;
    if (at > half) left -= at - half;
  }
  label_->x = left;
  caret_->x = left + caretIn + (rtl ? -2 : 2);
  caret_->isVisible = focused();
  underline_->isVisible = !composition_.empty();
  if (!composition_.empty()) {
    // In right-to-left text the end lies left of the start, hence the min and abs.
    const double a = text::caretX(layout, cursor_), b = text::caretX(layout, caretAt);
    underline_->x = left + std::min(a, b);
    underline_->setWidth(std::max(1.0, std::abs(b - a)));
  }
}

std::shared_ptr<TextField> Native::newTextField(Display& display, Group* parent,
                                                TextFieldOptions options) {
  return std::make_shared<TextField>(*this, display, parent, std::move(options));
}

void Native::typed(const TextEvent& e) {
  if (focus_) focus_->typed(e);
}

void Native::setKeyboardFocus(TextField* field) {
  if (field == focus_) return;
  // focus_ must change before the redraws, because refresh() shows the caret by asking focused().
  // Moving between two fields does not call keyboardChanged.
  TextField* old = focus_;
  focus_ = field;
  if (old) old->refresh();
  if (field) field->refresh();
  if ((old != nullptr) != (field != nullptr)) keyboardChanged(field != nullptr);
}

}  // namespace velkoro::engine
