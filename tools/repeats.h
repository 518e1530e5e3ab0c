#pragma once
// Puzzles that repeat one another, and answers that repeat their own clue: a player who meets
// the same words again, or is handed an answer in the clue, feels the game recycling itself.
//
// Words are compared in a plain form: the article "ال" dropped and the hamza forms of alif
// written as a bare alif, so "النمر" and "نمر", "أرز" and "ارز" count as one word.
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/record.h"

namespace velkoro::tool {

using namespace puzzle::record;

// The plain form of an answer word (or of one word of a clue).
std::string plainWord(std::string_view word);

// One puzzle among those compared: its name in messages and its answer words.
struct PuzzleWords {
  std::string name;
  std::vector<std::string> words;
};

// Faults for every later puzzle that holds more than half of the words of an earlier one (all
// of them included), given the puzzles in play order; and for a puzzle that holds one word
// twice.
std::vector<std::string> repeatFaults(const std::vector<PuzzleWords>& inPlayOrder);

// Faults for answers that are the clue itself or one of its words (a picture clue has none).
std::vector<std::string> clueAnswerFaults(const PuzzleRecord& puzzle);

// Both checks over the catalogue, in the order a new player meets its levels.
std::vector<std::string> catalogueRepeatFaults(const Catalogue& cat);

// How fresh the answers stay as a player goes on, over the word and picture-clue puzzles in
// play order: an answer slot repeats when its word (in plain form) answered an earlier level; a
// puzzle leans on earlier answers when more than a third of its words do; a clue is worn when
// more than two word puzzles carry it.
struct Freshness {
  int slots = 0, repeated = 0;
  int leaning = 0;    // puzzles with more than a third of their words answered before
  int wornClues = 0;  // clues used more than twice
  std::vector<std::string> faults;
};
inline constexpr double kMostRepeatedSlots = 0.05;
Freshness freshness(const std::vector<PuzzleWords>& inPlayOrder,
                    const std::vector<std::string>& clues);
Freshness catalogueFreshness(const Catalogue& cat);

}  // namespace velkoro::tool
