#pragma once
// A least-recently-used map with a budget, for the text engine's layouts and glyph images.
#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace velkoro::text::detail {

// A least-recently-used map. Layouts are asked for every frame by every visible text, glyphs by
// every rasterisation; both sets are small and hot, and a bounded cache must not throw away the
// one being used because a long list of rare ones went by.
template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
 public:
  explicit LruCache(std::size_t budget) : budget_(budget) {}

  Value* find(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->value;
  }

  Value& insert(Key key, Value value, std::size_t cost) {
    order_.push_front({key, std::move(value), cost});
    index_[std::move(key)] = order_.begin();
    used_ += cost;
    while (used_ > budget_ && order_.size() > 1) {
      used_ -= order_.back().cost;
      index_.erase(order_.back().key);
      order_.pop_back();
    }
    return order_.front().value;
  }

  void clear() {
    index_.clear();
    order_.clear();
    used_ = 0;
  }

 private:
  struct Entry {
    Key key;
    Value value;
    std::size_t cost;
  };
  std::size_t budget_;
  std::size_t used_ = 0;
  std::list<Entry> order_;
  std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};

}  // namespace velkoro::text::detail
