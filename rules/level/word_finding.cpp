/*
 * Turns a dropped block into found words, joins, feedback and a possibly solved level. startLevel
 * builds the bookkeeping from the live blocks and must run before the first drop. A word drop is
 * then classified against the words still to find, its blocks are joined, and the result is
 * marked, saved or handed to the completion; picture drops take a shorter path with no words. Both
 * paths merge blocks through join, which keeps the word lists, the live blocks and the table in
 * agreement. What the player sees or hears, and what is stored, goes through the effects.
 */
#include "level/word_finding.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "app/colors.h"
#include "app/sounds.h"
#include "engine/text/utf8.h"

namespace velkoro::level {

namespace {

using Chars = std::vector<std::string_view>;
namespace utf8 = velkoro::text::utf8;

// The position must not lie past the end of the text, or the unsigned subtraction wraps. The
// search below keeps to this, since it advances only by pieces that matched.
bool startsWithAt(const Chars& text, std::size_t at, const Chars& piece) {
  if (piece.size() > text.size() - at) return false;
  return std::equal(piece.begin(), piece.end(), text.begin() + static_cast<std::ptrdiff_t>(at));
}

// Whether text holds needle as a run of whole characters.
bool containsChars(std::string_view text, std::string_view needle) {
  // Comparing characters instead of bytes keeps a match from starting inside a multi-byte letter.
  const Chars t = utf8::characters(text);
  const Chars n = utf8::characters(needle);
  if (n.empty()) return true;
  return std::search(t.begin(), t.end(), n.begin(), n.end()) != t.end();
}

// The list without null, destroyed or repeated entries, in first-seen order.
std::vector<BlockPtr> distinctLive(const std::vector<BlockPtr>& list) {
  std::vector<BlockPtr> out;
  for (const BlockPtr& b : list) {
    if (!b || b->destroyed) continue;
    if (std::find(out.begin(), out.end(), b) == out.end()) out.push_back(b);
  }
  return out;
}

// Every non-empty cell of the block's grid, rows from the top, each right to left.
std::vector<puzzle::Pos> allCells(const Block& b) {
  std::vector<puzzle::Pos> out;
  for (int r = 1; r <= b.letters.rows(); ++r) {
    for (int c = b.letters.cols(); c >= 1; --c) {
      if (!b.letters.at(r, c).empty()) out.push_back({r, c});
    }
  }
  return out;
}

}  // namespace

WordFinding::WordFinding(LevelState& state, BlockTable& table, LevelEffects& effects)
    : state_(state), table_(table), effects_(effects) {}

// Rebuilds the word bookkeeping from the blocks' own word lists. A picture puzzle ends up with
// none.
void WordFinding::startLevel() {
  state_.words2Blocks.clear();
  state_.wordToOrientation.clear();
  state_.wordsBlocksOrder.clear();
  state_.remainWords.clear();
  if (state_.isPicture) return;
  for (const BlockPtr& b : state_.blocks) {
    for (const std::string& w : b->blockWords) state_.words2Blocks[w].push_back(b);
  }
  for (const auto& [word, list] : state_.words2Blocks) {
    // A word with a single block is already complete, as in a reopened level, so it doesn't count
    // as remaining.
    if (list.size() > 1) state_.remainWords.insert(word);
  }
  // Without the new game mode a word's blocks are ordered only when the word is found.
  if (!state_.newGameMode) return;
  for (const std::string& word : state_.remainWords) {
    orderWordBlocks(word);
    if (auto o = wordOrientation(word)) state_.wordToOrientation[word] = *o;
  }
}

// For a level that opens with words already complete: with no word passed as new, they get the
// quiet colouring and no report.
void WordFinding::markAllFoundWords() {
  if (state_.isPicture) return;
  for (const BlockPtr& b : state_.blocks) markFoundWords(*b, {});
}

// Results follow the catalogue order, and a word listed twice is reported once. With GARDEN still
// remaining, the candidate "GARDENv" makes it found and "GARDENx" almost formed; once found, it is
// ignored.
Classified WordFinding::classifyCandidates(const std::vector<std::string>& candidates) const {
  // A candidate is a whole spanning text with its mark, so a word is found exactly when some
  // candidate is the word followed by "v" (almost formed: by "x").
  const std::unordered_set<std::string> texts(candidates.begin(), candidates.end());
  Classified out;
  std::set<std::string> seen;
  for (const std::string& word : state_.words()) {
    if (!state_.remainWords.count(word) || !seen.insert(word).second) continue;
    if (texts.count(word + "v")) out.found.push_back(word);
    if (texts.count(word + "x")) out.almost.push_back(word);
  }
  return out;
}

// Finds the neighbours that may be joined before their word is complete. A pair counts when it
// runs the word's way, follows the stored block order and its joined text occurs in the word. With
// GA, RD, EN in blocks 1, 2, 3 the pairs (1, 2) and (2, 3) pass, while 1 beside 3 does not.
PartialJoins WordFinding::findPartialJoins(const std::vector<puzzle::JoinCandidate>& pairs,
                                           const std::vector<std::string>& found) const {
  PartialJoins out;
  const auto& words = state_.words();
  for (const puzzle::JoinCandidate& p : pairs) {
    if (p.index < 1 || p.index > static_cast<int>(words.size()) || !p.first || !p.second) {
      continue;
    }
    const std::string& word = words[static_cast<std::size_t>(p.index - 1)];
    auto o = state_.wordToOrientation.find(word);
    if (o == state_.wordToOrientation.end() || o->second != p.orientation) continue;
    if (!state_.wordsBlocksOrder.count({word, p.first->id, p.second->id})) continue;
    if (!containsChars(word, p.firstText + p.secondText)) continue;
    for (const Block* b : {p.first, p.second}) {
      // The joins need owning pointers, so a block that is no longer live drops out here.
      BlockPtr sp = shared(b);
      if (sp && std::find(out.blocks.begin(), out.blocks.end(), sp) == out.blocks.end()) {
        out.blocks.push_back(sp);
      }
    }
    // A word completed by this move still gives its blocks to the join, but is not listed as a
    // partial one.
    if (std::find(found.begin(), found.end(), word) == found.end() &&
        std::find(out.words.begin(), out.words.end(), word) == out.words.end()) {
      out.words.push_back(word);
    }
  }
  return out;
}

void WordFinding::onBlockDropped(const puzzle::DropReport& drop) {
  if (!drop.block) return;
  if (drop.picture) {
    onPictureBlockMoved(*drop.block, drop.group);
  } else {
    onWordBlockMoved(*drop.block, drop.words, drop.candidates ? &*drop.candidates : nullptr);
  }
}

// Carries out a word move from its texts to the joined blocks. Classification comes first because
// it reads the remaining words, which are then reduced by the found ones. The best result picks
// the one sound: found, partly joined, almost formed, nothing.
void WordFinding::onWordBlockMoved(Block& /*moved*/, const std::vector<std::string>& candidates,
                                   const std::vector<puzzle::JoinCandidate>* pairs) {
  const Classified cls = classifyCandidates(candidates);
  PartialJoins partial;
  if (pairs) partial = findPartialJoins(*pairs, cls.found);

  countFoundMove(cls.found.size());
  countIdleMove(static_cast<int>(cls.found.size()));
  // Must happen before markFoundWords and the word reminder: the first skips words that still
  // remain, the second would otherwise name a word just found.
  for (const std::string& w : cls.found) state_.remainWords.erase(w);

  if (!cls.found.empty()) {
    effects_.playSound(app::sounds::correct);
  } else if (!partial.blocks.empty()) {
    effects_.playSound(app::sounds::partCorrect);
  } else if (!cls.almost.empty()) {
    effects_.playSound(app::sounds::almostCorrect);
  } else {
    effects_.playSound(app::sounds::blockDown);
    effects_.moveMade();
    return;
  }

  if (cls.found.empty() && partial.blocks.empty()) {
    markAlmostFormed(cls.almost.front());
    return;
  }

  if (state_.newGameMode) {
    if (!partial.blocks.empty()) {
      if (BlockPtr joined = join(partial.blocks, /*reorder=*/true)) {
        // One call for each word that grew without being completed.
        for (std::size_t i = 0; i < partial.words.size(); ++i) effects_.enlightShadow(*joined);
        markFoundWords(*joined, cls.found);
      }
    }
  } else {
    // The lists are put in spelling order while their blocks are still separate; the joins below
    // replace those blocks.
    for (const std::string& w : cls.found) orderWordBlocks(w);
    BlockPtr last;
    for (const std::string& w : cls.found) {
      auto it = state_.words2Blocks.find(w);
      if (it == state_.words2Blocks.end()) continue;
      // A copy, because join rewrites the stored list. Found words may share blocks: with one word
      // on 1, 2 and another on 2, 3, the first join J turns the second list into J, 3, and the
      // next join merges these.
      const std::vector<BlockPtr> list = it->second;
      if (BlockPtr joined = join(list, /*reorder=*/false)) last = joined;
      state_.words2Blocks.erase(w);
    }
    if (last) {
      for (const std::string& w : cls.found) {
        if (const auto* pos = last->getWordPositions(w)) effects_.markCorrect(*last, *pos, false);
      }
    }
  }

  // One block left means that everything has been joined; this is the only test for a solved
  // level.
  const bool solved = state_.blocks.size() == 1;
  onWordFound(cls.found, solved);
  onFoundItem(solved);
  if (solved) effects_.startCompletion(state_.isAndroid ? 300 : 0);
  effects_.moveMade();
}

// The group names the blocks that now fit together; an empty one means that the move joined
// nothing. Two live blocks at least are needed for a join, and without one nothing is marked or
// saved.
void WordFinding::onPictureBlockMoved(Block& /*moved*/, const std::vector<Block*>& group) {
  countIdleMove(static_cast<int>(group.size()));
  if (group.empty()) {
    effects_.playSound(app::sounds::blockDown);
    return;
  }
  effects_.playSound(app::sounds::correct);
  std::vector<BlockPtr> list;
  for (const Block* b : group) {
    if (BlockPtr sp = shared(b)) list.push_back(sp);
  }
  BlockPtr joined = join(list, /*reorder=*/false);
  if (!joined) return;
  // A picture has no words to point at, so the whole joined block is marked.
  effects_.markCorrect(*joined, allCells(*joined), false);
  if (auto edges = savedPictureEdges(); edges && *edges > 0) {
    effects_.drawEdge(*joined, static_cast<int>(*edges), state_.imgRows, state_.imgCols);
  }
  const bool solved = state_.blocks.size() == 1;
  onFoundItem(solved);
  if (solved) effects_.startCompletion(0);
}

// Counts moves in a row without a result, and hides an open bubble on each move. A result resets
// the count.
void WordFinding::countIdleMove(int count) {
  effects_.hideBubble();
  if (count > 0) {
    state_.dummyMoves = 0;
    return;
  }
  // Tested for equality, so the bubble appears once when the limit is reached and not on the idle
  // moves after it, until a result restarts the count.
  if (++state_.dummyMoves != word_finding::idleMovesForBubble) return;
  if (effects_.skipButtonVisible()) {
    effects_.showSkipBubble(300);
  } else {
    effects_.showHintBubble(300);
  }
}

// Marks the complete words that lie in the block. Words found by this move get the correct mark,
// and a report in the first levels; those found earlier are merely coloured again, as the block
// may be a fresh one made by a join.
void WordFinding::markFoundWords(Block& block, const std::vector<std::string>& newlyFound) {
  std::set<std::string> seen;
  for (const std::string& word : state_.words()) {
    if (state_.remainWords.count(word) || !seen.insert(word).second) continue;
    const std::vector<puzzle::Pos>* pos = block.getWordPositions(word);
    if (!pos) continue;
    if (std::find(newlyFound.begin(), newlyFound.end(), word) != newlyFound.end()) {
      effects_.markCorrect(block, *pos, state_.colorFoundWords);
      if (!state_.isDaily && state_.levelIndex <= 6) {
        effects_.report("FoundWords", std::to_string(state_.levelIndex), word);
      }
    } else if (state_.colorFoundWords) {
      effects_.markFoundWord(block, *pos);
    }
  }
}

// Between joins the progress is saved and the view refitted. The last join does neither, and
// instead swaps a disguised clue for the real one.
void WordFinding::onFoundItem(bool isLast) {
  if (!isLast) {
    effects_.saveProgress();
    effects_.fitView();
    return;
  }
  if (state_.orgClue) {
    state_.clue = *state_.orgClue;
    // Emptied so that the clue is revealed once.
    state_.orgClue.reset();
    effects_.revealClue(state_.clue);
  }
}

// Also runs when a move joined pieces without completing a word. Either way a hint saved for this
// puzzle is used up; one saved for another puzzle stays.
void WordFinding::onWordFound(const std::vector<std::string>& /*found*/, bool isLast) {
  const bool hintSaved = hintSavedForPuzzle();
  if (state_.isDaily) effects_.dailyPuzzlePlayed();
  if (!isLast) {
    if (auto word = firstRemainingWord()) effects_.scheduleWordReminder(*word);
  }
  if (hintSaved) {
    effects_.clearSavedHint();
    effects_.removeHintHeader();
  }
}

// Finds an order in which the blocks' pieces spell the word exactly, by trying pieces from the
// front and stepping back from dead ends. For ANANAS with pieces ANA, AN, S, starting with ANA
// leaves NAS, which no piece begins; starting with AN leaves ANAS, then ANA and S complete it.
// Returns false and keeps the list as it was when no order fits or the word is unknown.
bool WordFinding::orderWordBlocks(const std::string& word) {
  auto it = state_.words2Blocks.find(word);
  if (it == state_.words2Blocks.end()) return false;
  std::vector<BlockPtr>& list = it->second;

  struct Piece {
    Chars text;
    BlockPtr block;
  };
  // The runs as texts must outlive their character views.
  std::vector<std::string> runs;
  std::vector<BlockPtr> owners;
  // An ordered list may hold a block twice; without this its runs would be collected twice and
  // could not fit the word.
  for (const BlockPtr& b : distinctLive(list)) {
    for (std::string& run : b->getWordLetterRuns(word)) {
      if (run.empty()) continue;
      runs.push_back(std::move(run));
      owners.push_back(b);
    }
  }
  // The views are taken only after the last run is added: a growing vector moves its strings, and
  // short ones carry their characters with them.
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    pieces.push_back({utf8::characters(runs[i]), owners[i]});
  }
  const Chars target = utf8::characters(word);

