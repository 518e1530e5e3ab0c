#pragma once
// The follow link: the maker's account on the first of instagram, twitter and facebook whose app
// is installed and for which the configuration (followUsLinks, three links in that order) has a
// link ("xxx" or an empty text is none). Chosen once a run; while none qualifies, each call looks
// again.
#include <optional>
#include <string>

namespace velkoro::comm {
class SystemShare;
}
namespace velkoro::app {
class Configuration;
}

namespace velkoro::economy {

class Follow {
 public:
  static constexpr const char* kNetworks[3] = {"instagram", "twitter", "facebook"};
  static constexpr const char* kArabicNames[3] = {"إنستغرام", "تويتر", "فيسبوك"};

  Follow(const comm::SystemShare& share, const app::Configuration& config)
      : share_(share), config_(config) {}

  std::optional<std::string> getMyNetworkLink();
  // The Arabic name of the follow link's network ("تويتر"); nothing without a link.
  std::optional<std::string> getMyNetworkName();

 private:
  const comm::SystemShare& share_;
  const app::Configuration& config_;
  std::optional<std::string> link_, name_;
};

}  // namespace velkoro::economy
