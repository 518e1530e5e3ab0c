// The browser build's writer: no threads there, so each write is done at once on the game thread,
// with the same atomic replace as on the desktop. The files live in the browser's storage
// (platform/web/storage.h): a finished write is copied there when the page is hidden or closed.
#include "engine/platform/background_writer.h"

#include <utility>

#include "engine/platform/files.h"
#include "storage.h"  // beside this file: the engine layer does not see platform/web

namespace velkoro::platform {

BackgroundWriter::~BackgroundWriter() {
  stop_ = true;  // nothing is ever queued: each write was done when asked
}

void BackgroundWriter::write(std::string fullPath, std::string data) {
  const bool ok = writeFileAtomic(fullPath, data);
  ++(ok ? written_ : failed_);
  if (!ok) failures_.push_back(std::move(fullPath));
  web::storageChanged();
}

bool BackgroundWriter::busyWith(std::string_view) const {
  return false;
}

void BackgroundWriter::flush() {}

void BackgroundWriter::settle(std::string_view) {}

uint64_t BackgroundWriter::written() const {
  return written_;
}

uint64_t BackgroundWriter::failed() const {
  return failed_;
}

std::vector<std::string> BackgroundWriter::takeFailures() {
  return std::exchange(failures_, {});
}

void BackgroundWriter::loop() {}

}  // namespace velkoro::platform
