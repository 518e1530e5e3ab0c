/*
 * Stands in for sound and input without real devices, keeping what was loaded and replaying queued
 * events.
 */
#include <fstream>

#include "engine/core/backend.h"

namespace velkoro::engine {

const char* toString(AppEventType t) {
  switch (t) {
    case AppEventType::Start:
      return "applicationStart";
    case AppEventType::Resume:
      return "applicationResume";
    case AppEventType::Suspend:
      return "applicationSuspend";
    case AppEventType::Exit:
      return "applicationExit";
  }
  return "?";
}

bool NullSound::load(const std::string& path) {
  // The path is recorded even when the file cannot be opened.
  loaded.push_back(path);
  return std::ifstream(path).good();
}

void NullBackend::poll(std::vector<RawEvent>& out) {
  for (auto& e : queue) out.push_back(std::move(e));
  // Clearing keeps the moved-from events from being delivered twice.
  queue.clear();
}

}  // namespace velkoro::engine