  std::vector<bool> used(pieces.size(), false);
  std::vector<std::size_t> order;
  std::function<bool(std::size_t)> search = [&](std::size_t at) -> bool {
    // Reaching the end is not enough: a piece left over means that this order is wrong.
    if (at == target.size()) return order.size() == pieces.size();
    // Pieces with the same text leave the same rest to place: trying one is enough.
    std::vector<const Chars*> tried;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (used[i] || !startsWithAt(target, at, pieces[i].text)) continue;
      if (std::any_of(tried.begin(), tried.end(),
                      [&](const Chars* t) { return *t == pieces[i].text; })) {
        continue;
      }
      tried.push_back(&pieces[i].text);
      used[i] = true;
      order.push_back(i);
      if (search(at + pieces[i].text.size())) return true;
      order.pop_back();
      used[i] = false;
    }
    return false;
  };

  const bool ok = !pieces.empty() && search(0);
  if (ok) {
    std::vector<BlockPtr> ordered;
    // A block that supplied two pieces is entered twice here, at the place of each.
    for (std::size_t i : order) ordered.push_back(pieces[i].block);
    list = std::move(ordered);
  }
  if (state_.newGameMode) {
    // These neighbour pairs are what findPartialJoins checks. The set only grows here; startLevel
    // empties it.
    for (std::size_t k = 0; k + 1 < list.size(); ++k) {
      state_.wordsBlocksOrder.insert({word, list[k]->id, list[k + 1]->id});
    }
  }
  return ok;
}

