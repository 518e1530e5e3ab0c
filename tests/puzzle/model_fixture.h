#pragma once
// Small builders for block and board tests: blocks from JSON letter grids, and a view that
// records what the block asks of it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/display.h"
#include "puzzle/block.h"

namespace velkoro::puzzle::testing {

using platform::Json;

inline std::shared_ptr<const std::vector<std::string>> wordList(std::vector<std::string> words) {
  return std::make_shared<const std::vector<std::string>>(std::move(words));
}

// A letter block from a letters value in record form.
inline BlockPtr letterBlock(const Json& letters, int row, int col,
                            std::shared_ptr<const std::vector<std::string>> words, int id = 0,
                            BlockViewFactory factory = {}) {
  BlockParams p;
  p.letters = parseLetters(letters, 0, 0);
  p.row = row;
  p.col = col;
  p.puzzWords = std::move(words);
  p.viewFactory = std::move(factory);
  auto b = std::make_shared<Block>(std::move(p));
  b->id = id;
  return b;
}

// A picture block from a grid of frame numbers (0 = empty).
inline BlockPtr pictureBlock(const std::vector<std::vector<int>>& frames, int row, int col,
                             int id) {
  Json letters = Json::array();
  for (const auto& r : frames) {
    Json entry = Json::array();
    for (int f : r) entry.push_back(f > 0 ? Json(f) : Json(nullptr));
    letters.push_back(entry);
  }
  BlockParams p;
  p.letters = parseLetters(letters, 0, 0);
  p.row = row;
  p.col = col;
  p.isPicture = true;
  auto b = std::make_shared<Block>(std::move(p));
  b->id = id;
  return b;
}

// Records the calls a block makes; one real group per non-empty cell stands in for the tiles.
struct ViewLog {
  std::vector<std::string> calls;
  int made = 0;
};

class RecordingView : public BlockView {
 public:
  RecordingView(Block& b, ViewLog& log) : log_(log) {
    ++log_.made;
    for (int r = 1; r <= b.letters.rows(); ++r) {
      for (int c = 1; c <= b.letters.cols(); ++c) {
        if (!b.letters.at(r, c).empty())
          tiles_.push_back({{r, c}, std::make_shared<engine::Group>()});
      }
    }
  }
  void setPlace(int row, int col, bool animate) override {
    log_.calls.push_back("place " + std::to_string(row) + " " + std::to_string(col) +
                         (animate ? " animated" : ""));
  }
  void destroy() override { log_.calls.push_back("destroy"); }
  engine::DisplayObject* tileAt(Pos p) override {
    for (auto& [pos, tile] : tiles_) {
      if (pos == p) return tile.get();
    }
    return nullptr;
  }

 private:
  ViewLog& log_;
  std::vector<std::pair<Pos, std::shared_ptr<engine::Group>>> tiles_;
};

inline BlockViewFactory recordingFactory(ViewLog& log) {
  return [&log](Block& b) { return std::make_unique<RecordingView>(b, log); };
}

}  // namespace velkoro::puzzle::testing
