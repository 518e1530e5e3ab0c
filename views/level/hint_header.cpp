/*
 * Lays out a word as a row of letter boxes, right to left, and fills in the letters as syllables
 * are revealed. The constructor makes a box for every letter, hidden ones included, so
 * exposeSyllable() only has to set texts and nothing moves. The static helpers hold the geometry
 * and the choice of box image, and need no display.
 */
#include "level/hint_header.h"

#include "app/colors.h"
#include "app/consts.h"
#include "engine/text/text_layout.h"
#include "engine/text/utf8.h"
#include "screens/curves.h"

namespace velkoro::level {

using engine::Prop;

// The index counts from 0: three letters give Start, Middle, Finish, and a single one Alone.
HintHeader::Place HintHeader::placeOf(std::size_t index, std::size_t count) {
  if (count <= 1) return Place::Alone;
  if (index == 0) return Place::Start;
  if (index + 1 == count) return Place::Finish;
  return Place::Middle;
}

HintHeader::BoxLook HintHeader::lookOf(Place place) {
  switch (place) {
    case Place::Alone:
      return {"res/ui/piece_alone-2.png", 0};
    case Place::Start:
      return {"res/ui/piece_end-2.png", 0};
    case Place::Finish:
      return {"res/ui/piece_end-2.png", 180};
    case Place::Middle:
      break;
  }
  return {"res/ui/piece_sides-2.png", 0};
}

double HintHeader::letterOffset(std::string_view letter) {
  if (letter == "ي") return 15;
  if (letter == "ج" || letter == "ح" || letter == "خ") return 12;
  return 5;
}

double HintHeader::boxX(int n, int k, int total, int syllables, double letterWidth,
                        double centreX) {
  // The distance between the centres of the first and last boxes, hence one less than each count.
  // For syllables of 2 and 3 letters, 82 wide with a gap of 20, it is 4 * 82 + 20 = 348: box 1
  // stands at centre + 174, box 3 at centre - 10, box 5 at centre - 174.
  const double width = (total - 1) * letterWidth + (syllables - 1) * kSyllableGap;
  return centreX + width / 2 - (n - 1) * letterWidth - (k - 1) * kSyllableGap;
}

HintHeader::HintHeader(app::Context& ctx, engine::Group* parent, std::string word,
                       double letterWidth, std::vector<std::string> syllables, int exposedBlocks)
    : ctx_(ctx),
      word_(std::move(word)),
      letterWidth_(letterWidth),
      syllables_(std::move(syllables)),
      exposedBlocks_(exposedBlocks) {
  engine::Engine& eng = *ctx_.engine;
  engine::Display& d = eng.display();
  const double W = d.area().width;
  group_ = d.newGroup(parent);
  group_->name = "hintHeader";

  // The white strip behind the letters, fading in a moment after the strip comes.
  auto strip = d.newRect(group_.get(), W / 2, 0, d.area().actualWidth(), height());
  strip->name = "hintStrip";
  strip->fill = ctx_.colors->toRGB(app::colors::white);
  strip->alpha = 0.5;
  engine::TweenSpec fade;
  fade.props = {{Prop::Alpha, 0}};
  fade.delay = kStepMs;
  fade.time = kStepMs;
  // The tween runs from the given alpha to the one the strip has now, so 0.5 must be set before
  // this.
  eng.tweens().from(strip, fade);

  const std::vector<std::string_view> wordChars = text::utf8::characters(word_);
  int total = 0;
  for (const auto& s : syllables_) total += static_cast<int>(text::utf8::characterCount(s));
  const int count = static_cast<int>(syllables_.size());
  text::TextStyle style = text::centred(ctx_.consts->text(app::consts::bold), kFontSize);
  const engine::Color blue = ctx_.colors->toRGB(app::colors::darkBlue);

  int n = 0;
  for (int k = 1; k <= count; ++k) {
    const std::vector<std::string_view> chars = text::utf8::characters(syllables_[k - 1]);
    for (std::size_t i = 0; i < chars.size(); ++i) {
      ++n;
      // The letter comes from the word at the running position; the syllable's own character
      // serves only when the word is shorter than its syllables together.
      const std::string ch(n <= static_cast<int>(wordChars.size()) ? wordChars[n - 1] : chars[i]);
      Box box;
      box.character = ch;
      box.group = d.newGroup(group_.get());
      box.group->name = "hintBox";
      box.group->x = boxX(n, k, total, count, letterWidth_, W / 2);
      const BoxLook look = lookOf(placeOf(i, chars.size()));
      if (auto img = d.newImageRect(box.group.get(), look.image, letterWidth_, letterWidth_))
        img->rotation = look.rotation;
      box.letter =
          d.newText(box.group.get(), k <= exposedBlocks_ ? ch : "", 0, -letterOffset(ch), style);
      box.letter->fill = blue;
      engine::TweenSpec in;
      in.props = {{Prop::Y, kSlide}, {Prop::Alpha, 0}};
      // All boxes of a syllable move together: the first syllable starts at 200 ms, the second at
      // 400 ms, each taking 400 ms, so neighbours overlap by half.
      in.delay = kStepMs * k;
      in.time = kStepMs * 2;
      in.easing = screens::overShoot;
      eng.tweens().from(box.group, in);
      boxes_.push_back(std::move(box));
    }
  }
}

HintHeader::~HintHeader() = default;

void HintHeader::exposeSyllable(int k) {
  // Counts the letters before syllable k. With syllables of 2 and 3 letters, k = 2 gives 2 here
  // and shows boxes below 2 + 3 = 5. A k of 0 shows nothing new, and one past the end shows every
  // box.
  std::size_t first = 0;
  for (int i = 0; i < k - 1 && i < static_cast<int>(syllables_.size()); ++i)
    first += text::utf8::characterCount(syllables_[i]);
  // Every syllable up to k: a hint never hides what an earlier one showed.
  for (std::size_t n = 0; n < boxes_.size(); ++n) {
    const bool shown = n < first + (k >= 1 && k <= static_cast<int>(syllables_.size())
                                        ? text::utf8::characterCount(syllables_[k - 1])
                                        : 0);
    if (shown && boxes_[n].letter) boxes_[n].letter->setText(boxes_[n].character);
  }
  exposedBlocks_ = k;
}

void HintHeader::hideAndRemove(std::function<void()> then) {
  auto g = group_;
  if (!g) {
    if (then) then();
    return;
  }
  engine::TweenSpec down;
  down.props = {{Prop::Y, kSlide}};
  down.delta = true;
  down.delay = kStepMs;
  down.time = kStepMs * 2;
  down.easing = screens::overShoot;
  // The callbacks hold the group itself and nothing of this object, so the header may be destroyed
  // while the strip is still sliding. If the tween is cancelled, the strip is removed but `then`
  // is not called.
  down.onComplete = [g, then = std::move(then)](engine::DisplayObject*) {
    g->removeSelf();
    if (then) then();
  };
  down.onCancel = [g](engine::DisplayObject*) { g->removeSelf(); };
  ctx_.engine->tweens().to(g, down);
}

}  // namespace velkoro::level
