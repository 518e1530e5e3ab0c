/*
 * Keeps a JSON object in memory as the working copy of one file. The constructor loads it and
 * settles whether the file may be written at all; set changes the copy and normally ends in save,
 * which writes the whole table. Lookups read memory only, and treat a null entry as absent.
 */
#include "app/data_saver.h"

#include <charconv>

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
  // The number must use up the whole key: "12a" yields 12 but stops at the "a", so it is refused,
  // as is an empty key.
  if (ec != std::errc() || p != key.data() + key.size()) return std::nullopt;
  if (intKey(n) != key) return std::nullopt;  // "07", "-0": not the number's own key
  return n;
}

DataSaver::DataSaver(IoUtils& io, std::string fileName, Writes writes)
    : io_(io), fileName_(std::move(fileName)), writes_(writes) {
  io_.files().removeInterruptedWrites(fileName_, platform::Folder::Documents);
  SavedRead saved = io_.readSaved(fileName_);
  // The store stays empty but writable, so the first save creates the file.
  if (saved.state == SavedState::Missing) return;
  if (saved.state == SavedState::Value && saved.value.is_object()) {
    data_ = std::move(saved.value);
    return;
  }
  // Not usable: move it aside under a free name before the next write replaces it.
  keptAside_ = io_.setAside(fileName_);
  // With no copy set aside, the file is the only one left, so save must not replace it for the
  // rest of the run.
  held_ = !keptAside_;
  const char* why = saved.state == SavedState::Unreadable ? "unreadable" : "undecodable";
  if (keptAside_) {
    io_.report("store " + fileName_ + ": " + why + " file kept as " + *keptAside_ +
               ", starting empty");
  } else {
    io_.report("store " + fileName_ + ": " + why +
               " file cannot be moved aside; it is left as it is and this run keeps the store "
               "in memory only");
  }
}

Json DataSaver::get(std::string_view key, const Json& def) const {
  const Json* v = find(key);
  return v ? *v : def;
}

const Json* DataSaver::find(std::string_view key) const {
  auto it = data_.find(key);
  // A null can still come from the loaded file, though set never stores one.
  if (it == data_.end() || it->is_null()) return nullptr;
  return &*it;
}

bool DataSaver::has(std::string_view key) const {
  auto it = data_.find(key);
  return it != data_.end() && !it->is_null();
}

void DataSaver::set(std::string_view key, Json value, bool deferSave) {
  if (value.is_null()) {
    auto it = data_.find(key);
    if (it != data_.end()) data_.erase(it);
  } else {
    data_[std::string(key)] = std::move(value);
  }
  // A deferred change reaches the file with the next save, whichever key causes it.
  if (!deferSave) save();
}

bool DataSaver::save() {
  if (held_) {
    io_.countFailedWrite();
    io_.saveFailed(fileName_, true);
    return false;
  }
  const bool ok = writes_ == Writes::Behind ? io_.writeObjToFileLater(data_, fileName_)
                                            : io_.writeObjToFile(data_, fileName_);
  if (!ok) io_.saveFailed(fileName_);
  return ok;
}

}  // namespace velkoro::app
