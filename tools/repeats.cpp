/*
 * Finds answer words that come back: twice in one puzzle, in a later puzzle that shares much of an
 * earlier one, across all earlier levels, or in the puzzle's own clue. Answers are matched by the
 * form plainWord gives, while messages keep the spelling of the record. The two catalogue
 * functions lay the levels out with the same interleave option, leave picture puzzles out of the
 * comparison and pass the list to repeatFaults or freshness. Both of those depend on play order,
 * since the later puzzle is the one blamed.
 */
#include "tools/repeats.h"

#include <map>
#include <set>

#include "play/letters.h"
#include "tools/interleave.h"

namespace velkoro::tool {

namespace {

// Little words of a clue that no answer could repeat ("in", "from", "and" ...).
bool linkWord(const std::string& w) {
  // Matches the exact spelling, so it needs the clue word as written: plainWord would turn "إلى"
  // into "الى", which is not in the set.
  static const std::set<std::string> links = {"في", "من", "على", "إلى", "و", "عن"};
  return links.count(w) != 0;
}

// Splitting byte by byte is sound for UTF-8, where a space byte never occurs inside a longer
// character. Runs of spaces and spaces at the ends give no empty words.
std::vector<std::string> splitSpaces(std::string_view text) {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : text) {
    if (ch == ' ') {
      if (!cur.empty()) out.push_back(std::move(cur));
      // A moved-from string has an unspecified value, so it is cleared before the next word is
      // collected.
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

}  // namespace

std::string plainWord(std::string_view word) {
  // Arabic letters take more than one byte in UTF-8, so the size and positions below must count
  // letters, not bytes.
  std::vector<std::string> letters = splitLetters(word);
  for (auto& l : letters) {
    if (l == "أ" || l == "إ" || l == "آ") l = "ا";
  }
  // The article, when something of a word is left after it (a 3-letter word starting with
  // "ال" keeps it: "الم" is no article plus a letter).
  size_t from = 0;
  // At least three letters must remain: "النمر" has five and becomes "نمر", while the four letters
  // of "الدب" stay whole. The alif forms are folded first because this test knows only the bare
  // alif.
  if (letters.size() >= 5 && letters[0] == "ا" && letters[1] == "ل") from = 2;
  std::string out;
  for (size_t i = from; i < letters.size(); ++i) out += letters[i];
  return out;
}

std::vector<std::string> repeatFaults(const std::vector<PuzzleWords>& inPlayOrder) {
  std::vector<std::string> faults;
  std::vector<std::set<std::string>> plain(inPlayOrder.size());
  for (size_t i = 0; i < inPlayOrder.size(); ++i) {
    for (const auto& w : inPlayOrder[i].words) {
      // insert reports false when the plain form is already there, so "أرز" beside "ارز" is a
      // fault. The sets filled here serve the pairwise comparison below.
      if (!plain[i].insert(plainWord(w)).second) {
        faults.push_back(inPlayOrder[i].name + ": the word \"" + w + "\" comes twice");
      }
    }
  }
  for (size_t later = 1; later < inPlayOrder.size(); ++later) {
    for (size_t earlier = 0; earlier < later; ++earlier) {
      const auto& a = plain[earlier];
      if (a.empty()) continue;
      std::vector<std::string> shared;
      for (const auto& w : inPlayOrder[later].words) {
        if (a.count(plainWord(w))) shared.push_back(w);
      }
      // The share is taken of the earlier puzzle's distinct words, so a short puzzle contained in
      // a longer later one is caught. With 4 earlier words, 2 shared pass (4 <= 4) and 3 are a
      // fault (6 > 4).
      if (shared.size() * 2 <= a.size()) continue;
      std::string list;
      for (const auto& w : shared) list += (list.empty() ? "" : " ") + w;
      faults.push_back(inPlayOrder[later].name + " repeats " + inPlayOrder[earlier].name + ": " +
                       std::to_string(shared.size()) + " of its " + std::to_string(a.size()) +
                       " words (" + list + ")");
    }
  }
  return faults;
}

std::vector<std::string> clueAnswerFaults(const PuzzleRecord& puzzle) {
  std::vector<std::string> faults;
  if (puzzle.isPicture() || puzzle.isPictureClue()) return faults;
  std::set<std::string> clueWords;
  for (const auto& w : splitSpaces(puzzle.clue)) {
    if (!linkWord(w)) clueWords.insert(plainWord(w));
  }
  for (const auto& w : puzzle.words) {
    if (clueWords.count(plainWord(w))) {
      faults.push_back("the answer \"" + w + "\" is a word of the clue \"" + puzzle.clue + "\"");
    }
  }
  return faults;
}

std::vector<std::string> catalogueRepeatFaults(const Catalogue& cat) {
  std::vector<std::string> faults;
  std::vector<PuzzleWords> order;
  const auto levels = interleave(cat, {.swapThirdAndFourth = true});
  for (size_t l = 0; l < levels.size(); ++l) {
    const PuzzleRecord& p = recordOf(cat, levels[l]);
    for (const auto& f : clueAnswerFaults(p)) {
      faults.push_back("level " + std::to_string(l + 1) + " (puzzle " + std::to_string(p.id) +
                       "): " + f);
    }
    // Picture levels are left out of the comparison but still advance l, so the level numbers in
    // messages stay those of the full play order.
    if (p.isPicture()) continue;
    order.push_back({.name = "level " + std::to_string(l + 1) + " (puzzle " + std::to_string(p.id) +
                             ", " + p.clue + ")",
                     .words = p.words});
  }
  for (auto& f : repeatFaults(order)) faults.push_back(std::move(f));
  return faults;
}

Freshness freshness(const std::vector<PuzzleWords>& inPlayOrder,
                    const std::vector<std::string>& clues) {
  Freshness f;
  std::set<std::string> answered;
  for (const auto& p : inPlayOrder) {
    std::vector<std::string> before;
    for (const auto& w : p.words) {
      if (answered.count(plainWord(w))) before.push_back(w);
    }
    f.slots += static_cast<int>(p.words.size());
    f.repeated += static_cast<int>(before.size());
    // Strictly more than a third: of 6 words, 2 answered before pass (6 > 6 is false) and 3 count
    // as leaning (9 > 6).
    if (before.size() * 3 > p.words.size()) {
      ++f.leaning;
      std::string list;
      for (const auto& w : before) list += (list.empty() ? "" : " ") + w;
      f.faults.push_back(p.name + " takes " + std::to_string(before.size()) + " of its " +
                         std::to_string(p.words.size()) + " words from earlier answers (" + list +
                         ")");
    }
    // Added only after the whole puzzle has been looked up; otherwise a word standing twice in one
    // puzzle would count as answered by an earlier level.
    for (const auto& w : p.words) answered.insert(plainWord(w));
  }
  // Clues are counted by their exact text, not in plain form, and the map's sorted order keeps the
  // faults in the same order on each run.
  std::map<std::string, int> uses;
  for (const auto& c : clues) ++uses[c];
  for (const auto& [clue, n] : uses) {
    if (n <= 2) continue;
    ++f.wornClues;
    f.faults.push_back("the clue \"" + clue + "\" is used by " + std::to_string(n) +
                       " puzzles (two at most)");
  }
  // Multiplying avoids a division by zero when there are no slots. With 200 slots, 10 repeats pass
  // and 11 do not. The message spells out the 5 %, so it must change together with the constant.
  if (f.repeated > kMostRepeatedSlots * f.slots) {
    f.faults.push_back(std::to_string(f.repeated) + " of " + std::to_string(f.slots) +
                       " answer slots repeat an earlier level's answer (5 % at most)");
  }
  return f;
}

Freshness catalogueFreshness(const Catalogue& cat) {
  std::vector<PuzzleWords> order;
  std::vector<std::string> clues;
  const auto levels = interleave(cat, {.swapThirdAndFourth = true});
  for (size_t l = 0; l < levels.size(); ++l) {
    const PuzzleRecord& p = recordOf(cat, levels[l]);
    if (p.isPicture()) continue;
    order.push_back({.name = "level " + std::to_string(l + 1) + " (puzzle " + std::to_string(p.id) +
                             ", " + p.clue + ")",
                     .words = p.words});
    // Picture-clue puzzles count towards the answer slots above, but their clue is kept out of the
    // worn-clue count.
    if (!p.isPictureClue()) clues.push_back(p.clue);
  }
  return freshness(order, clues);
}

}  // namespace velkoro::tool
