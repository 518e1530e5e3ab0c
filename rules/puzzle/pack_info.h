#pragma once
// The packs: the regular levels in groups of 12 consecutive levels, at least 10 packs however
// short the catalogue. Which packs are open or solved and how many of a pack's levels are solved
// follow the player's highest solved level as it is at each call; the packs screen adds opening
// conditions of its own (packs held back for daily puzzles or coins). A pack's row is drawn by
// screens/menu_rows.h.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/puzzles.h"

namespace velkoro::puzzle {

inline constexpr int levelsInPack = 12;
inline constexpr int minimumPacks = 10;

struct Pack {
  int num = 0;  // from 1
  // Packs 1 to 10 have an ordinal word ("الأولى" ...); later packs are named by their number.
  std::string name;
  bool numericName = false;
  int startLevel = 0, endLevel = 0;
  // Zero or less for the packs beyond the catalogue's end that make up the minimum of 10.
  int numOfLevels = 0;
};

// The ordinal names of packs 1 to 10.
const std::vector<std::string>& packOrdinals();
// The pack a level belongs to: (level + 11) / 12.
inline int packOf(int level) {
  return (level + levelsInPack - 1) / levelsInPack;
}

class PackInfo {
 public:
  // maxSolved: the setting `maxSolvedLevelKey` as it is now; allOpen: the debug switch. The
  // catalogue must outlive this.
  PackInfo(const Catalogue& catalogue, std::function<long()> maxSolved,
           std::function<bool()> allOpen);

  int numOfPuzzles() const { return numOfPuzzles_; }
  const std::vector<Pack>& packs() const { return packs_; }
  // The pack of that number, or null.
  const Pack* pack(int num) const;

  bool isOpen(const Pack& p) const;
  bool isSolved(const Pack& p) const;
  int getNumOfSolved(const Pack& p) const;
  // The catalogue's records of the pack's levels, in order; made on the first call and kept.
  const std::vector<PuzzleRecord>& getLevels(const Pack& p);
  // "x/" and the `imgRes` of the pack's last picture puzzle, else "x/image.png".
  std::string getImage(const Pack& p);

 private:
  const Catalogue& catalogue_;
  std::function<long()> maxSolved_;
  std::function<bool()> allOpen_;
  int numOfPuzzles_ = 0;
  std::vector<Pack> packs_;
  std::vector<std::optional<std::vector<PuzzleRecord>>> levels_;
};

}  // namespace velkoro::puzzle
