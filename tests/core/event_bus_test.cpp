/*
 * Checks what a dispatch does when its listeners add or remove listeners on the same bus while it
 * runs. Both tests store the id from add in a variable captured by reference, because the listener
 * exists before the id does. Dispatch runs its listeners before it returns, so the log can be
 * compared straight after.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/event_bus.h"

using namespace velkoro::engine;

TEST(EventBus, ListenersChangingDuringDispatch) {
  EventBus bus;
  std::vector<std::string> log;
  uint64_t second = 0;
  bus.add("OnCoinsChanged", [&](const BusEvent& e) {
    log.push_back("first " + std::to_string(e.fields.value("coins", -1)));
    bus.remove(second);  // removed before its turn: it does not hear this event
    bus.add("OnCoinsChanged", [&](const BusEvent&) { log.push_back("late"); });
  });
  second = bus.add("OnCoinsChanged", [&](const BusEvent&) { log.push_back("second"); });
  bus.add("OnClockSynced", [&](const BusEvent&) { log.push_back("clock"); });
  bus.dispatch("OnCoinsChanged", {{"coins", 40}});
  EXPECT_EQ(log, (std::vector<std::string>{"first 40"}));
  log.clear();
  bus.dispatch("OnCoinsChanged", {{"coins", 41}});
  // The listener added during the first event hears the second, and adds another.
  EXPECT_EQ(log, (std::vector<std::string>{"first 41", "late"}));
  // Three are left: the first listener and one "late" from each of the two dispatches.
  EXPECT_EQ(bus.listenerCount("OnCoinsChanged"), 3u);
}

TEST(EventBus, ListenerRemovingItself) {
  EventBus bus;
  int calls = 0;
  uint64_t id = 0;
  id = bus.add("countDownTick", [&](const BusEvent&) {
    ++calls;
    bus.remove(id);
  });
  bus.dispatch("countDownTick");
  bus.dispatch("countDownTick");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(bus.listenerCount("countDownTick"), 0u);
}
