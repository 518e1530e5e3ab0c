#pragma once
// The configuration source backed by the platform's remote-config service (settings value
// configSrc "firebase"). The service keeps every value as text: numbers, booleans, lists and
// tables travel as JSON text and are decoded here.
#include <string_view>

#include "app/config_source.h"
#include "app/settings.h"
#include "engine/platform/remote_config.h"

namespace velkoro::comm {

class FirebaseConfig : public app::ConfigSource {
 public:
  // Hours between fetches when the source has no "ParseTTL" of its own.
  static constexpr double kDefaultTtlHours = 4;

  // isAndroid: whether any answer of the service stores the remote choice of source, or only an
  // answer that brought new values (iOS).
  FirebaseConfig(platform::RemoteConfigService& service, app::Settings& settings, bool isAndroid);

  // Configures the service with its developer mode off.
  void init();
  // Asks the service to fetch with a cache expiry of this source's "ParseTTL" hours. When the
  // fetch completes, this source's "configSrc" (default "firebase") is stored in the settings.
  void refresh() override;
  // The service's text for the key decoded as JSON. An empty text gives def; a text that is not
  // JSON from its very first character (a plain word, Arabic text) is returned as the text
  // itself; a text that starts like JSON but breaks later gives def.
  platform::Json getVal(std::string_view key, const platform::Json& def) override;

  // The decoding rule of getVal on a text.
  static platform::Json decode(const std::string& text, const platform::Json& def);

 private:
  platform::RemoteConfigService& service_;
  app::Settings& settings_;
  bool isAndroid_;
};

}  // namespace velkoro::comm
