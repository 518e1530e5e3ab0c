#pragma once
// The maker's tag on the left edge of the menus, and the promotions it carries. With nothing
// pending a tap opens the maker's page. A pending promotion (a new serial number from the
// configuration, or a newer release) gives the tag a badge and is announced once by a header card
// or the games banner; a tap opens it: a link, a text dialog, an update prompt, a picture or the
// games banner. The tag lives in front of the screens and outlives a change of screen until it is
// removed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/context.h"
#include "screens/badge.h"
#include "screens/image_promotion.h"
#include "screens/makers_tag.h"
#include "screens/promotion_rules.h"

namespace velkoro::screens {

inline constexpr const char* kTagImage = "res/ui/mirvane_tag.png";
inline constexpr const char* kHeaderCardImage = "res/ui/white_card.png";
inline constexpr const char* kNewsTitle = "أخبار سفرنيل";
inline constexpr const char* kNewVersionTitle = "نسخة جديدة";
inline constexpr const char* kNewVersionText =
    "تحديث جديد بانتظارك حمله لتحصل على آخر الاضافات والتجديدات";
inline constexpr const char* kNoConnectionTitle = "تعذّر الإتصال";
inline constexpr const char* kNoConnectionText = "تحقق من اتصالك بالانترنت ثم حاول مرة أخرى";
inline constexpr const char* kOk = "حسنـــاً";
inline constexpr const char* kYes = "نعم";
inline constexpr const char* kNo = "لا";

class LogoPromotion : public MakersTag {
 public:
  explicit LogoPromotion(app::Context& ctx) : ctx_(ctx), image_(ctx) {}
  ~LogoPromotion() override;

  void show(const MakersTagShow& options) override;
  void show() override;
  void hide(bool remove = true, bool keepBanner = false) override;
  void removeNow() override;
  void hideIfNoPromo() override;
  bool isOnScreen() const override;

  // The configuration's and the settings' values the rules look at, now.
  promo::Facts facts() const;
  // What a tap on the tag does.
  void tapped();

  const std::shared_ptr<engine::Group>& tag() const { return tag_; }
  const std::shared_ptr<Badge>& badge() const { return badge_; }
  std::shared_ptr<engine::Group> header() const { return header_.lock(); }
  std::shared_ptr<engine::Group> promotionBanner() const { return banner_.lock(); }
  ImagePromotion& imagePromotion() { return image_; }

 private:
  void openPromotion();
  void announce(const promo::Facts& f);
  void showHeaderCard(const promo::Facts& f);
  void hideBanner(std::int64_t delay);

  app::Context& ctx_;
  ImagePromotion image_;
  std::shared_ptr<engine::Group> tag_;
  std::shared_ptr<Badge> badge_;
  std::int64_t updatesCount_ = 0;
  double tagWidth_ = 130;  // unscaled
  std::function<void()> onTap_;
  std::weak_ptr<engine::Group> header_;
  std::weak_ptr<engine::Group> banner_;
  // Bumped on every showing, so that a slide-out begun before it does not discard the tag.
  std::uint64_t generation_ = 0;
  std::shared_ptr<LogoPromotion*> self_ = std::make_shared<LogoPromotion*>(this);
};

}  // namespace velkoro::screens
