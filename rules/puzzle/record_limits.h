#pragma once
// The most a downloaded puzzle record (a day's puzzle file) may ask of the game. A record is read
// into blocks, tile views, a picture sheet and laid-out texts, and each of those costs memory in
// proportion to what the record says: without bounds a 1 MB file can ask for gigabytes (blocks
// repeated thousands of times, a 10000 × 10000 picture grid, a clue of a third of a million
// letters). The limits stand well above anything the catalogue holds (its largest records: 16
// blocks of 52 cells in all, blocks of 6 × 5, a 6 × 6 grid of a 512 × 512 picture, clues of 42
// bytes, 8 words of 9 letters), and low enough that the worst record within them costs at most
// some 20 MB more than an ordinary day's. The cells are what cost (each is a tile with its own
// letter, shadow and outline, and a block is drawn as a whole, so a large block costs more than
// its cells apart): 200 cells in blocks of 10 × 10 took 17 to 19 MB more than a day of the
// catalogue's size, a single 16 × 16 block 45 MB more; blocks of at most 8 × 8 keep the worst
// well inside. A record beyond them is refused whole, as a file that does not decode is.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/json.h"

namespace velkoro::puzzle::record {

struct Limits {
  static constexpr std::int64_t maxBlocks = 64;
  static constexpr std::int64_t maxBlockSide = 8;         // rows or cols of one block
  static constexpr std::int64_t maxCells = 200;           // rows × cols summed over the blocks
  static constexpr std::int64_t maxCellLetterBytes = 32;  // one cell's letter (UTF-8)
  static constexpr std::int64_t maxCellWords = 16;        // word indices one cell lists
  static constexpr std::int64_t maxClueBytes = 1024;      // the clue text (UTF-8)
  static constexpr std::int64_t maxWords = 64;
  static constexpr std::int64_t maxWordBytes = 64;
  static constexpr std::int64_t maxPictureSide = 8192;  // imgW, imgH in pixels
  static constexpr std::int64_t maxPictureGrid = 64;    // imgRows, imgCols
};

// Null when the record stays within Limits; otherwise what lies beyond them, in a few words
// ("imgRows 10000 (at most 64)"). Fields of another type than the reader expects are not
// looked at: the reader takes them as absent.
std::optional<std::string> beyondLimits(const platform::Json& record);

}  // namespace velkoro::puzzle::record
