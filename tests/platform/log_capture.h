#pragma once
// Takes the logger's lines for as long as it lives, information lines included, and gives them
// back as text ("line\n" each); the level and stderr come back when it goes.
#include <mutex>
#include <string>

#include "engine/platform/log.h"

namespace velkoro::testing_support {

class LogCapture {
 public:
  explicit LogCapture(platform::log::Level level = platform::log::Level::Info)
      : before_(platform::log::level()) {
    platform::log::setLevel(level);
    platform::log::setSink([this](platform::log::Level, std::string_view line) {
      std::lock_guard<std::mutex> held(m_);
      text_.append(line);
      text_ += '\n';
    });
  }
  ~LogCapture() {
    platform::log::setSink({});
    platform::log::setLevel(before_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The lines so far, and forget them.
  std::string take() {
    std::lock_guard<std::mutex> held(m_);
    return std::exchange(text_, {});
  }

 private:
  platform::log::Level before_;
  std::mutex m_;
  std::string text_;
};

}  // namespace velkoro::testing_support
