#pragma once
// The uniform face of every ad network the mediators use: one adapter per network, with the
// operations each kind of ad needs. An adapter that has no use for an operation makes it a no-op.
// The adapters are looked up by the names the configuration's network lists use; a name that
// has no adapter of the kind asked for is skipped by the mediators.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace velkoro::ads {

class VideoAdapter {
 public:
  virtual ~VideoAdapter() = default;
  virtual std::string name() const = 0;
  // onCompleted runs each time a video has been watched to its end.
  virtual void start(std::function<void()> onCompleted) = 0;
  virtual bool isAvailable() = 0;
  virtual void show() = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  virtual void stop() = 0;
};

class BannerAdapter {
 public:
  virtual ~BannerAdapter() = default;
  virtual std::string name() const = 0;
  // onFailed gets the adapter's name when it has no banner to show. An empty position is
  // "bottom".
  virtual void showBanner(const std::string& unitId,
                          std::function<void(const std::string&)> onFailed,
                          const std::string& position) = 0;
  virtual void hideBanner() = 0;
  virtual void pauseBanner() = 0;
  virtual void resumeBanner() = 0;
  // The banner's height in device pixels, for the one network that tells it.
  virtual std::optional<double> heightInPixels() const { return std::nullopt; }
};

// What a fullscreen network reports: `type` is "loaded", "fail" or "shown" (other types are
// ignored), `provider` the network's short name, `placement` the unit identifier concerned.
struct FullscreenEvent {
  std::string type;
  std::string provider;
  std::string placement;
};

class FullscreenAdapter {
 public:
  virtual ~FullscreenAdapter() = default;
  virtual std::string name() const = 0;
  virtual void init(std::function<void(const FullscreenEvent&)> onEvent) = 0;
  virtual void loadFullscreen(const std::string& unitId) = 0;
  virtual void showFullscreen(const std::string& unitId) = 0;
  // Whether the network took the back key (an ad on screen closes on it).
  virtual bool onBackPressed() = 0;
  virtual void pauseFullscreen() = 0;
  virtual void resumeFullscreen() = 0;
};

// The adapters of a run by configuration name ("admobVideo", "admob", "maddict" ...). The
// adapters belong to whoever made the table and outlive the mediators.
struct AdapterTable {
  std::map<std::string, VideoAdapter*, std::less<>> video;
  std::map<std::string, BannerAdapter*, std::less<>> banner;
  std::map<std::string, FullscreenAdapter*, std::less<>> fullscreen;
};

}  // namespace velkoro::ads
