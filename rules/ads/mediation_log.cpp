/*
 * Reads a network list through the configuration's once-per-run pick; an empty array still counts
 * as a list, so it yields no names rather than the built-in ones.
 */
#include "ads/mediation_log.h"

#include "app/configuration.h"

namespace velkoro::ads {

std::vector<std::string> networkNames(app::Configuration& config, std::string_view key) {
  platform::Json list = config.pick(key);
  if (!list.is_array()) {
    auto d = config.defaults().find(std::string(key));
    list = d != config.defaults().end() && d->is_array() ? *d : platform::Json::array();
  }
  std::vector<std::string> names;
  for (const auto& v : list) {
    if (v.is_string()) names.push_back(v.get<std::string>());
  }
  return names;
}

}  // namespace velkoro::ads
