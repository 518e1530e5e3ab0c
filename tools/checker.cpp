/*
 * Checks puzzle records for faults, one at a time or as a whole catalogue, and describes each
 * fault in a line of text. A record passes through stages: its own fields and blocks, then a
 * solved arrangement, then its starting position, then a playthrough with the game's rules. A
 * stage that finds faults ends the check, since the later ones build on what it has established.
 * The catalogue check runs this on each record and adds the rules that span the lists, such as ids
 * used once, and an optional summary of the packs.
 */
#include "tools/checker.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <set>

#include "play/game_level.h"
#include "play/letters.h"
#include "play/solver.h"
#include "tools/interleave.h"

namespace velkoro::tool {

using puzzle::Pos;

// Reads the size from the first 24 bytes alone: the 8-byte signature, the length and name of the
// IHDR chunk, then width and height. Returns {0, 0} for a file that is missing, too short or not a
// PNG; the picture data itself is not looked at.
std::pair<int, int> pngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return {0, 0};
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(sig, sig + 8, h) || std::string(h + 12, h + 16) != "IHDR") return {0, 0};
  // PNG numbers have their high byte first: the bytes 0, 0, 2, 208 give 2 * 256 + 208 = 720.
  auto be = [&](int at) {
    return static_cast<int>((h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]);
  };
  return {be(16), be(20)};
}

bool isWebAddress(const std::string& s) {
  return s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0;
}

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
  // The length is compared first, because the unsigned subtraction would wrap round for a string
  // shorter than the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A picture named by a catalogue record: a plain file name in its folder, nothing that could
// reach elsewhere.
bool plainPictureName(const std::string& s) {
  // Any ".." is refused, even inside a name such as "a..b.png", and the ending must be in lower
  // case.
  return !s.empty() && s.find('/') == std::string::npos && s.find('\\') == std::string::npos &&
         s.find("..") == std::string::npos && (endsWith(s, ".png") || endsWith(s, ".jpg"));
}

// Walks from one filled cell to its filled neighbours and compares the number reached with the
// number there is. Cells touching only at a corner are not connected, and a block with no filled
// cell fails.
bool connected(const BlockRecord& b) {
  std::set<Pos> cells;
  for (int r = 0; r < b.rows; ++r) {
    for (int c = 0; c < b.cols; ++c) {
      if (b.letters[r][c]) cells.insert({r, c});
    }
  }
  if (cells.empty()) return false;
  std::set<Pos> seen{*cells.begin()};
  std::deque<Pos> queue{*cells.begin()};
  while (!queue.empty()) {
    const Pos p = queue.front();
    queue.pop_front();
    for (Pos d : {Pos{0, 1}, Pos{1, 0}, Pos{0, -1}, Pos{-1, 0}}) {
      const Pos q{p.r + d.r, p.c + d.c};
      // A cell is marked when it is queued, not when it is taken out, so it enters the queue only
      // once.
      if (cells.count(q) && seen.insert(q).second) queue.push_back(q);
    }
  }
  return seen.size() == cells.size();
}

// A width of 0 means the record gives no size, as with picture clues; the file then only has to be
// a PNG.
void checkPictureFile(const std::string& name, const std::string& folder, int w, int h,
                      const CheckOptions& options, std::vector<std::string>& faults) {
  if (options.resDir.empty()) return;
  const std::string path = options.resDir + "/" + folder + "/" + name;
  const auto [pw, ph] = pngSize(path);
  if (pw == 0) {
    faults.push_back("the picture " + folder + "/" + name + " is missing or not a PNG");
  } else if (w > 0 && (pw != w || ph != h)) {
    faults.push_back("the picture " + folder + "/" + name + " is " + std::to_string(pw) + "x" +
                     std::to_string(ph) + ", the record says " + std::to_string(w) + "x" +
                     std::to_string(h));
  }
}

