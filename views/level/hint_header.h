#pragma once
// The hint strip over the footer's upper edge: the hinted word's letters in boxes, syllable by
// syllable (one syllable per piece of the word, in the order the pieces follow each other), right
// to left, with the syllables not yet revealed left empty. Each box's shape tells the letter's
// place in its syllable; the strip slides in from below and away again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/context.h"
#include "engine/core/engine.h"

namespace velkoro::level {

class HintHeader {
 public:
  static constexpr double kLetterWidth = 82;
  static constexpr double kSyllableGap = 20;
  static constexpr double kSlide = 200;
  static constexpr std::int64_t kStepMs = 200;
  static constexpr double kFontSize = 52;

  // A letter's place in its syllable and the box drawn for it.
  enum class Place { Alone, Start, Finish, Middle };
  struct BoxLook {
    const char* image;
    double rotation;
  };
  static Place placeOf(std::size_t index, std::size_t count);
  static BoxLook lookOf(Place place);
  // How far above the box's centre the letter stands: the tall and deep letters sit higher.
  static double letterOffset(std::string_view letter);
  // x of the n-th box (from 1) of syllable k (from 1) for `total` boxes in `syllables`
  // syllables, centred on centreX: right to left, a gap between syllables.
  static double boxX(int n, int k, int total, int syllables, double letterWidth, double centreX);

  // Builds the strip in parent with the first exposedBlocks syllables shown.
  HintHeader(app::Context& ctx, engine::Group* parent, std::string word, double letterWidth,
             std::vector<std::string> syllables, int exposedBlocks);
  ~HintHeader();
  HintHeader(const HintHeader&) = delete;
  HintHeader& operator=(const HintHeader&) = delete;

  // Shows the letters of syllable k (from 1) and those before it.
  void exposeSyllable(int k);
  // Slides the strip down after a moment, removes it and then calls `then`.
  void hideAndRemove(std::function<void()> then = nullptr);

  const std::shared_ptr<engine::Group>& group() const { return group_; }
  const std::string& word() const { return word_; }
  const std::vector<std::string>& syllables() const { return syllables_; }
  int exposedBlocks() const { return exposedBlocks_; }
  double height() const { return 1.5 * letterWidth_; }
  // One box per character of all the syllables, in order: the box group and its letter.
  struct Box {
    std::shared_ptr<engine::Group> group;
    std::shared_ptr<engine::TextObject> letter;
    std::string character;
  };
  const std::vector<Box>& letterViews() const { return boxes_; }
  // The number of pieces already lit on the board (set by the level's hints).
  int prevExposed = 0;

 private:
  app::Context& ctx_;
  std::shared_ptr<engine::Group> group_;
  std::string word_;
  double letterWidth_;
  std::vector<std::string> syllables_;
  int exposedBlocks_;
  std::vector<Box> boxes_;
};

}  // namespace velkoro::level
