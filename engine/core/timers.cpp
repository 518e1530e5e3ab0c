/*
 * Runs callbacks at due times on the game clock, from one unsorted vector that update() searches
 * again for each firing. Nothing fires outside update(). Each timer also carries a sequence
 * number, which breaks ties between equal due times and keeps timers made during an update out of
 * that update.
 */
#include "engine/core/timers.h"

#include <algorithm>

namespace velkoro::engine {

TimerId Timers::performWithDelay(int64_t delayMs, Callback fn, int iterations, std::string tag) {
  Timer t{++nextId_,      nextSeq_++,   std::max<int64_t>(0, delayMs), 0, iterations, 0, false, 0,
          std::move(tag), std::move(fn)};
  t.due = clock_.now() + t.delay;
  timers_.push_back(std::move(t));
  return nextId_;
}

Timers::Timer* Timers::find(TimerId id) {
  for (auto& t : timers_)
    if (t.id == id) return &t;
  return nullptr;
}

const Timers::Timer* Timers::find(TimerId id) const {
  for (auto& t : timers_)
    if (t.id == id) return &t;
  return nullptr;
}

bool Timers::cancel(TimerId id) {
  auto it = std::find_if(timers_.begin(), timers_.end(), [id](auto& t) { return t.id == id; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  return true;
}

bool Timers::pause(TimerId id) {
  Timer* t = find(id);
  if (!t || t->paused) return false;
  t->paused = true;
  // Kept as time left, not as a due time: due at 500 and paused at 300 leaves 200, so a resume at
  // 900 makes it due at 1100. An overdue timer keeps 0.
  t->pausedRemaining = std::max<int64_t>(0, t->due - clock_.now());
  return true;
}

bool Timers::resume(TimerId id) {
  Timer* t = find(id);
  if (!t || !t->paused) return false;
  t->paused = false;
  t->due = clock_.now() + t->pausedRemaining;
  return true;
}

void Timers::cancelTag(const std::string& tag) {
  std::erase_if(timers_, [&](auto& t) { return t.tag == tag; });
}

void Timers::pauseTag(const std::string& tag) {
  for (auto& t : timers_)
    if (t.tag == tag) pause(t.id);
}

void Timers::resumeTag(const std::string& tag) {
  for (auto& t : timers_)
    if (t.tag == tag) resume(t.id);
}

void Timers::cancelAll() {
  timers_.clear();
}

bool Timers::active(TimerId id) const {
  return find(id) != nullptr;
}

bool Timers::paused(TimerId id) const {
  const Timer* t = find(id);
  return t && t->paused;
}

int64_t Timers::remaining(TimerId id) const {
  const Timer* t = find(id);
  if (!t) return -1;
  return t->paused ? t->pausedRemaining : std::max<int64_t>(0, t->due - clock_.now());
}

void Timers::update() {
  const int64_t now = clock_.now();
  const uint64_t limit = nextSeq_;
  for (;;) {
    // The earliest due timer that may fire in this step; callbacks may add or cancel timers, so
    // look again after every call.
    Timer* next = nullptr;
    for (auto& t : timers_) {
      if (t.paused || t.due > now || t.seq >= limit) continue;
      if (!next || t.due < next->due || (t.due == next->due && t.seq < next->seq)) next = &t;
    }
    if (!next) return;
    next->fired++;
    TimerEvent ev{next->id, next->fired, next->due};
    // Copied out, since the callback may add or cancel timers and so move or destroy the entry
    // that next points to.
    Callback fn = next->fn;
    bool last = next->iterations > 0 && next->fired >= next->iterations;
    TimerId id = next->id;
    // On its last firing a timer is gone before its callback runs, so active() is already false
    // there.
    if (last) {
      cancel(id);
    } else {
      // Counted from the old due time, not from now, so a late step catches up: with a period of
      // 100 first due at 100, a step at 350 fires for 100, 200 and 300 and leaves 400.
      next->due += next->delay;
      // A zero-period timer fires once per step, not forever.
      if (next->delay == 0) next->seq = nextSeq_++;
    }
    fn(ev);
  }
}

}  // namespace velkoro::engine
