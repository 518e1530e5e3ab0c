// velkoro-tool catalogue, check and list: the whole catalogue built, checked or listed.
#include "tools/commands.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "engine/platform/files.h"
#include "tools/checker.h"
#include "tools/interleave.h"
#include "tools/piece_detail.h"
#include "tools/repeats.h"

namespace velkoro::tool {

// Builds the catalogue from the authoring files, then writes it to --out or compares it with the
// file at --compare. Returns 2 for wrong arguments, and 1 for an unreadable file, a faulty entry,
// a mismatch or a failed write.
int cmdCatalogue(const Args& a) {
  for (const char* k : {"--words", "--clues", "--scenes"}) {
    if (!a.has(k)) {
      std::cerr << kUsage;
      return 2;
    }
  }
  // The two sides are equal when both options are given or neither is, so exactly one gets past
  // here.
  if (a.has("--out") == a.has("--compare")) {
    std::cerr << kUsage;
    return 2;
  }
  CatalogueSources src;
  const std::pair<const char*, std::string*> files[] = {{"--words", &src.wordPuzzles},
                                                        {"--clues", &src.pictureCluePuzzles},
                                                        {"--scenes", &src.pictureScenes}};
  for (const auto& [key, text] : files) {
    auto t = readText(a.get(key));
    if (!t) {
      std::cerr << "velkoro-tool: cannot read " << a.get(key) << "\n";
      return 1;
    }
    *text = std::move(*t);
  }
  // Text that is not a number becomes 0 here, which the builder runs on the calling thread alone.
  const auto built = buildCatalogue(src, std::atoi(a.get("--threads", "4").c_str()));
  for (const auto& e : built.errors) std::cerr << e << "\n";
  // Stopping before the write leaves an existing --out file as it was when an entry is faulty.
  if (!built.errors.empty()) return 1;
  const std::string text = catalogueText(built.catalogue);
  if (a.has("--compare")) {
    const auto kept = readText(a.get("--compare"));
    // The whole text has to match, so a file holding the same puzzles in another layout still
    // fails, with 0 puzzles reported as different.
    if (kept && *kept == text) return 0;
    // Name the puzzles that differ, so the change can be looked at before the file is redone.
    auto old = kept ? velkoro::platform::parse(*kept) : std::nullopt;
    std::vector<std::string> faults;
    auto oldCat = old ? readCatalogue(*old, faults) : std::nullopt;
    const Catalogue& now = built.catalogue;
    int differ = 0;
    // Each new list is paired with its old one, or with null when the old file could not be read
    // as a catalogue; every new puzzle then counts as different.
    const std::pair<const std::vector<PuzzleRecord>*, const std::vector<PuzzleRecord>*> lists[] = {
        {&now.words, oldCat ? &oldCat->words : nullptr},
        {&now.imageClues, oldCat ? &oldCat->imageClues : nullptr},
        {&now.images, oldCat ? &oldCat->images : nullptr}};
    for (const auto& [fresh, kept] : lists) {
      for (size_t i = 0; i < fresh->size(); ++i) {
        // Records are compared by position, not looked up by id, so a puzzle inserted early in a
        // list can make those after it differ as well.
        if (kept && i < kept->size() && toJson((*kept)[i]) == toJson((*fresh)[i])) continue;
        // Only the first 20 are named, but the count goes on.
        if (differ++ < 20) std::cout << "puzzle " << (*fresh)[i].id << " differs\n";
      }
      // Old puzzles beyond the end of the new list are counted without being named.
      if (kept && kept->size() > fresh->size())
        differ += static_cast<int>(kept->size() - fresh->size());
    }
    std::cout << a.get("--compare") << " does not match the authoring files (" << differ
              << " puzzles differ); run velkoro-tool catalogue with --out to make it again\n";
    return 1;
  }
  if (!velkoro::platform::writeFileAtomic(a.get("--out"), text)) {
    std::cerr << "velkoro-tool: cannot write " << a.get("--out") << "\n";
    return 1;
  }
  return 0;
}

namespace {

// Every piece of every picture puzzle measured; faults for plain pieces and for pictures with
// too many look-alike pieces, and the tally by grid.
std::vector<std::string> pictureFaults(const Catalogue& cat, const std::string& resDir,
                                       GridTable& table) {
  // The tally takes in the pieces of each picture that can be read, whether or not they have
  // faults.
  std::vector<std::string> faults;
  for (const auto& p : cat.images) {
    const auto image = readPng(resDir + "/x/" + p.imgRes);
    if (!image) continue;  // the record check reports a missing picture
    const auto pieces = measurePieces(*image, p.imgRows, p.imgCols);
    tally(table, p.imgRows, p.imgCols, pieces);
    for (auto& f :
         pieceFaults("picture puzzle " + std::to_string(p.id) + " (" + p.imgRes + ")", pieces))
      faults.push_back(std::move(f));
  }
  return faults;
}

}  // namespace

// Checks a whole catalogue or a single puzzle, whichever the file holds, and prints the faults
// followed by a summary. Returns 0 only when there are no faults, so a script can rely on the exit
// code.
int cmdCheck(const Args& a) {
  const std::string path =
      a.positional.empty() ? std::string(VELKORO_TOOL_CATALOGUE) : a.positional[0];
  auto json = readJson(path);
  if (!json) return 1;
  CheckOptions options;
  // An empty resDir turns off the checks that open picture files. The built-in folder is used only
  // with the built-in catalogue; for a file named on the command line, --res has to be given to
  // have its pictures checked.
  if (!a.has("--no-res"))
    options.resDir = a.get("--res", a.positional.empty() ? VELKORO_TOOL_RES_DIR : "");
  std::vector<std::string> faults;
  if (isCatalogue(*json)) {
    auto cat = readCatalogue(*json, faults);
    CatalogueSummary s;
    int repeated = 0;
    GridTable table;
    Freshness fresh;
    if (cat) {
      // This call also fills the summary printed at the end.
      for (auto& f : checkCatalogue(*cat, options, &s)) faults.push_back(std::move(f));
      for (auto& f : catalogueRepeatFaults(*cat)) {
        faults.push_back(std::move(f));
        // Counted apart from the other faults for the line of its own below, though they are in
        // the total too.
        ++repeated;
      }
      fresh = catalogueFreshness(*cat);
      for (const auto& f : fresh.faults) faults.push_back(f);
      if (!options.resDir.empty()) {
        for (auto& f : pictureFaults(*cat, options.resDir, table)) faults.push_back(std::move(f));
      }
    }
    for (const auto& f : faults) std::cout << path << ": " << f << "\n";
    std::cout << repeated << " repeated puzzles or clue-as-answer faults\n";
    // The percentage is worked out only when there are slots, which avoids dividing by zero: 3
    // repeats in 40 slots print as 7.5 %.
    std::printf(
        "answers: %d of %d slots repeat an earlier level's answer (%.1f %%), %d puzzles take "
        "more than a third of their words from earlier answers, %d clues are used more "
        "than twice\n",
        fresh.repeated, fresh.slots, fresh.slots ? 100.0 * fresh.repeated / fresh.slots : 0.0,
        fresh.leaning, fresh.wornClues);
    if (!table.empty()) {
      std::cout << "picture pieces by grid:\n";
      for (const auto& line : formatGridTable(table)) std::cout << "  " << line << "\n";
    }
    std::cout << s.words << " word puzzles, " << s.imageClues << " picture-clue puzzles, "
              << s.images << " picture puzzles: " << s.levels << " levels in " << s.packs
              << " packs (" << s.fullPacks << " full, " << s.twoPicturePacks
              << " with two pictures)\n";
  } else {
    // A single puzzle is checked as a daily one: its picture may be a web address, and no picture
    // file is opened.
    options.daily = true;
    auto p = readPuzzle(*json, faults);
    // The record is checked only if it was read without faults, so the assignment replaces an
    // empty list and loses nothing.
    if (p && faults.empty()) faults = checkRecord(*p, options);
    for (const auto& f : faults) std::cout << path << ": " << f << "\n";
    if (p) {
      std::cout << "1 "
                << (p->isPicture()       ? "picture"
                    : p->isPictureClue() ? "picture-clue"
                                         : "word")
                << " puzzle\n";
    }
  }
  std::cout << (faults.empty() ? "ok" : std::to_string(faults.size()) + " faults") << "\n";
  return faults.empty() ? 0 : 1;
}

// Prints one level a line with tabs between number, id, clue, content and block count. The number
// is the place in level order, not the puzzle's id.
int cmdList(const Args& a) {
  auto cat = loadCatalogue(a.get("--catalogue", VELKORO_TOOL_CATALOGUE));
  if (!cat) return 1;
  // The swap is on unless --authored-order is given, whereas the builder and the checker lay out
  // their levels without it.
  const auto levels = interleave(*cat, {.swapThirdAndFourth = !a.has("--authored-order")});
  for (size_t l = 0; l < levels.size(); ++l) {
    const PuzzleRecord& p = recordOf(*cat, levels[l]);
    // A heading comes before levels 1, 13, 25 and so on; a last pack of fewer than 12 levels gets
    // one too.
    if (l % 12 == 0) std::cout << "-- pack " << l / 12 + 1 << "\n";
    std::cout << l + 1 << "\t" << p.id << "\t" << p.clue << "\t";
    if (p.isPicture()) {
      std::cout << p.imgRes << " " << p.imgRows << "x" << p.imgCols;
    } else {
      for (size_t i = 0; i < p.words.size(); ++i) std::cout << (i ? " " : "") << p.words[i];
    }
    std::cout << "\t" << p.blocks.size() << " blocks\n";
  }
  return 0;
}

}  // namespace velkoro::tool
