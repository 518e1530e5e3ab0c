#pragma once
// Whole-file writes done on a thread of their own, so that a save that must reach the disk (the
// level's snapshot after a join) costs the game thread only the hand-over. Each write is the same
// atomic replace as a direct one (temporary file, flushed and synced, renamed over the target),
// so a kill at any moment leaves the old file or the new.
//
// Writes happen in the order asked. A write asked for a file whose previous write has not started
// yet replaces it: only the newest content matters, and the older one is never written after it.
// flush() waits until everything asked before it is on the disk; the writer's destructor flushes.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velkoro::platform {

class BackgroundWriter {
 public:
  BackgroundWriter() = default;
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Queues the write and returns at once (the thread starts with the first write).
  void write(std::string fullPath, std::string data);
  // Waits until every write queued so far has been done (or has failed).
  void flush();
  // Waits only when a write of this file is queued or under way: a reader of the file calls it
  // first, so that it reads what was last written.
  void settle(std::string_view fullPath);
  // Writes done and writes that failed (a failed one leaves the old file; the next write of the
  // same store carries the whole content again).
  uint64_t written() const;
  uint64_t failed() const;
  // The paths of the writes that failed since the last call, in the order they failed: the
  // writer says nothing itself, whoever asked for the writes tells the player.
  std::vector<std::string> takeFailures();

 private:
  struct Job {
    std::string path, data;
  };
  void loop();
  bool busyWith(std::string_view path) const;  // with mutex_ held

  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<Job> queue_;
  std::string current_;  // the file being written now, empty when idle
  bool stop_ = false;
  uint64_t written_ = 0, failed_ = 0;
  std::vector<std::string> failures_;
  std::thread thread_;
};

}  // namespace velkoro::platform
