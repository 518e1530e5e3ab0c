#pragma once
// What the game keeps about hints and the ways of earning coins for them: the one saved hint (the
// puzzle it belongs to, the hinted word and how many of its pieces are shown, or a picture's
// revealed-edge count), the picture-hint tutorial flags, and the shop's lifetime counters of
// rating, following and sharing. The level's hints and the hint shop read and write these only
// here; the game keeps them in the settings.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/json.h"

namespace velkoro::app {
class Settings;
}

namespace velkoro::economy {

struct SavedHint {
  // Word puzzle: the hinted word; picture puzzle: the number of revealed edges (1 to 4).
  platform::Json word;
  // Word puzzle: how many pieces of the word are shown.
  std::int64_t blocks = 0;
};

class HintStore {
 public:
  // A paid picture hint never saves more edges than a picture has.
  static constexpr std::int64_t kMaxSavedEdges = 4;

  virtual ~HintStore() = default;
  // The hint saved for this puzzle; nothing for another puzzle's hint or a null id.
  virtual std::optional<SavedHint> savedFor(const platform::Json& puzzleId) const = 0;
  virtual void saveWordHint(const platform::Json& puzzleId, const std::string& word,
                            std::int64_t blocks) = 0;
  // The count is kept at most kMaxSavedEdges.
  virtual void savePictureHint(const platform::Json& puzzleId, std::int64_t edges) = 0;
  // The saved hint is used up (whichever puzzle it named).
  virtual void clear() = 0;

  // The picture-hint tutorial: 0, 1 or 2 bubbles seen; whether the pair bubble was seen.
  virtual int imageHintExp() const = 0;
  virtual void setImageHintExp(int stage) = 0;
  virtual bool imagePairExp() const = 0;
  virtual void setImagePairExp() = 0;

  // How often the player rated, followed and shared through the shop (they only grow).
  virtual std::int64_t rateTimes() const = 0;
  virtual void addRateTime() = 0;
  virtual std::int64_t followUsCount() const = 0;
  virtual void addFollowUs() = 0;
  virtual std::int64_t shareTimes() const = 0;
};

// The store in the settings, under the keys hintLevel, hintWord, hintBlock, imageHintExp,
// imagePairExp, rateTimes, followUsCount and shareTimes.
class SettingsHintStore : public HintStore {
 public:
  explicit SettingsHintStore(app::Settings& settings) : settings_(settings) {}
  std::optional<SavedHint> savedFor(const platform::Json& puzzleId) const override;
  void saveWordHint(const platform::Json& puzzleId, const std::string& word,
                    std::int64_t blocks) override;
  void savePictureHint(const platform::Json& puzzleId, std::int64_t edges) override;
  void clear() override;
  int imageHintExp() const override;
  void setImageHintExp(int stage) override;
  bool imagePairExp() const override;
  void setImagePairExp() override;
  std::int64_t rateTimes() const override;
  void addRateTime() override;
  std::int64_t followUsCount() const override;
  void addFollowUs() override;
  std::int64_t shareTimes() const override;

 private:
  app::Settings& settings_;
};

}  // namespace velkoro::economy
