/*
 * Keeps one saved hint and a few counters and flags as plain settings, with no copy in memory, so
 * each read sees the last write. hintLevel names the puzzle that owns the hint; a new save of
 * either sort replaces the owner.
 */
#include "economy/hint_store.h"

#include <algorithm>

#include "app/settings.h"

namespace velkoro::economy {

namespace settings = app::settings;

// The null test matters after clear(), when the stored id is null and would equal a null puzzleId.
// Ids compare as JSON values, so the number 12 does not match the text "12".
std::optional<SavedHint> SettingsHintStore::savedFor(const platform::Json& puzzleId) const {
  if (puzzleId.is_null() || settings_.get(settings::hintLevel) != puzzleId) return std::nullopt;
  return SavedHint{settings_.get(settings::hintWord), settings_.getInt(settings::hintBlock)};
}

void SettingsHintStore::saveWordHint(const platform::Json& puzzleId, const std::string& word,
                                     std::int64_t blocks) {
  settings_.set(settings::hintLevel, puzzleId);
  settings_.set(settings::hintWord, word);
  settings_.set(settings::hintBlock, blocks);
}

// hintWord holds a number here, not a word: 6 edges are saved as 4, 2 as 2.
void SettingsHintStore::savePictureHint(const platform::Json& puzzleId, std::int64_t edges) {
  settings_.set(settings::hintLevel, puzzleId);
  settings_.set(settings::hintWord, std::min(edges, kMaxSavedEdges));
}

// Only the owner is erased; the word and block count stay stored, but savedFor no longer returns
// them.
void SettingsHintStore::clear() {
  settings_.set(settings::hintLevel, nullptr);
}

int SettingsHintStore::imageHintExp() const {
  return static_cast<int>(settings_.getInt(settings::imageHintExp));
}

void SettingsHintStore::setImageHintExp(int stage) {
  settings_.set(settings::imageHintExp, stage);
}

bool SettingsHintStore::imagePairExp() const {
  return settings_.getBool(settings::imagePairExp);
}

void SettingsHintStore::setImagePairExp() {
  settings_.set(settings::imagePairExp, true);
}

std::int64_t SettingsHintStore::rateTimes() const {
  return settings_.getInt(settings::rateTimes);
}

void SettingsHintStore::addRateTime() {
  settings_.set(settings::rateTimes, rateTimes() + 1);
}

std::int64_t SettingsHintStore::followUsCount() const {
  return settings_.getInt(settings::followUsCount);
}

void SettingsHintStore::addFollowUs() {
  settings_.set(settings::followUsCount, followUsCount() + 1);
}

std::int64_t SettingsHintStore::shareTimes() const {
  return settings_.getInt(settings::shareTimes);
}

}  // namespace velkoro::economy
