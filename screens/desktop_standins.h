#pragma once
// What the desktop runs for the maker's tag and the games banner until their modules land, and
// its link opener: the tag keeps only whether it would be on screen, the banner has no games to
// show, and links go to the platform's URL opener.
#include <string>

#include "app/call_log.h"
#include "engine/core/native.h"
#include "screens/games_banner.h"
#include "screens/makers_tag.h"

namespace velkoro::screens {

class QuietMakersTag : public MakersTag {
 public:
  void show(const MakersTagShow&) override {
    onScreen_ = true;
    log.add("show");
  }
  void show() override {
    onScreen_ = true;
    log.add("show again");
  }
  void hide(bool remove) override {
    onScreen_ = false;
    log.add(remove ? "hide" : "hide, kept");
  }
  void removeNow() override {
    onScreen_ = false;
    log.add("remove");
  }
  void hideIfNoPromo() override {
    onScreen_ = false;
    log.add("hide if no promo");
  }
  bool isOnScreen() const override { return onScreen_; }
  app::CallLog log;

 private:
  bool onScreen_ = false;
};

// The cross-promotion list is empty: no game to pick, no banner to draw.
class NoGamesBanner : public GamesBanner {
 public:
  void show(engine::Group&, const BannerPlacement&) override { log.add("banner"); }
  std::optional<PromotedGame> pickGame() override { return std::nullopt; }
  app::CallLog log;
};

class NativeLinkOpener : public LinkOpener {
 public:
  explicit NativeLinkOpener(engine::Native& native) : native_(native) {}
  void open(const std::string& url) override { native_.openUrl(url); }

 private:
  engine::Native& native_;
};

}  // namespace velkoro::screens