// Takes the direction from the first block that shows it: 1 along a row, 2 down a column. Two
// letters of the word in one block settle it by their shared row or column. Without an answer the
// word gets no entry, and findPartialJoins then passes over it.
std::optional<int> WordFinding::wordOrientation(const std::string& word) const {
  auto it = state_.words2Blocks.find(word);
  if (it == state_.words2Blocks.end()) return std::nullopt;
  for (const BlockPtr& b : it->second) {
    if (!b) continue;
    const std::vector<puzzle::Pos>* pos = b->getWordPositions(word);
    if (!pos || pos->empty()) continue;
    if (pos->size() >= 2) {
      const puzzle::Pos p = (*pos)[0], q = (*pos)[1];
      if (p.r == q.r) return 1;
      if (p.c == q.c) return 2;
      continue;
    }
    // One cell: a crossing word through it tells the way this one does not run.
    const puzzle::Pos p = pos->front();
    auto filled = [&](int r, int c) { return b->letters.at(r, c).isLetter(); };
    // A letter to the left or right belongs to a word along the row, so this one must run down.
    if (filled(p.r, p.c - 1) || filled(p.r, p.c + 1)) return 2;
    if (filled(p.r - 1, p.c) || filled(p.r + 1, p.c)) return 1;
  }
  return std::nullopt;
}

