/*
 * Divides the catalogue into fixed packs once, at construction, and works out progress from the
 * callbacks at every query. Level records are fetched per pack on first use by getLevels(), which
 * getImage() also goes through.
 */
#include "puzzle/pack_info.h"

#include <algorithm>

namespace velkoro::puzzle {

const std::vector<std::string>& packOrdinals() {
  static const std::vector<std::string> names = {"الأولى",  "الثانية", "الثالثة", "الرابعة",
                                                 "الخامسة", "السادسة", "السابعة", "الثامنة",
                                                 "التاسعة", "العاشرة"};
  return names;
}

PackInfo::PackInfo(const Catalogue& catalogue, std::function<long()> maxSolved,
                   std::function<bool()> allOpen)
    : catalogue_(catalogue), maxSolved_(std::move(maxSolved)), allOpen_(std::move(allOpen)) {
  numOfPuzzles_ = static_cast<int>(catalogue_.size());
  // Rounds up, then applies the minimum: 25 levels need (25 + 11) / 12 = 3 packs, raised to 10.
  const int count = std::max(minimumPacks, (numOfPuzzles_ + levelsInPack - 1) / levelsInPack);
  for (int num = 1; num <= count; ++num) {
    Pack p;
    p.num = num;
    p.numericName = num > static_cast<int>(packOrdinals().size());
    p.name = p.numericName ? std::to_string(num) : packOrdinals()[num - 1];
    p.startLevel = 1 + (num - 1) * levelsInPack;
    p.endLevel = std::min(num * levelsInPack, numOfPuzzles_);
    // With 25 levels, pack 3 runs from 25 to 25 and holds 1, while pack 4 starts at 37, ends at 25
    // and gets -11.
    p.numOfLevels = p.endLevel - p.startLevel + 1;
    packs_.push_back(std::move(p));
  }
  levels_.resize(packs_.size());
}

const Pack* PackInfo::pack(int num) const {
  if (num < 1 || num > static_cast<int>(packs_.size())) return nullptr;
  return &packs_[num - 1];
}

bool PackInfo::isOpen(const Pack& p) const {
  if (allOpen_ && allOpen_()) return true;
  // Solving the level just before the pack opens it: pack 2 starts at 13 and needs 12.
  return maxSolved_() >= p.startLevel - 1;
}

bool PackInfo::isSolved(const Pack& p) const {
  if (allOpen_ && allOpen_()) return true;
  return maxSolved_() >= p.endLevel;
}

// Ignores the allOpen switch. For pack 2, a highest solved level of 15 gives 15 - 12 = 3, and 40
// is capped at 12.
int PackInfo::getNumOfSolved(const Pack& p) const {
  const long solved = maxSolved_();
  if (solved < p.startLevel - 1) return 0;
  return static_cast<int>(std::min<long>(solved - (p.startLevel - 1), levelsInPack));
}

const std::vector<PuzzleRecord>& PackInfo::getLevels(const Pack& p) {
  auto& slot = levels_.at(p.num - 1);
  // An empty optional means not fetched yet, so a pack without levels is also looked up only once.
  if (!slot) {
    slot.emplace();
    for (int level = p.startLevel; level <= p.endLevel; ++level)
      if (PuzzleRecord r = catalogue_.at(level)) slot->push_back(std::move(r));
  }
  return *slot;
}

std::string PackInfo::getImage(const Pack& p) {
  const auto& levels = getLevels(p);
  // Searches from the back, so the last level with a usable image name decides.
  for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
    const platform::Json* img = platform::member(**it, "imgRes");
    if (img && img->is_string() && !img->get<std::string>().empty())
      return "x/" + img->get<std::string>();
  }
  return "x/image.png";
}

}  // namespace velkoro::puzzle
