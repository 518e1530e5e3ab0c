#pragma once
// The calls a stand-in received, one line each, so that a test can see them.
#include <algorithm>
#include <string>
#include <vector>

namespace velkoro::app {

class CallLog {
 public:
  void add(std::string line) { lines_.push_back(std::move(line)); }
  const std::vector<std::string>& lines() const { return lines_; }
  bool has(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
  }

 private:
  std::vector<std::string> lines_;
};

}  // namespace velkoro::app
