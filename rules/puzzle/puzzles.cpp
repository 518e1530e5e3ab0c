#include "puzzle/puzzles.h"
#include "engine/platform/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <utility>

namespace velkoro::puzzle {

namespace {

using platform::Json;

// Positions are small whole numbers; anything else is no position.
std::optional<int> positionFrom(double v) {
  if (!std::isfinite(v) || std::trunc(v) != v || v < 1 || v > 1e9) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<int> positionFromText(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  const auto v = platform::wholeNumber(text);
  if (!v) return std::nullopt;
  return positionFrom(*v);
}

std::optional<int> positionFromJson(const Json& v) {
  if (v.is_number()) return positionFrom(v.get<double>());
  if (v.is_string()) return positionFromText(v.get_ref<const std::string&>());
  return std::nullopt;
}

// "xxx" and null are how the configuration says that a value is not set.
bool isUnset(const Json& v) {
  return v.is_null() || (v.is_string() && v.get<std::string>() == "xxx");
}

Json configValue(const CatalogueInputs& in, std::string_view key) {
  return in.config ? in.config(key) : Json();
}

double configNumber(const CatalogueInputs& in, std::string_view key, double fallback) {
  const Json v = configValue(in, key);
  if (v.is_number()) return v.get<double>();
  return fallback;
}

std::optional<double> lookUp(const TimerMap& map, int position) {
  for (const auto& [p, value] : map) {
    if (p == position) return value;
  }
  return std::nullopt;
}

// The seconds a map value stands for: 1 means the configured default timer. Values that are no
// time at all (zero, negative) leave the puzzle untimed.
std::optional<double> seconds(const TimerMap& map, int position, double defTimer) {
  auto value = lookUp(map, position);
  if (!value || !std::isfinite(*value) || *value <= 0) return std::nullopt;
  if (*value == 1) return defTimer;
  return *value;
}

void setTimer(Json& record, std::optional<double> timer) {
  if (!timer) return;
  if (std::trunc(*timer) == *timer && std::abs(*timer) < 1e15) {
    record["timer"] = static_cast<std::int64_t>(*timer);
  } else {
    record["timer"] = *timer;
  }
}

TimerMap configuredMap(const CatalogueInputs& in, std::string_view key, const TimerMap& builtIn) {
  const Json v = configValue(in, key);
  if (isUnset(v)) return builtIn;
  if (auto map = readTimerMap(v)) return *std::move(map);
  return builtIn;
}

std::vector<Json> objectsOf(const Json& value, std::string_view key) {
  std::vector<Json> out;
  if (const Json* list = platform::getArray(value, key)) {
    for (const Json& entry : *list) {
      if (entry.is_object()) out.push_back(entry);
    }
  }
  return out;
}

}  // namespace

const std::vector<int>& builtInMysPositions() {
  static const std::vector<int> positions{31,  45,  65,  73,  84,  108, 125,
                                          144, 166, 188, 198, 220, 224};
  return positions;
}

const TimerMap& builtInTextTimers() {
  static const TimerMap map{{14, 100}, {21, 1},  {57, 1},  {116, 1}, {140, 1},
                            {168, 1},  {186, 1}, {205, 1}, {231, 1}};
  return map;
}

const TimerMap& builtInJigsawTimers() {
  static const TimerMap map{{6, 200}, {15, 200}, {26, 200}};
  return map;
}

const TimerMap& builtInImgClueTimers() {
  static const TimerMap map{{5, 1}};
  return map;
}

std::optional<TimerMap> readTimerMap(const Json& value) {
  TimerMap map;
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      const auto position = positionFromText(it.key());
      if (position && it.value().is_number()) map.emplace_back(*position, it.value().get<double>());
    }
    return map;
  }
  if (value.is_array()) {
    int position = 0;
    for (const Json& v : value) {
      ++position;
      if (v.is_number()) map.emplace_back(position, v.get<double>());
    }
    return map;
  }
  return std::nullopt;
}