// Checks each filled cell of the blocks against the word list. Word indexes count from 1, so with
// 5 words both 0 and 6 are faults.
void checkWordCells(const PuzzleRecord& p, std::vector<std::string>& faults) {
  const int n = static_cast<int>(p.words.size());
  for (size_t b = 0; b < p.blocks.size(); ++b) {
    const auto& rec = p.blocks[b];
    for (int r = 0; r < rec.rows; ++r) {
      for (int c = 0; c < rec.cols; ++c) {
        const auto& cell = rec.letters[r][c];
        if (!cell) continue;
        const std::string at = "block " + std::to_string(b + 1) + " cell (" +
                               std::to_string(r + 1) + "," + std::to_string(c + 1) + ")";
        if (!isArabicLetter(cell->letter)) {
          faults.push_back(at + ": \"" + cell->letter + "\" is not one Arabic letter");
        }
        if (cell->words.empty() || cell->words.size() > 2) {
          faults.push_back(at + ": a letter belongs to one word, or to two where they cross");
        }
        std::set<int> seen;
        for (int w : cell->words) {
          if (w < 1 || w > n)
            faults.push_back(at + ": word index " + std::to_string(w) + " is not one of the " +
                             std::to_string(n) + " words");
          if (!seen.insert(w).second) faults.push_back(at + ": a word index is repeated");
        }
      }
    }
  }
}

// The starting position must not give away part of the solution: no two blocks on one cell, no
// word already formed and no blocks already joined as they will be in the end. Expects a record
// that passed the earlier stages of checkRecord.
void checkStart(const PuzzleRecord& p, std::vector<std::string>& faults) {
  std::map<Pos, int> owner;
  bool overlap = false;
  for (size_t b = 0; b < p.blocks.size(); ++b) {
    const auto& rec = p.blocks[b];
    for (int r = 0; r < rec.rows; ++r) {
      for (int c = 0; c < rec.cols; ++c) {
        if (!rec.letters[r][c]) continue;
        // A block's own cells count from its top left corner, so its place on the board is added
        // to compare blocks with each other.
        const Pos at{rec.row + r, rec.col + c};
        // try_emplace leaves an existing owner alone, so on a clash the iterator still gives the
        // earlier block for the message.
        auto [it, fresh] = owner.try_emplace(at, static_cast<int>(b) + 1);
        // One overlap is enough to refuse the start, so further cells are not reported.
        if (!fresh && !overlap) {
          faults.push_back("at the start blocks " + std::to_string(it->second) + " and " +
                           std::to_string(b + 1) + " both cover board cell (" +
                           std::to_string(at.r) + "," + std::to_string(at.c) + ")");
          overlap = true;
        }
      }
    }
  }
  if (overlap) return;
  const GameLevel level(p);
  const puzzle::Board& board = level.board();
  if (!board.inRect) return;
  if (p.isPicture()) {
    // Pictures have no words to look for, so a block that already has a matching neighbour is the
    // fault, and the first one ends the search.
    for (const auto& b : level.state().blocks) {
      if (!board.getAdjacentGroups(b->getBorder(), *b).empty()) {
        faults.push_back("at the start block " + std::to_string(b->id) +
                         " already fits a neighbour as in the picture");
        return;
      }
    }
    return;
  }
  const level::Classified c = level.finder().classifyCandidates(board.getWords());
  for (const auto& w : c.found) faults.push_back("the start already forms \"" + w + "\"");
  for (const auto& w : c.almost) faults.push_back("the start already spells \"" + w + "\"");
  const auto pairs = board.getJoinCandidates(*board.inRect);
  // The words already found are handed over together with the joins; those words have been
  // reported just above.
  if (!level.finder().findPartialJoins(pairs, c.found).blocks.empty()) {
    faults.push_back("at the start some blocks already stand joined as neighbours of a word");
  }
}

}  // namespace

