/*
 * Holds a file's JSON object in memory: the constructor loads it, reads are answered from memory,
 * and a save writes the whole object again. A deferred change stays in memory until a later
 * undeferred set, or a direct save, writes it along with everything else.
 */
#include "app/data_saver.h"

#include <charconv>
#include <cstdio>

namespace velkoro::app {

std::string intKey(std::int64_t n) {
  return std::to_string(n);
}

const Json* atIntKey(const Json& map, std::int64_t n) {
  return platform::member(map, intKey(n));
}

std::optional<std::int64_t> keyAsInt(std::string_view key) {
  std::int64_t n = 0;
  auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
  // from_chars stops at the first character it cannot use: "12a" gives 12 with p at the a, so only
  // a key consumed to its end passes. Overflow arrives through ec.
  if (ec != std::errc() || p != key.data() + key.size()) return std::nullopt;
  if (intKey(n) != key) return std::nullopt;  // "07", "-0": not the number's own key
  return n;
}

DataSaver::DataSaver(IoUtils& io, std::string fileName, Writes writes)
    : io_(io), fileName_(std::move(fileName)), writes_(writes) {
  auto text = io_.readFile(fileName_);
  if (!text) return;
  auto value = platform::parse(*text);
  if (value && value->is_object()) {
    data_ = std::move(*value);
    return;
  }
  // Unreadable: keep a copy under a free name before the next write replaces it.
  for (int n = 1; n < 1000; ++n) {
    std::string aside = fileName_ + ".corrupt-" + std::to_string(n);
    if (io_.exists(aside)) continue;
    // There is one attempt: if this write fails, keptAside_ stays unset and the message names no
    // copy.
    if (io_.writeToFile(*text, aside)) keptAside_ = aside;
    break;
  }
  std::fprintf(stderr, "store %s: unreadable file%s%s, starting empty\n", fileName_.c_str(),
               keptAside_ ? " kept as " : "", keptAside_ ? keptAside_->c_str() : "");
}

Json DataSaver::get(std::string_view key, const Json& def) const {
  auto it = data_.find(key);
  if (it == data_.end() || it->is_null()) return def;
  return *it;
}

bool DataSaver::has(std::string_view key) const {
  auto it = data_.find(key);
  return it != data_.end() && !it->is_null();
}

void DataSaver::set(std::string_view key, Json value, bool deferSave) {
  // Setting null erases the key, in line with get and has, which treat a null loaded from the file
  // as absent.
  if (value.is_null()) {
    auto it = data_.find(key);
    if (it != data_.end()) data_.erase(it);
  } else {
    data_[std::string(key)] = std::move(value);
  }
  if (!deferSave) save();
}

bool DataSaver::save() {
  if (writes_ == Writes::Behind) return io_.writeObjToFileLater(data_, fileName_);
  return io_.writeObjToFile(data_, fileName_);
}

}  // namespace velkoro::app
