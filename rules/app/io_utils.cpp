/*
 * Reads and writes files in the documents folder and keeps the run's tally of failed writes. A
 * background write can fail long after its caller has gone on, so the reads, writes and existence
 * checks first collect such failures, count them and report them by store name. The tally, the
 * names already reported and the lines waiting for a listener are mutable, which lets const
 * methods update them.
 */
#include "app/io_utils.h"

#include <cstdio>

#include "engine/platform/log.h"

namespace velkoro::app {

using platform::Folder;
using platform::ReadStatus;

std::optional<std::string> IoUtils::readFile(std::string_view name) const {
  collectBackgroundFailures();
  return files_.read(name, Folder::Documents);
}

bool IoUtils::writeToFile(std::string_view text, std::string_view name) const {
  collectBackgroundFailures();
  if (files_.write(name, Folder::Documents, text)) return true;
  ++failedWrites_;
  return false;
}

namespace {
// Invalid UTF-8 in a text (from a damaged download, say) is replaced rather than thrown on.
std::string encode(const Json& value) {
  // An indent of -1 gives compact text on one line, and false keeps non-ASCII characters as UTF-8
  // instead of escaping them.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}
}  // namespace

bool IoUtils::writeObjToFile(const Json& value, std::string_view name) const {
  return writeToFile(encode(value), name);
}

// True means only that the write was accepted; a failure on the disk arrives later through
// collectBackgroundFailures.
bool IoUtils::writeObjToFileLater(const Json& value, std::string_view name) const {
  collectBackgroundFailures();
  if (files_.writeLater(name, Folder::Documents, encode(value))) return true;
  ++failedWrites_;
  return false;
}

SavedRead IoUtils::readSaved(std::string_view name) const {
  collectBackgroundFailures();
  // The same limits bound the read and the parse, so a file over maxBytes is turned away before
  // any parsing.
  const platform::JsonLimits limits;
  platform::FileRead file = files_.readAtMost(name, Folder::Documents, limits.maxBytes);
  SavedRead out;
  switch (file.status) {
    case ReadStatus::Missing:
      out.state = SavedState::Missing;
      return out;
    case ReadStatus::Unreadable:
      out.state = SavedState::Unreadable;
      return out;
    case ReadStatus::TooLarge:
      out.state = SavedState::Undecodable;
      return out;
    case ReadStatus::Ok:
      break;
  }
  auto value = platform::parse(file.data, limits);
  if (!value) {
    out.state = SavedState::Undecodable;
    return out;
  }
  out.state = SavedState::Value;
  out.value = std::move(*value);
  return out;
}

std::optional<Json> IoUtils::readObjFromFile(std::string_view name) const {
  SavedRead r = readSaved(name);
  if (r.state != SavedState::Value) return std::nullopt;
  return std::move(r.value);
}

std::optional<std::string> IoUtils::setAside(std::string_view name) const {
  // If coins.corrupt-1 is taken, the rename fails, exists() is true and n goes on to 2. A failure
  // with the name free ends the search.
  for (int n = 1; n < 1000; ++n) {
    std::string aside = std::string(name) + ".corrupt-" + std::to_string(n);
    if (files_.rename(name, aside, Folder::Documents)) return aside;
    if (!exists(aside)) break;  // the move itself failed, not the name
  }
  return std::nullopt;
}

bool IoUtils::exists(std::string_view name) const {
  collectBackgroundFailures();
  return files_.exists(name, Folder::Documents);
}

void IoUtils::report(std::string_view line) const {
  platform::log::write(platform::log::Level::Warning, line);
  if (reporter_) {
    reporter_(line);
  } else if (unheard_.size() < kUnheardKept) {
    unheard_.emplace_back(line);
  } else {
    ++unheardDropped_;
  }
}

void IoUtils::setReporter(std::function<void(std::string_view)> reporter) {
  reporter_ = std::move(reporter);
  if (!reporter_) return;
  // The listener is already in place here, so a line reported during the replay goes straight to
  // it and does not grow unheard_ under the loop. After 70 early lines it gets 64, then a line
  // counting 6.
  for (const std::string& line : unheard_) reporter_(line);
  if (unheardDropped_ > 0)
    reporter_("(" + std::to_string(unheardDropped_) +
              " more lines said before this were not kept)");
  unheard_.clear();
  unheardDropped_ = 0;
}

}  // namespace velkoro::app

namespace velkoro::app {

int IoUtils::failedWrites() const {
  // Waits first, so that writes still queued can add their failures before the count is taken.
  files_.flushWrites();
  collectBackgroundFailures();
  return failedWrites_;
}

void IoUtils::saveFailed(std::string_view name, bool held) const {
  // emplace gives false for a name already in the set, which keeps a store that fails on every
  // save to one line.
  if (!failedStores_.emplace(name).second) return;
  report("store " + std::string(name) + ": cannot be saved" +
         (held ? std::string(" (its file was unusable and is left as it is)") : "") +
         "; changes last until the game ends");
}

void IoUtils::collectBackgroundFailures() const {
  const std::string& docs = files_.root(Folder::Documents);
  for (const std::string& path : files_.takeFailedWrites()) {
    ++failedWrites_;
    // Back to the name the store was asked by: the path inside the documents folder.
    std::string_view name = path;
    // With docs "/d" the path "/d/coins" becomes "/coins", then "coins". A path outside the folder
    // is reported whole.
    if (name.size() > docs.size() && name.compare(0, docs.size(), docs) == 0) {
      name.remove_prefix(docs.size());
      while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    }
    saveFailed(name);
  }
}

}  // namespace velkoro::app
