/*
 * Saves files from a single worker thread fed by a queue. Callers add or replace jobs under the
 * mutex, and loop() takes them from the front one at a time, so a pending job is either in queue_
 * or named by current_. Waiters sleep on done_ and look at both places after each write.
 */
#include "engine/platform/background_writer.h"

#include <utility>

#include "engine/platform/files.h"

namespace velkoro::platform {

BackgroundWriter::~BackgroundWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // The thread empties the queue before it ends: nothing asked for is dropped.
  if (thread_.joinable()) thread_.join();
}

void BackgroundWriter::write(std::string fullPath, std::string data) {
  {
    std::lock_guard lock(mutex_);
    bool replaced = false;
    for (Job& j : queue_)
      if (j.path == fullPath) {
        // Takes over the older job's place in the queue. A write already under way is not in
        // queue_, so newer data for its path is queued behind it.
        j.data = std::move(data);
        replaced = true;
        break;
      }
    if (!replaced) queue_.push_back({std::move(fullPath), std::move(data)});
    if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
  }
  wake_.notify_one();
}

bool BackgroundWriter::busyWith(std::string_view path) const {
  if (current_ == path) return true;
  for (const Job& j : queue_)
    if (j.path == path) return true;
  return false;
}

void BackgroundWriter::flush() {
  std::unique_lock lock(mutex_);
  // Both tests are needed, as the job being written has already left the queue. Writes queued
  // meanwhile by other threads prolong the wait.
  done_.wait(lock, [this] { return queue_.empty() && current_.empty(); });
}

void BackgroundWriter::settle(std::string_view fullPath) {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return !busyWith(fullPath); });
}

uint64_t BackgroundWriter::written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

uint64_t BackgroundWriter::failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

std::vector<std::string> BackgroundWriter::takeFailures() {
  std::lock_guard lock(mutex_);
  return std::exchange(failures_, {});
}

void BackgroundWriter::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing left
    Job job = std::move(queue_.front());
    queue_.pop_front();
    current_ = job.path;
    lock.unlock();
    // Done without the lock, so write() can queue more while the disk is busy.
    const bool ok = writeFileAtomic(job.path, job.data);
    lock.lock();
    current_.clear();
    ++(ok ? written_ : failed_);
    if (!ok) failures_.push_back(std::move(job.path));
    done_.notify_all();
  }
}

}  // namespace velkoro::platform
