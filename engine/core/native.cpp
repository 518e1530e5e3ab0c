#include "engine/core/native.h"

#include "engine/core/display_factory.h"

namespace velkoro::engine {

namespace {

constexpr double kPadding = 14;

// Arabic letters are two bytes in UTF-8, led by 0xD8 to 0xDB.
bool hasArabic(const std::string& s) {
  for (unsigned char c : s) {
    if (c >= 0xD8 && c <= 0xDB) return true;
  }
  return false;
}

}  // namespace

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
  caret_ = display.newRect(view_.get(), 0, 0, 2, options_.fontSize * 1.1);
  caret_->fill = Color{0.2f, 0.2f, 0.2f, 1};
  refresh();
}

TextField::~TextField() {
  if (native_.focus_ == this) native_.setKeyboardFocus(nullptr);
  if (view_) view_->removeSelf();
}

void TextField::setText(std::string text) {
  text_ = std::move(text);
  refresh();
}

bool TextField::focused() const {
  return native_.focus_ == this;
}

void TextField::insert(std::string_view utf8) {
  if (utf8.empty()) return;
  // One line: line breaks that arrive (a paste) become spaces.
  for (char c : utf8) text_.push_back(c == '\n' || c == '\r' ? ' ' : c);
  refresh();
  if (options_.onChange) options_.onChange(text_);
}

void TextField::backspace() {
  if (text_.empty()) return;
  size_t n = text_.size() - 1;
  // Step back over continuation bytes (10xxxxxx) to the start of the character.
  while (n > 0 && (static_cast<unsigned char>(text_[n]) & 0xC0) == 0x80) --n;
  text_.erase(n);
  refresh();
  if (options_.onChange) options_.onChange(text_);
}

void TextField::submit() {
  if (options_.onSubmit) options_.onSubmit(text_);
}

void TextField::removeSelf() {
  if (native_.focus_ == this) native_.setKeyboardFocus(nullptr);
  view_->removeSelf();
}

void TextField::refresh() {
  const bool empty = text_.empty();
  label_->setText(empty ? options_.placeholder : text_);
  label_->alpha = empty ? 0.45 : 1;
  const double half = options_.width / 2 - kPadding;
  // Arabic runs from the right edge, other text from the left; the caret sits where the next
  // character will go.
  const bool rtl = hasArabic(empty ? options_.placeholder : text_);
  const double tw = empty ? 0 : label_->width();
  if (rtl) {
    label_->anchorX = 1;
    label_->x = half;
    caret_->x = half - tw - 3;
  } else {
    label_->anchorX = 0;
    label_->x = -half;
    caret_->x = -half + tw + 3;
  }
  caret_->isVisible = focused();
}

std::shared_ptr<TextField> Native::newTextField(Display& display, Group* parent,
                                                TextFieldOptions options) {
  return std::make_shared<TextField>(*this, display, parent, std::move(options));
}

void Native::setKeyboardFocus(TextField* field) {
  if (field == focus_) return;
  TextField* old = focus_;
  focus_ = field;
  if (old) old->refresh();
  if (field) field->refresh();
  if ((old != nullptr) != (field != nullptr)) keyboardChanged(field != nullptr);
}

}  // namespace velkoro::engine
