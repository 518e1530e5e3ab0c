#pragma once
// The built-in puzzle catalogue: three source lists (word puzzles, picture-clue puzzles, picture
// puzzles) interleaved into one list of levels, 12 to a pack, with the hidden-clue marks (`mys`)
// and the time limits (`timer`) set on the records.
//
// A pack holds either two pictures (levels 4 and 12 picture puzzles, level 8 a picture-clue
// puzzle) or one (level 12 a picture puzzle, level 6 a picture-clue puzzle); the rest are word
// puzzles. The number of pictures of a pack is the value the player's settings fixed for it when
// it was first viewed, else the configuration's `imagesInPack`; 1.5 gives even packs two
// pictures and odd packs one.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/json.h"

namespace velkoro::puzzle {

using PuzzleRecord = std::shared_ptr<platform::Json>;

// The three source lists in their authored order. Entries that are not objects are dropped.
struct SourceLists {
  std::vector<platform::Json> words;
  std::vector<platform::Json> imageClues;
  std::vector<platform::Json> images;
};

// What the build reads from the settings and the configuration, as they are when it runs.
struct CatalogueInputs {
  bool isiOS = false;
  // The setting `lastPlayedLevel`.
  int lastPlayedLevel = 0;
  // The setting `packImages` entry for a pack number, when it has one.
  std::function<std::optional<double>(int pack)> packImages;
  // A configuration value by key text ("Pz_textMys", "Pz_textTimed", "Pz_jigsawTimed",
  // "Pz_imgClueTimed", "imagesInPack", "defTimer"); null when it has none.
  std::function<platform::Json(std::string_view key)> config;
};

// Built-in values used when the configuration has none.
inline constexpr double kDefaultImagesInPack = 2;
inline constexpr int kDefaultTimer = 180;
const std::vector<int>& builtInMysPositions();

// A map from a position in one source list (from 1) to a time value.
using TimerMap = std::vector<std::pair<int, double>>;
const TimerMap& builtInTextTimers();
const TimerMap& builtInJigsawTimers();
const TimerMap& builtInImgClueTimers();

// Reads a configured timer map: an object whose keys are the decimal texts of positions (or an
// array, element 0 for position 1). nullopt when the value is no map at all, so the built-in map
// applies; a map replaces the built-in one whole.
std::optional<TimerMap> readTimerMap(const platform::Json& value);
// Reads a configured list of positions (numbers or their decimal texts); nullopt when the value
// is no list.
std::optional<std::vector<int>> readPositions(const platform::Json& value);

class Catalogue {
 public:
  Catalogue() = default;
  // Builds the catalogue, consuming the source lists.
  Catalogue(SourceLists sources, const CatalogueInputs& inputs);

  // Number of regular levels.
  std::size_t size() const { return levels_.size(); }
  // The record of a level (from 1), or nullptr outside the catalogue. Records are shared: a
  // change is seen by every later lookup.
  PuzzleRecord at(int level) const;
  const std::vector<PuzzleRecord>& levels() const { return levels_; }

 private:
  std::vector<PuzzleRecord> levels_;
};

// The pattern of a pack: picture positions and the picture-clue position, as levels modulo 12.
struct PackPattern {
  std::vector<int> picturePositions;
  int imageCluePosition = 0;
};
PackPattern packPattern(int pack, double imagesInPack);

// The source lists as stored in the resources: "data/puzzles.json" in the resource folder, an
// object {"words": [...], "imageClues": [...], "images": [...]}. A missing list is empty;
// nullopt when the file is missing or not JSON.
std::optional<SourceLists> loadSourceLists(const std::string& resourceDir);
// The same from an already parsed value.
SourceLists sourceListsFromJson(const platform::Json& value);

}  // namespace velkoro::puzzle
