#include "app/io_utils.h"

#include <cstdio>

namespace velkoro::app {

using platform::Folder;
using platform::ReadStatus;

std::optional<std::string> IoUtils::readFile(std::string_view name) const {
  return files_.read(name, Folder::Documents);
}

bool IoUtils::writeToFile(std::string_view text, std::string_view name) const {
  if (files_.write(name, Folder::Documents, text)) return true;
  ++failedWrites_;
  return false;
}

bool IoUtils::writeObjToFile(const Json& value, std::string_view name) const {
  // Invalid UTF-8 in a text (from a damaged download, say) is replaced rather than thrown on.
  return writeToFile(value.dump(-1, ' ', false, Json::error_handler_t::replace), name);
}

SavedRead IoUtils::readSaved(std::string_view name) const {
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

bool IoUtils::exists(std::string_view name) const {
  return files_.exists(name, Folder::Documents);
}

void IoUtils::report(std::string_view line) const {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  if (reporter_) {
    reporter_(line);
  } else {
    unheard_.emplace_back(line);
  }
}

void IoUtils::setReporter(std::function<void(std::string_view)> reporter) {
  reporter_ = std::move(reporter);
  if (!reporter_) return;
  for (const std::string& line : unheard_) reporter_(line);
  unheard_.clear();
}

}  // namespace velkoro::app
