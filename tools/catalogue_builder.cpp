/*
 * Turns the three authoring texts into the catalogue's lists of records. Entries are read first
 * and laid out into levels by interleave, because the pack a word or picture-clue puzzle lands in
 * sets its default number of blocks. The puzzles are then generated on several threads, each job
 * writing only to the slots of its own entry. Reading and generating errors end up in one list,
 * and an entry that fails to generate leaves a default record in its place.
 */
#include "tools/catalogue_builder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

#include "play/letters.h"
#include "tools/generator.h"
#include "tools/interleave.h"

namespace velkoro::tool {

// The band gives the limits for the pack and the cell count picks a value within them: pack 10
// with 30 cells has 4.01 cells per block, so 7 blocks, inside 6 to 9. Packs past the table use its
// last band.
int wordPuzzleBlocks(int pack, int cells) {
  struct Band {
    int lastPack, lo, hi;
  };
  static const Band bands[] = {{1, 3, 4},  {2, 4, 5},   {3, 4, 6},   {5, 5, 7},   {7, 5, 8},
                               {10, 6, 9}, {13, 7, 10}, {16, 8, 12}, {20, 9, 13}, {99, 10, 16}};
  Band band = bands[std::size(bands) - 1];
  for (const Band& b : bands) {
    if (pack <= b.lastPack) {
      band = b;
      break;
    }
  }
  // Cells per block fall from 5 in the first pack to about 2.4 in the last.
  const double perBlock = std::max(2.4, 5.0 - (pack - 1) * 0.11);
  const int wanted = static_cast<int>(std::lround(cells / perBlock));
  // The upper limit keeps the blocks fewer than the cells, but never drops below band.lo, since
  // std::clamp needs its limits in order.
  return std::clamp(wanted, band.lo, std::min(band.hi, std::max(band.lo, cells - 1)));
}

// Rounded up, so a 3 x 3 picture gets 4 blocks and a 6 x 6 one 14.
int picturePuzzleBlocks(int grid) {
  return static_cast<int>(std::ceil(grid * grid / 2.6));
}

namespace {

// Runs job once for each index below count and returns when all are done. The calling thread works
// too, so a thread count of 1 or less starts no others. Jobs finish in no fixed order.
void runAll(size_t count, int threads, const std::function<void(size_t)>& job) {
  std::atomic<size_t> next{0};
  auto worker = [&]() {
    for (size_t i = next++; i < count; i = next++) job(i);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
}

}  // namespace

BuiltCatalogue buildCatalogue(const CatalogueSources& sources, int threads) {
  BuiltCatalogue out;
  std::vector<std::string> readErrors;
  auto words = readWordEntries(sources.wordPuzzles, readErrors);
  for (auto& e : readErrors) out.errors.push_back("word puzzles, " + e);
  readErrors.clear();
  auto clues = readWordEntries(sources.pictureCluePuzzles, readErrors);
  for (auto& e : readErrors) out.errors.push_back("picture-clue puzzles, " + e);
  readErrors.clear();
  auto pictures = readPictureEntries(sources.pictureScenes, readErrors);
  for (auto& e : readErrors) out.errors.push_back("picture scenes, " + e);

  // The pack every puzzle lands in, from the game's own interleaving.
  Catalogue shape;
  // The records here stay empty; interleave gets only the lengths of the lists to work from.
  shape.words.resize(words.size());
  shape.imageClues.resize(clues.size());
  shape.images.resize(pictures.size());
  const auto levels = interleave(shape, {.swapThirdAndFourth = false});
  // Puzzles that the levels never reach (a list longer than the others allow) count as the last
  // pack's.
  const int lastPack = static_cast<int>(levels.size() + 11) / 12;
  std::vector<int> wordPack(words.size(), lastPack), cluePack(clues.size(), lastPack);
  for (size_t l = 0; l < levels.size(); ++l) {
    const int pack = static_cast<int>(l / 12) + 1;
    if (levels[l].list == ListKind::Words) wordPack[levels[l].index] = pack;
    if (levels[l].list == ListKind::ImageClues) cluePack[levels[l].index] = pack;
  }

  Catalogue& cat = out.catalogue;
  cat.words.resize(words.size());
  cat.imageClues.resize(clues.size());
  cat.images.resize(pictures.size());
  // One slot for each entry lets the jobs report without a lock and keeps the messages in
  // authoring order.
  std::vector<std::string> errors(words.size() + clues.size() + pictures.size());
  const size_t nw = words.size(), nc = clues.size();
  runAll(errors.size(), threads, [&](size_t i) {
    std::string why;
    if (i < nw + nc) {
      const bool clue = i >= nw;
      const size_t k = clue ? i - nw : i;
      const WordEntry& e = clue ? clues[k] : words[k];
      // Ids follow the position in the list, so inserting an entry shifts the ids, and with them
      // the default seeds, of those after it.
      const int id = static_cast<int>(k) + (clue ? 1001 : 1);
      // Counts one shared cell for each word after the first: words of 5, 4 and 6 letters give 1 +
      // 4 + 3 + 5 = 13.
      int cells = 1;
      for (const auto& w : e.words) cells += static_cast<int>(splitLetters(w).size()) - 1;
      const int pack = clue ? cluePack[k] : wordPack[k];
      WordPuzzleSpec spec{.id = id,
                          .clue = e.clue,
                          .words = e.words,
                          .blocks = e.blocks.value_or(wordPuzzleBlocks(pack, cells)),
                          .seed = e.seed.value_or(static_cast<uint64_t>(id))};
      if (auto p = generateWordPuzzle(spec, &why)) {
        (clue ? cat.imageClues[k] : cat.words[k]) = std::move(*p);
      } else {
        errors[i] = std::string(clue ? "picture-clue puzzles" : "word puzzles") + ", line " +
                    std::to_string(e.line) + " (" + e.clue + "): " + why;
      }
      return;
    }
    const size_t k = i - nw - nc;
    const PictureEntry& e = pictures[k];
    const int id = static_cast<int>(k) + 2001;
    PicturePuzzleSpec spec{.id = id,
                           .title = e.title,
                           .image = e.image,
                           .grid = e.grid,
                           .size = pictureSize(e.grid),
                           .blocks = e.blocks.value_or(picturePuzzleBlocks(e.grid)),
                           .seed = e.seed.value_or(static_cast<uint64_t>(id))};
    if (auto p = generatePicturePuzzle(spec, &why)) {
      cat.images[k] = std::move(*p);
    } else {
      errors[i] = "picture scenes, line " + std::to_string(e.line) + " (" + e.image + "): " + why;
    }
  });
  for (auto& e : errors) {
    if (!e.empty()) out.errors.push_back(std::move(e));
  }
  return out;
}

}  // namespace velkoro::tool
