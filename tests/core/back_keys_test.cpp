// The back key's stacks: whoever pushed a handler takes exactly that one off again, in any
// order, and the newest one still on the stack answers.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/back_keys.h"
#include "tests/case_name.h"

using namespace velkoro::engine;

namespace {

// One run of steps on one layer, written as words:
//   +a    push handler "a", which takes the key
//   +a!   push "a", which declines the key
//   +a^   push "a", which takes the key and takes itself off while it runs
//   +a>b  push "a", which takes the key and pushes "b" (taking the key) while it runs
//   -a    drop a's token
//   p     press the key; what it did is noted as the handlers asked and "+" (taken) or "-"
struct Case {
  const char* name;
  BackLayer layer;
  const char* steps;
  std::vector<std::string> presses;
  std::size_t left;  // handlers still on the layer's stack at the end
};

class StepRun {
 public:
  explicit StepRun(BackLayer layer) : layer_(layer) {}

  void step(const std::string& word) {
    if (word == "p") {
      asked_.clear();
      const bool taken = keys_.press(layer_);
      presses_.push_back(asked_ + (taken ? "+" : "-"));
    } else if (word[0] == '-') {
      tokens_.at(word.substr(1))->reset();
    } else {
      push(word.substr(1, 1), word.substr(2));
    }
  }

  std::vector<std::string> presses_;
  BackKeys keys_;

 private:
  void push(const std::string& name, const std::string& how) {
    auto token = std::make_shared<BackKeys::Token>();
    *token = keys_.push(layer_, [this, name, how] {
      asked_ += name;
      if (how == "!") return false;
      if (how == "^") tokens_.at(name)->reset();
      if (how.size() == 2 && how[0] == '>') push(how.substr(1), "");
      return true;
    });
    tokens_[name] = token;
  }

  BackLayer layer_;
  std::string asked_;
  std::map<std::string, std::shared_ptr<BackKeys::Token>> tokens_;
};

const Case kCases[] = {
    {"nothing pushed", BackLayer::Screen, "p", {"-"}, 0},
    {"the newest answers", BackLayer::Screen, "+a +b p p", {"b+", "b+"}, 2},
    {"popped in order", BackLayer::Screen, "+a +b -b p -a p", {"a+", "-"}, 0},
    {"the older one closes first", BackLayer::Screen, "+a +b -a p -b p", {"b+", "-"}, 0},
    {"the middle one closes", BackLayer::Overlay, "+a +b +c -b p -c p", {"c+", "a+"}, 1},
    {"dropped twice", BackLayer::Screen, "+a +b -b -b p", {"a+"}, 1},
    {"pushed again comes on top", BackLayer::Overlay, "+a +b +a p -a p", {"a+", "b+"}, 1},
    {"a screen's decline takes it off", BackLayer::Screen, "+a +x! p p", {"x-", "a+"}, 1},
    {"the declined one's token drops nothing", BackLayer::Screen, "+a +x! p -x p", {"x-", "a+"}, 1},
    {"an overlay's decline keeps it", BackLayer::Overlay, "+a +x! p p", {"x-", "x-"}, 2},
    {"a handler takes itself off", BackLayer::Screen, "+a +s^ p p", {"s+", "a+"}, 1},
    {"a handler pushes the next", BackLayer::Overlay, "+a +s>n p p -n p", {"s+", "n+", "s+"}, 3},
};

class BackKeysOrders : public ::testing::TestWithParam<Case> {};

TEST_P(BackKeysOrders, TheNewestLeftAnswers) {
  const Case& c = GetParam();
  StepRun run(c.layer);
  std::istringstream words(c.steps);
  for (std::string w; words >> w;) run.step(w);
  EXPECT_EQ(run.presses_, c.presses);
  EXPECT_EQ(run.keys_.size(c.layer), c.left);
  const BackLayer other = c.layer == BackLayer::Screen ? BackLayer::Overlay : BackLayer::Screen;
  EXPECT_FALSE(run.keys_.has(other)) << "the layers keep their own handlers";
}

INSTANTIATE_TEST_SUITE_P(Steps, BackKeysOrders, ::testing::ValuesIn(kCases), [](const auto& info) {
  return velkoro::testing::caseName(info.param.name);
});

// A token may outlive the stacks it was pushed on (a view torn down after the engine): dropping
// it then does nothing.
TEST(BackKeys, ATokenOutlivesItsStacks) {
  BackKeys::Token token;
  {
    BackKeys keys;
    token = keys.push(BackLayer::Screen, [] { return true; });
    EXPECT_TRUE(token.active());
  }
  EXPECT_FALSE(token.active());
  token.reset();
}

// A moved token owns the entry; the one moved from owns nothing.
TEST(BackKeys, AMovedTokenTakesItsEntryAlong) {
  BackKeys keys;
  BackKeys::Token a = keys.push(BackLayer::Screen, [] { return true; });
  BackKeys::Token b = std::move(a);
  a.reset();
  EXPECT_EQ(keys.size(BackLayer::Screen), 1u);
  EXPECT_TRUE(b.active());
  { BackKeys::Token c = std::move(b); }
  EXPECT_FALSE(keys.has(BackLayer::Screen));
}

}  // namespace