std::optional<std::string> WordFinding::firstRemainingWord() const {
  for (const std::string& word : state_.words()) {
    if (state_.remainWords.count(word)) return word;
  }
  // Reached when the remaining words come from the blocks' lists but are absent from the puzzle's
  // answer words.
  if (!state_.remainWords.empty()) return *state_.remainWords.begin();
  return std::nullopt;
}

// Finds the owning pointer by address, without reading the block, and gives null for one that is
// not live.
BlockPtr WordFinding::shared(const Block* block) const {
  for (const BlockPtr& b : state_.blocks) {
    if (b.get() == block) return b;
  }
  return nullptr;
}

// Merges the blocks into one and puts it in their place wherever they were recorded. Returns null,
// with the bookkeeping untouched, when fewer than two live blocks are given or the table makes no
// joined block.
BlockPtr WordFinding::join(const std::vector<BlockPtr>& blocks, bool reorder) {
  // Taken as a copy first, since the caller's list may be among those changed below.
  const std::vector<BlockPtr> parts = distinctLive(blocks);
  // A single block has nothing to join with.
  if (parts.size() < 2) return nullptr;
  BlockPtr joined = table_.unifyBlocks(parts);
  if (!joined) return nullptr;
  auto isPart = [&](const BlockPtr& b) {
    return std::find(parts.begin(), parts.end(), b) != parts.end();
  };

  for (auto& [word, list] : state_.words2Blocks) {
    if (std::none_of(list.begin(), list.end(), isPart)) continue;
    std::vector<BlockPtr> out;
    bool placed = false;
    for (const BlockPtr& b : list) {
      if (!isPart(b)) {
        // The first part's place goes to the joined block and the other parts vanish: 1, 2, 3 with
        // 1 and 2 joined becomes J, 3.
        out.push_back(b);
      } else if (!placed) {
        out.push_back(joined);
        placed = true;
      }
    }
    list = std::move(out);
    // Joining the outer blocks of 1, 2, 3 leaves J, 2, although the word runs J, 2, J; ordering
    // again restores the second entry and records the new ids' pairs.
    if (reorder) orderWordBlocks(word);
  }

  auto& live = state_.blocks;
  live.erase(std::remove_if(live.begin(), live.end(), isPart), live.end());
  // The parts are destroyed only after the joined block exists and has taken their place in the
  // lists.
  for (const BlockPtr& b : parts) b->destroy();
  live.push_back(joined);
  // The table gets the new list at once, so that it no longer works with the destroyed parts.
  table_.setBlocks(live);
  return joined;
}

