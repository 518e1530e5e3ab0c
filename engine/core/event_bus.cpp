/*
 * Keeps listeners in one list, in the order added, and calls those whose name matches before
 * dispatch returns. Removal only marks an entry dead; dead entries are erased once no dispatch is
 * running, so nested dispatches keep valid indexes.
 */
#include "engine/core/event_bus.h"

#include <algorithm>

namespace velkoro::engine {

uint64_t EventBus::add(const std::string& name, Listener fn) {
  entries_.push_back({++nextId_, name, std::move(fn)});
  return nextId_;
}

void EventBus::remove(uint64_t id) {
  for (auto& e : entries_)
    if (e.id == id) e.live = false;
  if (dispatching_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.live; });
}

void EventBus::dispatch(const std::string& name, nlohmann::json fields) {
  BusEvent ev{name, std::move(fields)};
  ++dispatching_;
  // Only the listeners present when the event started hear it.
  const uint64_t lastId = nextId_;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].live || entries_[i].id > lastId || entries_[i].name != name) continue;
    // The copy keeps the function alive while it runs: it may add a listener, which can reallocate
    // entries_.
    Listener fn = entries_[i].fn;
    fn(ev);
  }
  if (--dispatching_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.live; });
}

size_t EventBus::listenerCount(const std::string& name) const {
  return std::count_if(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.live && e.name == name; });
}

}  // namespace velkoro::engine