// Returns an empty list for a record that passes. Within the first stage the faults are collected
// together, so one run shows as many as it can.
std::vector<std::string> checkRecord(const PuzzleRecord& p, const CheckOptions& options) {
  std::vector<std::string> faults;
  if (p.blocks.empty()) faults.push_back("no blocks");
  for (size_t b = 0; b < p.blocks.size(); ++b) {
    if (!connected(p.blocks[b])) {
      faults.push_back("block " + std::to_string(b + 1) + " is not in one piece");
    }
  }
  if (p.isPicture()) {
    if (p.clue.empty()) faults.push_back("no title");
    if (options.daily ? !(isWebAddress(p.imgRes) || plainPictureName(p.imgRes))
                      : !plainPictureName(p.imgRes)) {
      faults.push_back("imgRes \"" + p.imgRes + "\" is not a picture file name");
    } else if (!options.daily) {
      // Reached only with a plain file name, so the path built from it stays inside the picture
      // folder.
      checkPictureFile(p.imgRes, "x", p.imgW, p.imgH, options, faults);
    }
    // The range comes first because the next test divides by the rows and columns, which could be
    // zero in a bad record. A width of 720 divides into 5 columns of 144.
    if (p.imgRows < 3 || p.imgRows > 6 || p.imgCols < 3 || p.imgCols > 6) {
      faults.push_back("the picture must be cut into 3 to 6 rows and columns");
    } else if (p.imgW % p.imgCols != 0 || p.imgH % p.imgRows != 0) {
      faults.push_back("the picture's size does not divide into whole frames");
    }
    for (size_t b = 0; b < p.blocks.size(); ++b) {
      const int n = p.blocks[b].cellCount();
      if (n > 4) {
        faults.push_back("block " + std::to_string(b + 1) + " holds " + std::to_string(n) +
                         " frames, more than 4");
      }
    }
  } else {
    if (p.clue.empty()) faults.push_back("no clue");
    if (p.isPictureClue()) {
      if (options.daily ? !(isWebAddress(p.clue) || plainPictureName(p.clue))
                        : !plainPictureName(p.clue)) {
        faults.push_back("the picture clue \"" + p.clue + "\" is not a picture file name");
      } else if (!options.daily) {
        checkPictureFile(p.clue, "y", 0, 0, options, faults);
      }
    }
    if (p.words.size() < 3 || p.words.size() > 8) {
      faults.push_back("a puzzle has 3 to 8 answer words, not " + std::to_string(p.words.size()));
    }
    std::set<std::string> seen;
    for (const auto& w : p.words) {
      // answerWordFault gives the reason as text, and an empty text means the word is accepted.
      if (auto why = answerWordFault(w); !why.empty()) {
        faults.push_back("the word \"" + w + "\" " + why);
      }
      if (!seen.insert(w).second) faults.push_back("the word \"" + w + "\" is repeated");
    }
    checkWordCells(p, faults);
  }
  // Solving and playing need a well-formed record, so any fault so far ends the check here.
  if (!faults.empty()) return faults;

  std::string why;
  const auto solution = solveLayout(p, &why);
  if (!solution) {
    faults.push_back("no solved arrangement: " + why);
    return faults;
  }
  // A word lying whole in one block needs no move, so with no words left to form at the start
  // there would be nothing to play.
  if (!p.isPicture() && GameLevel(p).state().remainWords.empty()) {
    faults.push_back("no word needs forming: each lies in one block");
  }
  checkStart(p, faults);
  if (!faults.empty()) return faults;
  // A solved arrangement alone is not enough; the game's own rules have to lead to it as well.
  const Playthrough play = playToSolution(p, *solution);
  if (!play.solved) {
    faults.push_back("the game's rules do not solve it: " + play.failure);
  }
  return faults;
}

