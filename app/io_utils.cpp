/*
 * Forwards whole-file reads and writes to platform::Files, fixed to the documents folder, turning
 * JSON into text on the way.
 */
#include "app/io_utils.h"

namespace velkoro::app {

using platform::Folder;

std::optional<std::string> IoUtils::readFile(std::string_view name) const {
  return files_.read(name, Folder::Documents);
}

bool IoUtils::writeToFile(std::string_view text, std::string_view name) const {
  return files_.write(name, Folder::Documents, text);
}

namespace {
// Invalid UTF-8 in a text (from a damaged download, say) is replaced rather than thrown on.
std::string encode(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}
}  // namespace

bool IoUtils::writeObjToFile(const Json& value, std::string_view name) const {
  return writeToFile(encode(value), name);
}

bool IoUtils::writeObjToFileLater(const Json& value, std::string_view name) const {
  // The text is complete before this returns, so changing value afterwards does not alter what is
  // written.
  return files_.writeLater(name, Folder::Documents, encode(value));
}

std::optional<Json> IoUtils::readObjFromFile(std::string_view name) const {
  auto text = readFile(name);
  if (!text) return std::nullopt;
  return platform::parse(*text);
}

bool IoUtils::exists(std::string_view name) const {
  return files_.exists(name, Folder::Documents);
}

}  // namespace velkoro::app
