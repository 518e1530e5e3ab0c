// The layout check against a safe area: a text or a button in a notch's band or under a home
// indicator is a fault even though it is on the screen; a background marked as bleeding may run
// there, and without a safe area the whole screen is safe.
#include <gtest/gtest.h>

#include "comm/layout_check.h"
#include "engine/text/text_layout.h"
#include "tests/core/engine_fixture.h"

namespace velkoro::comm {
namespace {

class SafeAreaCheck : public testing::EngineTest {
 protected:
  engine::Bounds box(double x0, double y0, double x1, double y1) {
    engine::Bounds b;
    b.add(engine::Point{x0, y0});
    b.add(engine::Point{x1, y1});
    return b;
  }
  std::vector<LayoutFault> check(bool withSafeArea) {
    LayoutCheckOptions o{.screen = box(0, 0, 800, 1422)};
    if (withSafeArea) o.safeArea = box(0, 90, 800, 1350);
    return checkLayout(display().stage(), o);
  }
};

TEST_F(SafeAreaCheck, TextsAndButtonsStayOutOfTheBands) {
  struct Row {
    const char* what;
    double y;        // where the item stands
    bool button;     // a plate that takes taps, else a text
    bool bleeds;     // marked as running past the edges
    bool faultSafe;  // a fault with the safe area given
  };
  const Row rows[] = {
      {"a text under the notch", 40, false, false, true},
      {"a button under the home indicator", 1390, true, false, true},
      {"a text in the middle", 700, false, false, false},
      {"a button just inside the safe area", 120, true, false, false},
      {"a bleeding plate under the notch", 40, true, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    auto g = display().newGroup(nullptr);
    if (r.button) {
      auto plate = display().newRect(g.get(), 400, r.y, 300, 50);
      plate->addTapListener([](engine::TapEvent&) { return true; });
      plate->marks.bleeds = r.bleeds;
    } else {
      display().newText(g.get(), "كلمة", 400, r.y, text::centred("DroidArabicKufi-Bold", 30));
    }
    const auto withSafe = check(true);
    EXPECT_EQ(!withSafe.empty(), r.faultSafe) << describe(withSafe);
    if (r.faultSafe) {
      EXPECT_NE(withSafe.front().what.find("leaves the safe area"), std::string::npos);
    }
    EXPECT_TRUE(check(false).empty()) << describe(check(false));
    g->removeSelf();
  }
}

}  // namespace
}  // namespace velkoro::comm
