#include "engine/platform/files.h"

#include "engine/platform/background_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace velkoro::platform {

namespace {

std::string envOr(const char* name, const char* homeSuffix) {
  const char* value = std::getenv(name);
  if (value != nullptr && value[0] == '/') return std::string(value) + "/velkoro";
  const char* home = std::getenv("HOME");
  std::string base = (home != nullptr && home[0] != '\0') ? home : ".";
  return base + homeSuffix + "/velkoro";
}

#ifndef VELKORO_DEFAULT_RES_DIR
#define VELKORO_DEFAULT_RES_DIR "res"
#endif

std::atomic<WriteStepHook> gWriteStepHook = nullptr;

void step(WriteStep s, const std::string& target, std::string_view data = {}) {
  if (WriteStepHook hook = gWriteStepHook.load()) hook(s, target, data);
}

}  // namespace

void setWriteStepHook(WriteStepHook hook) {
  gWriteStepHook = hook;
}

AtomicFileWriter::~AtomicFileWriter() {
  abort();
}

bool AtomicFileWriter::open(const std::string& fullPath) {
  abort();
  if (fullPath.empty()) return false;
  fs::path target(fullPath);
  std::error_code ec;
  if (target.has_parent_path()) {
    fs::create_directories(target.parent_path(), ec);
    if (ec) return false;
  }
  // The temporary name sits in the same directory, so the final rename never crosses a file
  // system and is therefore atomic.
  std::string temp = fullPath + ".tmp-XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // mkstemp makes the file private to the user; saved data is ordinary data.
  ::fchmod(fd, 0644);
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  file_ = file;
  target_ = fullPath;
  temp_ = std::move(temp);
  failed_ = false;
  return true;
}

bool AtomicFileWriter::append(std::string_view data) {
  if (file_ == nullptr || failed_) return false;
  if (!data.empty()) step(WriteStep::Write, target_, data);
  if (!data.empty() && std::fwrite(data.data(), 1, data.size(), file_) != data.size()) {
    failed_ = true;
  }
  return !failed_;
}

bool AtomicFileWriter::commit() {
  if (file_ == nullptr) return false;
  bool ok = !failed_ && std::fflush(file_) == 0;
  if (ok) step(WriteStep::Sync, target_);
  ok = ok && ::fsync(::fileno(file_)) == 0;
  ok = (std::fclose(file_) == 0) && ok;
  file_ = nullptr;
  if (ok) step(WriteStep::Rename, target_);
  if (ok) ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
  // The new content reaches the disk before the rename, so the file is always either the old
  // whole table or the new one. The directory itself is not synced: after a power cut the last
  // rename may be lost and the previous version read, which the game takes in its stride, and
  // that second sync would double the time until a move's snapshot is on the disk.
  if (!ok) ::unlink(temp_.c_str());
  temp_.clear();
  target_.clear();
  return ok;
}

void AtomicFileWriter::abort() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
  ::unlink(temp_.c_str());
  temp_.clear();
  target_.clear();
}

FileStamp fileStamp(const std::string& fullPath) {
  struct stat st {};
  if (::stat(fullPath.c_str(), &st) != 0) return {};
  return {static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
          static_cast<int64_t>(st.st_size), static_cast<int64_t>(st.st_ino)};
}

bool writeFileAtomic(const std::string& fullPath, std::string_view data) {
  AtomicFileWriter writer;
  return writer.open(fullPath) && writer.append(data) && writer.commit();
}

Files::Files(std::string resources, std::string documents, std::string temporary)
    : resources_(std::move(resources)),
      documents_(std::move(documents)),
      temporary_(std::move(temporary)),
      writer_(std::make_shared<BackgroundWriter>()) {
  std::error_code ec;
  fs::create_directories(documents_, ec);
  fs::create_directories(temporary_, ec);
}

Files Files::desktop(std::optional<std::string> res, std::optional<std::string> docs,
                     std::optional<std::string> tmp) {
  return Files(res ? std::move(*res) : std::string(VELKORO_DEFAULT_RES_DIR),
               docs ? std::move(*docs) : envOr("XDG_DATA_HOME", "/.local/share"),
               tmp ? std::move(*tmp) : envOr("XDG_CACHE_HOME", "/.cache"));
}

const std::string& Files::root(Folder folder) const {
  switch (folder) {
    case Folder::Resource:
      return resources_;
    case Folder::Documents:
      return documents_;
    case Folder::Temporary:
      return temporary_;
  }
  return temporary_;
}

std::optional<std::string> Files::path(std::string_view name, Folder folder) const {
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::string relative;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::nullopt;
    if (!relative.empty()) relative += '/';
    relative += part;
  }
  if (relative.empty()) return std::nullopt;
  const std::string& base = root(folder);
  if (base.empty()) return relative;
  return base.back() == '/' ? base + relative : base + '/' + relative;
}

void Files::settle(const std::string& fullPath) const {
  if (writer_) writer_->settle(fullPath);
}