std::optional<std::vector<int>> readPositions(const Json& value) {
  if (!value.is_array()) return std::nullopt;
  std::vector<int> out;
  for (const Json& v : value) {
    if (auto p = positionFromJson(v)) out.push_back(*p);
  }
  return out;
}

PackPattern packPattern(int pack, double imagesInPack) {
  if (imagesInPack == 2 || (pack % 2 == 0 && imagesInPack == 1.5)) return {{4, 0}, 8};
  return {{0}, 6};
}

Catalogue::Catalogue(SourceLists sources, const CatalogueInputs& in) {
  auto objectsOnly = [](std::vector<Json> list) {
    std::erase_if(list, [](const Json& v) { return !v.is_object(); });
    return list;
  };
  std::vector<Json> words = objectsOnly(std::move(sources.words));
  std::vector<Json> clues = objectsOnly(std::move(sources.imageClues));
  std::vector<Json> images = objectsOnly(std::move(sources.images));

  // A player who has not got past level 2 (and every iOS player) sees the 3rd and 4th word
  // puzzles the other way round.
  if ((in.isiOS || in.lastPlayedLevel < 3) && words.size() >= 4) std::swap(words[2], words[3]);

  std::vector<int> mys = builtInMysPositions();
  {
    const Json v = configValue(in, "Pz_textMys");
    if (!isUnset(v)) {
      if (auto list = readPositions(v)) mys = *std::move(list);
    }
  }
  const TimerMap textTimers = configuredMap(in, "Pz_textTimed", builtInTextTimers());
  const TimerMap jigsawTimers = configuredMap(in, "Pz_jigsawTimed", builtInJigsawTimers());
  const TimerMap clueTimers = configuredMap(in, "Pz_imgClueTimed", builtInImgClueTimers());
  const double defTimer = configNumber(in, "defTimer", kDefaultTimer);
  const double imagesInPack = configNumber(in, "imagesInPack", kDefaultImagesInPack);

  std::size_t wi = 0, ci = 0, pi = 0;
  const std::size_t total = words.size() + clues.size() + images.size();
  levels_.reserve(total);
  PackPattern pattern;
  for (std::size_t level = 1; level <= total; ++level) {
    const int p = static_cast<int>(level % 12);
    if (p == 1) {
      const int pack = static_cast<int>((level + 11) / 12);
      std::optional<double> n = in.packImages ? in.packImages(pack) : std::nullopt;
      pattern = packPattern(pack, n ? *n : imagesInPack);
    }
    const bool picturePlace =
        std::find(pattern.picturePositions.begin(), pattern.picturePositions.end(), p) !=
        pattern.picturePositions.end();
    if (picturePlace && pi < images.size()) {
      Json& record = images[pi++];
      setTimer(record, seconds(jigsawTimers, static_cast<int>(pi), defTimer));
      levels_.push_back(std::make_shared<Json>(std::move(record)));
    } else if (p == pattern.imageCluePosition && ci < clues.size()) {
      Json& record = clues[ci++];
      setTimer(record, seconds(clueTimers, static_cast<int>(ci), defTimer));
      levels_.push_back(std::make_shared<Json>(std::move(record)));
    } else if (wi < words.size()) {
      Json& record = words[wi++];
      const int position = static_cast<int>(wi);
      if (std::find(mys.begin(), mys.end(), position) != mys.end()) record["mys"] = true;
      setTimer(record, seconds(textTimers, position, defTimer));
      levels_.push_back(std::make_shared<Json>(std::move(record)));
    } else {
      break;
    }
  }
}

PuzzleRecord Catalogue::at(int level) const {
  if (level < 1 || static_cast<std::size_t>(level) > levels_.size()) return nullptr;
  return levels_[level - 1];
}

SourceLists sourceListsFromJson(const Json& value) {
  return {objectsOf(value, "words"), objectsOf(value, "imageClues"), objectsOf(value, "images")};
}

