#pragma once
// Where live configuration values come from. Three sources exist (the remote-config service, the
// backend's configuration object and a static file); each keeps what it last obtained on the
// device and answers from that, so reads never wait for the network.
#include <string_view>

#include "engine/platform/json.h"

namespace velkoro::app {

class ConfigSource {
 public:
  virtual ~ConfigSource() = default;
  // The source's value for the key, or `def` when it has none (each source decides which of its
  // values count as none).
  virtual platform::Json getVal(std::string_view key, const platform::Json& def) = 0;
  // Starts an update and returns at once; values already held are served meanwhile.
  virtual void refresh() = 0;
};

// The three sources, by the settings value configSrc that selects them.
struct ConfigSources {
  ConfigSource& firebase;  // "firebase": the remote-config service
  ConfigSource& parse;     // "parse": the backend's configuration object
  ConfigSource& farse;     // anything else: the static configuration file
};

class Configuration;

// The configuration sources of a run and the rule that chooses between them at start-up.
class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;
  // The sources; they live as long as this object.
  virtual ConfigSources sources() = 0;
  // Chooses the source for this run from what the sources cached in earlier runs, starts their
  // refreshes, may store a new choice for the next start, and tells the configuration (made over
  // sources()) to select it again.
  virtual void choose(Configuration& config) = 0;
};

// Answers from a table it holds: empty at first, filled by whoever owns it (tests, or a source
// that has not been built for this platform yet). A stored false is a value; a stored null is none.
class MemoryConfigSource : public ConfigSource {
 public:
  platform::Json getVal(std::string_view key, const platform::Json& def) override;
  void refresh() override { ++refreshes; }

  void set(std::string_view key, platform::Json value);
  void clear() { table = platform::Json::object(); }

  platform::Json table = platform::Json::object();
  int refreshes = 0;
};

}  // namespace velkoro::app