bool Files::exists(std::string_view name, Folder folder) const {
  auto full = path(name, folder);
  if (!full) return false;
  settle(*full);
  std::error_code ec;
  return fs::exists(*full, ec);
}

std::optional<std::string> Files::read(std::string_view name, Folder folder) const {
  auto full = path(name, folder);
  std::error_code ec;
  // A directory opens as a stream too, and would read as an empty file.
  if (full) settle(*full);
  if (!full || !fs::is_regular_file(*full, ec)) return std::nullopt;
  std::ifstream in(*full, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}

FileRead Files::readAtMost(std::string_view name, Folder folder, std::size_t maxBytes) const {
  FileRead out;
  auto full = path(name, folder);
  if (!full) return out;
  settle(*full);
  std::error_code ec;
  const fs::file_status st = fs::status(*full, ec);
  if (st.type() == fs::file_type::not_found) return out;
  out.status = ReadStatus::Unreadable;
  // A folder, a pipe (which would block) or a link that leads nowhere readable.
  if (ec || st.type() != fs::file_type::regular) return out;
  const std::uintmax_t size = fs::file_size(*full, ec);
  if (ec) return out;
  if (size > maxBytes) {
    out.status = ReadStatus::TooLarge;
    return out;
  }
  std::ifstream in(*full, std::ios::binary);
  if (!in) return out;
  out.data.resize(static_cast<std::size_t>(size));
  in.read(out.data.data(), static_cast<std::streamsize>(size));
  if (in.bad() || static_cast<std::uintmax_t>(in.gcount()) != size) {
    out.data.clear();
    return out;
  }
  // A file that grew since its size was taken may have grown past the limit: not taken in part.
  if (in.peek() != std::char_traits<char>::eof()) {
    out.data.clear();
    out.status = ReadStatus::TooLarge;
    return out;
  }
  out.status = ReadStatus::Ok;
  return out;
}

bool Files::write(std::string_view name, Folder folder, std::string_view data) const {
  if (folder == Folder::Resource) return false;
  auto full = path(name, folder);
  if (!full) return false;
  // A background write still to come would put the older content back over this one.
  settle(*full);
  return writeFileAtomic(*full, data);
}

bool Files::writeLater(std::string_view name, Folder folder, std::string data) const {
  if (folder == Folder::Resource) return false;
  auto full = path(name, folder);
  if (!full) return false;
  step(WriteStep::HandOver, *full, data);
  writer_->write(std::move(*full), std::move(data));
  return true;
}

void Files::flushWrites() const {
  if (writer_) writer_->flush();
}

std::vector<std::string> Files::takeFailedWrites() const {
  if (!writer_) return {};
  return writer_->takeFailures();
}

bool Files::remove(std::string_view name, Folder folder) const {
  if (folder == Folder::Resource) return false;
  auto full = path(name, folder);
  if (!full) return false;
  settle(*full);
  std::error_code ec;
  return fs::remove(*full, ec);
}

bool Files::rename(std::string_view from, std::string_view to, Folder folder) const {
  if (folder == Folder::Resource) return false;
  auto src = path(from, folder);
  auto dst = path(to, folder);
  if (!src || !dst) return false;
  settle(*src);
  settle(*dst);
  std::error_code ec;
  // An error other than "no such file" gives a type other than not_found.
  if (fs::symlink_status(*dst, ec).type() != fs::file_type::not_found) return false;
  return ::rename(src->c_str(), dst->c_str()) == 0;
}

int Files::removeInterruptedWrites(std::string_view name, Folder folder) const {
  if (folder == Folder::Resource) return 0;
  auto full = path(name, folder);
  if (!full) return 0;
  // A background write of the file under way has a temporary file of the same shape.
  settle(*full);
  const fs::path target(*full);
  // The writer's temporary name: the target's, ".tmp-" and the six characters mkstemp puts in.
  const std::string prefix = target.filename().string() + ".tmp-";
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (file.size() != prefix.size() + 6 || file.compare(0, prefix.size(), prefix) != 0) continue;
    bool ours = true;
    for (std::size_t i = prefix.size(); i < file.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(file[i]);
      ours = ours && std::isalnum(c);
    }
    std::error_code typeEc;
    if (!ours || !it->is_regular_file(typeEc)) continue;
    std::error_code rmEc;
    if (fs::remove(it->path(), rmEc)) ++removed;
  }
  return removed;
}

bool Files::writable(Folder folder) const {
  if (folder == Folder::Resource) return false;
  const std::string& base = root(folder);
  std::error_code ec;
  if (!fs::is_directory(base.empty() ? std::string(".") : base, ec)) return false;
  std::string probe = (base.empty() ? std::string(".") : base) + "/.velkoro-probe-XXXXXX";
  int fd = ::mkostemp(probe.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, "x", 1) == 1;
  ::close(fd);
  ::unlink(probe.c_str());
  return ok;
}

}  // namespace velkoro::platform