// Faults carry the list's name and the puzzle's id in front. The summary may be null, and is
// filled in even when there are faults.
std::vector<std::string> checkCatalogue(const Catalogue& cat, const CheckOptions& options,
                                        CatalogueSummary* summary) {
  std::vector<std::string> faults;
  // One set serves all three lists, so an id may not appear twice anywhere in the catalogue.
  std::set<int> ids;
  struct List {
    const std::vector<PuzzleRecord>* records;
    const char* name;
    int firstId;
  };
  const List lists[] = {{&cat.words, "word puzzle", 1},
                        {&cat.imageClues, "picture-clue puzzle", 1001},
                        {&cat.images, "picture puzzle", 2001}};
  for (const List& list : lists) {
    for (const auto& p : *list.records) {
      const std::string who = std::string(list.name) + " " + std::to_string(p.id) + ": ";
      // Each list owns 1000 ids: 1 to 1000, 1001 to 2000 and 2001 to 3000, in step with the
      // numbers the builder gives out.
      if (p.id < list.firstId || p.id >= list.firstId + 1000) {
        faults.push_back(who + "the id lies outside " + std::to_string(list.firstId) + " to " +
                         std::to_string(list.firstId + 999));
      }
      if (!ids.insert(p.id).second) faults.push_back(who + "the id is used twice");
      // The first id tells the lists apart here, so changing it in the table above means changing
      // it here too.
      const bool kindOk = list.firstId == 2001   ? p.isPicture()
                          : list.firstId == 1001 ? !p.isPicture() && p.isPictureClue()
                                                 : !p.isPicture() && !p.isPictureClue();
      if (!kindOk) faults.push_back(who + "the record does not belong in this list");
      for (const auto& f : checkRecord(p, options)) faults.push_back(who + f);
    }
  }
  // The order of these tests matters: the list and then the word count are checked before the
  // third word is read.
  if (cat.words.empty() || cat.words[0].words.size() < 3 ||
      cat.words[0].words[2] != "\xD8\xA7\xD9\x84\xD8\xA3\xD8\xB1\xD8\xA8\xD8\xB9\xD8\xA7\xD8\xA1") {
    faults.push_back(
        "the first word puzzle's third word must be \"الأربعاء\" (the training "
        "moves it)");
  }
  // The built-in hidden clues and timers name word puzzles up to 231, picture puzzles up to 26
  // and picture-clue puzzle 5.
  if (cat.words.size() < 231 || cat.images.size() < 26 || cat.imageClues.size() < 5) {
    faults.push_back(
        "too few puzzles for the built-in hidden clues and timers (231 word, 26 "
        "picture and 5 picture-clue puzzles at least)");
  }
  if (summary) {
    // Laid out without the swap, since the pattern tested below is written for that order.
    const auto levels = interleave(cat, {.swapThirdAndFourth = false});
    summary->words = static_cast<int>(cat.words.size());
    summary->imageClues = static_cast<int>(cat.imageClues.size());
    summary->images = static_cast<int>(cat.images.size());
    summary->levels = static_cast<int>(levels.size());
    // Rounded up, so a part-filled last pack counts: 30 levels make 3 packs, of which 2 are full.
    summary->packs = (summary->levels + 11) / 12;
    summary->fullPacks = summary->levels / 12;
    summary->twoPicturePacks = 0;
    // Only full packs are visited, which keeps pack * 12 + k within the levels.
    for (int pack = 0; pack < summary->fullPacks; ++pack) {
      bool pattern = true;
      for (int k = 0; k < 12; ++k) {
        const ListKind kind = levels[pack * 12 + k].list;
        // Counting from 1, levels 4 and 12 of the pack must be pictures, level 8 a picture clue
        // and the rest words.
        const ListKind want = (k == 3 || k == 11) ? ListKind::Images
                              : k == 7            ? ListKind::ImageClues
                                                  : ListKind::Words;
        pattern = pattern && kind == want;
      }
      summary->twoPicturePacks += pattern;
    }
  }
  return faults;
}

}  // namespace velkoro::tool
