/*
 * Turns the deployment file into two normalised host addresses, so that callers can join paths to
 * them without checking slashes. load reads and parses, fromJson picks the fields, and address
 * filters each one; a failure at any stage leaves the host empty.
 */
#include "app/deployment_hosts.h"

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace velkoro::app {

namespace {

// The address under the key when it is a web address with a host after its scheme.
std::string address(const platform::Json& file, const char* key) {
  const std::optional<std::string> v = platform::getString(file, key);
  if (!v || v->empty()) return {};
  for (const char* scheme : {"https://", "http://"}) {
    const std::string s = scheme;
    if (v->compare(0, s.size(), s) == 0 && v->size() > s.size() && (*v)[s.size()] != '/') return *v;
  }
  platform::log::warning("%s: \"%s\" is not an http or https address; %s host not set",
                         DeploymentHosts::kFile, v->c_str(), key);
  return {};
}

}  // namespace

DeploymentHosts DeploymentHosts::fromJson(const platform::Json& file) {
  DeploymentHosts h;
  if (!file.is_object()) return h;
  h.files = address(file, "files");
  if (!h.files.empty() && h.files.back() != '/') h.files += '/';
  h.backend = address(file, "backend");
  while (!h.backend.empty() && h.backend.back() == '/') h.backend.pop_back();
  return h;
}

DeploymentHosts DeploymentHosts::load(const platform::Files& files) {
  platform::FileRead read = files.readAtMost(kFile, platform::Folder::Resource, 64 * 1024);
  if (read.status != platform::ReadStatus::Ok) return {};
  // Text that does not parse becomes a null value, which fromJson answers with no hosts.
  return fromJson(platform::parse(read.data).value_or(platform::Json()));
}

}  // namespace velkoro::app
