#pragma once
// The authoring form of the catalogue, the files a person edits:
//
// content/word_puzzles.txt and content/picture_clue_puzzles.txt, one puzzle a line in play
// order ('#' starts a comment line):
//     clue | word word word [| blocks=N] [| seed=N]
// where the clue of a picture-clue puzzle is the file name of its picture in y/.
//
// res/pictures/x_scenes.txt, the pictures of the picture puzzles in play order, each a section
// headed by its file name, with the lines the tool reads (the picture generator reads the rest):
//     [x01.png]
//     title قطة نائمة
//     grid 3                 (cut into 3 x 3 frames)
//     blocks 4               (optional)
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkoro::tool {

struct WordEntry {
  int line = 0;
  std::string clue;
  std::vector<std::string> words;
  std::optional<int> blocks;
  std::optional<uint64_t> seed;
};

struct PictureEntry {
  int line = 0;
  std::string image;
  std::string title;
  int grid = 0;
  std::optional<int> blocks;
  std::optional<uint64_t> seed;
};

// Malformed lines are reported in `errors` as "line N: ..." and left out.
std::vector<WordEntry> readWordEntries(std::string_view text, std::vector<std::string>& errors);
std::vector<PictureEntry> readPictureEntries(std::string_view text,
                                             std::vector<std::string>& errors);

}  // namespace velkoro::tool
