#pragma once
// The application-wide event bus: named events with JSON fields. Listeners may be added or removed
// while an event is being dispatched; one added then waits for the next event.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace velkoro::engine {

struct BusEvent {
  std::string name;
  nlohmann::json fields;
};

class EventBus {
 public:
  using Listener = std::function<void(const BusEvent&)>;
  uint64_t add(const std::string& name, Listener fn);
  void remove(uint64_t id);
  void dispatch(const std::string& name, nlohmann::json fields = nlohmann::json::object());
  size_t listenerCount(const std::string& name) const;

 private:
  struct Entry {
    uint64_t id;
    std::string name;
    Listener fn;
    bool live = true;
  };
  std::vector<Entry> entries_;
  uint64_t nextId_ = 0;
  int dispatching_ = 0;
};

}  // namespace velkoro::engine
