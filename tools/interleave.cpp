/*
 * Deals level numbers, starting from 1, out to three cursors, one per catalogue list, so each list
 * keeps its own order apart from the optional swap among the words. recordOf turns such a
 * reference back into a record of the same catalogue.
 */
#include "tools/interleave.h"

namespace velkoro::tool {

std::vector<LevelRef> interleave(const Catalogue& cat, const InterleaveOptions& options) {
  std::vector<int> wordOrder(cat.words.size());
  for (size_t i = 0; i < wordOrder.size(); ++i) wordOrder[i] = static_cast<int>(i);
  if (options.swapThirdAndFourth && wordOrder.size() >= 4) std::swap(wordOrder[2], wordOrder[3]);
  const size_t total = cat.words.size() + cat.imageClues.size() + cat.images.size();
  size_t w = 0, c = 0, p = 0;
  bool twoPictures = true;
  std::vector<LevelRef> out;
  for (size_t level = 1; level <= total; ++level) {
    const size_t pos = level % 12;
    if (pos == 1) {
      // Levels 1 and 13 give packs 1 and 2. At 1.5 images a pack, even packs get two pictures and
      // odd packs one.
      const size_t pack = (level + 11) / 12;
      const double n = options.imagesInPack;
      twoPictures = n == 2 || (pack % 2 == 0 && n == 1.5);
    }
    const bool picturePos = twoPictures ? (pos == 4 || pos == 0) : pos == 0;
    const size_t cluePos = twoPictures ? 8 : 6;
    if (picturePos && p < cat.images.size()) {
      out.push_back({ListKind::Images, static_cast<int>(p++)});
    } else if (pos == cluePos && c < cat.imageClues.size()) {
      out.push_back({ListKind::ImageClues, static_cast<int>(c++)});
    } else if (w >= cat.words.size()) {
      // A special position whose list has run out falls through to a word, so the sequence ends
      // here once words run out.
      break;
    } else {
      out.push_back({ListKind::Words, wordOrder[w++]});
    }
  }
  return out;
}

const PuzzleRecord& recordOf(const Catalogue& cat, const LevelRef& ref) {
  switch (ref.list) {
    case ListKind::Words:
      return cat.words[ref.index];
    case ListKind::ImageClues:
      return cat.imageClues[ref.index];
    case ListKind::Images:
      break;
  }
  return cat.images[ref.index];
}

}  // namespace velkoro::tool