void WordFinding::countFoundMove(std::size_t found) {
  if (found == 0) {
    state_.foundConseq = 0;
  } else if (++state_.foundConseq == 3 && !state_.isDaily &&
             state_.levelIndex > effects_.maxSolvedLevel() && state_.levelIndex > 12) {
    effects_.unlockAchievement("3words");
  }
  // Exactly three words in a single move, whatever the level, daily puzzle included.
  if (found == 3) effects_.unlockAchievement("smart");
}

// Colours the word's tiles one after another, at 50, 100, 150 ms and so on, then explains the near
// miss in a popup. Without tiles on the board there is neither.
void WordFinding::markAlmostFormed(const std::string& word) {
  auto tiles = table_.board().getBlocks(word);
  if (!tiles || tiles->empty()) return;
  std::int64_t delay = 0;
  for (const puzzle::WordTile& t : *tiles) {
    delay += 50;
    if (t.block) effects_.markTile(*t.block, t.row, t.col, delay, app::colors::red);
  }
  const std::int64_t shown = effects_.almostFoundPopupsShown();
  // The tiles are coloured on each near miss, but the explanation stops once it has been shown
  // often enough.
  if (shown >= word_finding::almostFoundPopupLimit) return;
  effects_.setAlmostFoundPopupsShown(shown + 1);
  effects_.showPopup({.title = word,
                      .titleSize = 50,
                      .text = std::string(word_finding::almostFoundText),
                      .button = std::string(word_finding::almostFoundButton),
                      .width = 660,
                      .height = 500,
                      .closeable = true,
                      .delayMs = 750});
}

bool WordFinding::hintSavedForPuzzle() const {
  return effects_.hintSavedFor(state_.hintKey);
}

// For a picture the saved hint holds a number in place of a word. Nothing is returned when the
// hint belongs to another puzzle, and the caller draws edges only for a number above 0.
std::optional<std::int64_t> WordFinding::savedPictureEdges() const {
  if (!hintSavedForPuzzle()) return std::nullopt;
  return platform::asInt(effects_.savedHintWord());
}

}  // namespace velkoro::level
