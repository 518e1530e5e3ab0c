#pragma once
// A picture the maker promotes: downloaded on the player's tap into the temporary folder as
// "promo", fitted on a dimmed screen in a frame with a close cross. A tap on the picture opens the
// promotion's link; the cross and the back key only close it. When the picture cannot be had (no
// answer, an error status, a body that is not a picture that decodes or too large a one) the link
// opens instead, so the tap is never lost, and the picture kept from before stays as it was.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/context.h"
#include "engine/core/back_keys.h"
#include "engine/core/display.h"

namespace velkoro::platform {
struct HttpResponse;
}

namespace velkoro::screens {

inline constexpr const char* kPromoFile = "promo";
// Where the picture is downloaded to before it is known to decode.
inline constexpr const char* kPromoDownload = "promo.download";

class ImagePromotion {
 public:
  // Far above any picture a phone screen needs; a larger body is not kept.
  static constexpr std::size_t kMaxBytes = 8u << 20;
  // A picture wider or taller than this is not shown (64 MB as one texture at this side).
  static constexpr int kMaxSide = 4096;

  explicit ImagePromotion(app::Context& ctx) : ctx_(ctx) {}
  ~ImagePromotion();
  ImagePromotion(const ImagePromotion&) = delete;
  ImagePromotion& operator=(const ImagePromotion&) = delete;

  // Starts the download of `address`; `link` is what a tap on the picture, or a failure, opens.
  // A download already on its way is dropped for the new one.
  void open(const std::string& address, const std::string& link);
  // Pops the picture out and takes the back handler away.
  void close();

  bool downloading() const { return request_ != 0; }
  // The promotion on screen, or null.
  std::shared_ptr<engine::Group> group() const;
  std::shared_ptr<engine::ImageObject> image() const { return image_.lock(); }

 private:
  void arrived(const std::string& link);
  void build(const std::string& link);
  // Puts a downloaded picture in place when it decodes; false (nothing replaced) otherwise.
  bool keep(const platform::HttpResponse& r);

  app::Context& ctx_;
  std::uint64_t request_ = 0;
  std::weak_ptr<engine::Group> group_;
  std::weak_ptr<engine::ImageObject> image_;
  engine::BackKeys::Token back_;
  std::shared_ptr<ImagePromotion*> self_ = std::make_shared<ImagePromotion*>(this);
};

}  // namespace velkoro::screens
