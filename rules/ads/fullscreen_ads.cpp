/*
 * Loads and shows full-screen ads by placement, each with its own row of networks to try. show()
 * marks the object busy and shows a loaded ad or starts a load; the networks' events then come to
 * onEvent(), which shows the ad, tries the next network or gives up through runOut(). While one
 * show is under way, further requests wait in a queue. init() must come before the first load, as
 * it connects the events.
 */
#include "ads/fullscreen_ads.h"

#include <algorithm>

#include "ads/placement_names.h"
#include "app/settings.h"

namespace velkoro::ads {

FullscreenAds::FullscreenAds(const PlacementInputs& in, app::Settings& settings, MediationLog log)
    : placements_(buildPlacements(in)), settings_(settings), log_(std::move(log)) {
  // Every network once, by name, in the order the placements first use them.
  for (const char* name : {placement::entrance, placement::level, placement::back}) {
    const Placement* p = placement(name);
    if (!p) continue;
    for (FullscreenAdapter* a : p->getNetworks()) {
      // A network serving several placements must be listed once, or it would be initialised and
      // paused more than once.
      const bool known = std::any_of(networks_.begin(), networks_.end(),
                                     [&](FullscreenAdapter* n) { return n->name() == a->name(); });
      if (!known) networks_.push_back(a);
    }
  }
}

void FullscreenAds::init(std::function<void(const std::string&)> onShown) {
  onShown_ = std::move(onShown);
  for (FullscreenAdapter* a : networks_) {
    a->init([this](const FullscreenEvent& e) { onEvent(e); });
  }
}

const Placement* FullscreenAds::placement(const std::string& name) const {
  auto it = placements_.find(name);
  return it == placements_.end() ? nullptr : &it->second;
}

void FullscreenAds::onEvent(const FullscreenEvent& e) {
  // The event is matched by its unit identifier, and one that belongs to no placement is dropped.
  auto it = std::find_if(placements_.begin(), placements_.end(),
                         [&](const auto& kv) { return kv.second.includes(e.placement); });
  if (it == placements_.end()) return;
  Placement& p = it->second;
  if (e.type == "shown") {
    busy_ = false;
    // One ad shown settles the waiting requests too, so they do not follow it one after another.
    queue_.clear();
    // The ad is used up; with the status empty, the next load() asks the networks again.
    p.status.clear();
    if (e.provider == "maddict") settings_.set(app::settings::madFailCount, 0);
    if (onShown_) onShown_(p.name);
  } else if (e.type == "fail") {
    if (e.provider == "maddict") {
      settings_.set(app::settings::madFailCount, settings_.getInt(app::settings::madFailCount) + 1);
    }
    p.moveToNext();
    if (const Slot* next = p.getCurrent()) {
      // The status stays "loading" and toShow is kept, so a show still waiting is served by
      // whichever network loads.
      next->network->loadFullscreen(next->id);
    } else {
      runOut(p);
    }
  } else if (e.type == "loaded") {
    p.status = "loaded";
    if (p.toShow) {
      // Cleared first, so that one request shows one ad.
      p.toShow = false;
      if (const Slot* s = p.getCurrent()) s->network->showFullscreen(s->id);
    }
  }
}

// Every slot has failed: the placement has nothing, and the first request that waited is served.
void FullscreenAds::runOut(Placement& p) {
  p.status.clear();
  // A show that found nothing is over: a later plain load must not show an ad nobody asked for.
  p.toShow = false;
  busy_ = false;
  if (!queue_.empty()) {
    // Copied and removed before show(), which may come straight back here when that placement has
    // no networks either.
    std::string next = queue_.front();
    queue_.pop_front();
    show(next);
  }
}

void FullscreenAds::load(const std::string& name) {
  auto it = placements_.find(name);
  if (it == placements_.end()) {
    log_.toConsole("no such placement " + name);
    return;
  }
  Placement& p = it->second;
  // A show during a plain load also ends here; the toShow it has set makes the "loaded" event show
  // the ad.
  if (p.status == "loaded" || p.status == "loading") return;
  p.moveToFirst();
  const Slot* first = p.getCurrent();
  if (!first) {
    // A placement without networks fails at once; left busy it would hold every later ad back.
    runOut(p);
    return;
  }
  p.status = "loading";
  first->network->loadFullscreen(first->id);
}

void FullscreenAds::show(const std::string& name) {
  auto it = placements_.find(name);
  if (it == placements_.end()) {
    log_.toConsole("no such placement " + name);
    return;
  }
  log_.toCrash("show " + name);
  // Busy lasts until an ad is shown or a placement runs out, and the latter serves the queue.
  if (busy_) {
    queue_.push_back(name);
    return;
  }
  busy_ = true;
  Placement& p = it->second;
  if (p.status == "loaded") {
    if (const Slot* s = p.getCurrent()) s->network->showFullscreen(s->id);
  } else {
    // Must come before load(), which may run out at once and clear it again.
    p.toShow = true;
    load(name);
  }
}

bool FullscreenAds::onBackPressed() {
  // Stops at the first network that takes the key, so the ones after it are not asked.
  return std::any_of(networks_.begin(), networks_.end(),
                     [](FullscreenAdapter* a) { return a->onBackPressed(); });
}

void FullscreenAds::pause() {
  for (FullscreenAdapter* a : networks_) a->pauseFullscreen();
}

void FullscreenAds::resume() {
  for (FullscreenAdapter* a : networks_) a->resumeFullscreen();
}

}  // namespace velkoro::ads