namespace {

// Reads the catalogue file straight into its three lists: each record of "words", "imageClues"
// and "images" is built where it stays, and everything else is passed over, so no tree of the
// whole file is built, copied from and freed. The result is what sourceListsFromJson gives for
// the parsed file (the last of repeated keys wins; entries that are no records are dropped).
// The file is held to the limits of the JSON reader of outside data, as it was when it was
// parsed whole: nested deeper or holding more values, it is refused.
class SourceListsReader : public nlohmann::json_sax<Json> {
 public:
  SourceLists lists;

  bool null() override { return value(Json()); }
  bool boolean(bool v) override { return value(Json(v)); }
  bool number_integer(number_integer_t v) override { return value(Json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return value(Json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return value(Json(v)); }
  bool string(string_t& v) override { return value(Json(std::move(v))); }
  bool binary(binary_t&) override { return true; }  // JSON text has none

  bool start_object(std::size_t) override {
    if (!counted() || depth_ >= limits_.maxDepth) return false;
    if (depth_++ == 0) return true;  // the file's own object
    return open(Json::object());
  }
  bool key(string_t& k) override {
    if (depth_ == 1) {
      target_ = k == "words"        ? &lists.words
                : k == "imageClues" ? &lists.imageClues
                : k == "images"     ? &lists.images
                                    : nullptr;
      // A repeated key stands for its last value, as in the parsed file.
      if (target_) target_->clear();
      listOpen_ = false;
    } else if (!stack_.empty()) {
      key_ = std::move(k);
    }
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override {
    if (!counted() || depth_ >= limits_.maxDepth) return false;
    ++depth_;
    if (depth_ == 2 && target_ && !listOpen_) {
      listOpen_ = true;  // the list itself: its elements are the records
      return true;
    }
    return open(Json::array());
  }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool counted() { return ++values_ <= limits_.maxValues; }
  // A scalar or a finished container in its place: inside a record under construction, or as
  // an element of one of the lists.
  bool value(Json v) {
    if (!counted()) return false;
    if (!stack_.empty()) {
      Json& parent = *stack_.back();
      if (parent.is_object())
        parent[key_] = std::move(v);
      else
        parent.push_back(std::move(v));
    }
    return true;  // a list element that is no record, or a value outside the lists
  }
  bool open(Json container) {
    if (stack_.empty()) {
      // Depth 3 inside one of the lists: a new element; anything else is passed over.
      if (!(depth_ == 3 && target_ && listOpen_)) {
        ++skipped_;
        return true;
      }
      current_ = std::move(container);
      stack_.push_back(&current_);
      return true;
    }
    Json& parent = *stack_.back();
    Json* child = nullptr;
    if (parent.is_object()) {
      child = &(parent[key_] = std::move(container));
    } else {
      parent.push_back(std::move(container));
      child = &parent.back();
    }
    stack_.push_back(child);
    return true;
  }
  bool close() {
    --depth_;
    if (!stack_.empty()) {
      stack_.pop_back();
      if (stack_.empty() && current_.is_object()) target_->push_back(std::move(current_));
      return true;
    }
    if (skipped_ > 0) {
      --skipped_;
    } else if (depth_ == 1) {
      listOpen_ = false;  // a list ends (or the value of another key)
    }
    return true;
  }

  const platform::JsonLimits limits_{};
  std::size_t values_ = 0;
  int depth_ = 0;
  std::vector<Json>* target_ = nullptr;  // the list whose key was read last, at the top
  bool listOpen_ = false;
  int skipped_ = 0;           // containers passed over, still open
  std::vector<Json*> stack_;  // the record under construction, outermost first
  Json current_;
  string_t key_;
};

}  // namespace

std::optional<SourceLists> loadSourceLists(const std::string& resourceDir) {
  std::ifstream in(resourceDir + "/data/puzzles.json", std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<std::size_t>(size) > platform::JsonLimits{}.maxBytes) {
    return std::nullopt;
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return std::nullopt;
  SourceListsReader reader;
  if (!Json::sax_parse(text, &reader)) return std::nullopt;
  return std::move(reader.lists);
}

}  // namespace velkoro::puzzle
