/*
 * Exercises the easing curves, dialog frames, popup transitions, text fitting, press feedback and
 * share row that the screens are built from. A headless engine runs on simulated time: a test
 * builds an object, starts an effect, calls advance() with a number of milliseconds and then reads
 * the object's scale, rotation, alpha or text. The fixture wires the pieces over one shared press
 * feedback, and use() rebuilds them when a test needs another device or changed configuration
 * values. Configuration must therefore be set before use(), and installed apps after it, because
 * use() clears them. Touches go through the engine's input, so hit areas, focus and sounds are
 * covered as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/io_utils.h"
#include "app/settings.h"
#include "comm/text_fit.h"
#include "engine/core/native_headless.h"
#include "engine/platform/datetime.h"
#include "screens/animations.h"
#include "screens/curves.h"
#include "screens/popups.h"
#include "screens/press_feedback.h"
#include "screens/share_icons.h"
#include "tests/core/engine_fixture.h"
#include "tests/core/png_header.h"
#include "tests/platform/log_capture.h"

using namespace velkoro;
using engine::Prop;
using engine::TouchPhase;
using platform::Folder;
using platform::Json;
using screens::inOutCubicOvershoot;
using screens::inOutCubicOvershoot2;
using screens::overShoot;
using screens::Popups;
using screens::ShareIcons;

namespace {

// Only the model and the environment are filled in; the other facts keep their defaults, so the
// model string alone sets the phones and the tablet below apart.
app::Device deviceFor(const std::string& model, const std::string& env = "device") {
  app::DeviceFacts f;
  f.model = model;
  f.environment = env;
  return app::Device(f);
}

using velkoro::testing::writePngHeader;

// Owns the services the pieces refer to, together with the pieces themselves. Members are
// destroyed in reverse order of declaration, so pieces_ stands last and goes before what it was
// built from.
class ScreenPiecesTest : public velkoro::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    res_ = dir_ / "res";
    // Pictures are written with just the sizes the layout checks count on: a 60-unit corner, a
    // 40-unit cross and 70-unit network icons. They have to exist before a test builds an object
    // from them.
    writePngHeader(res_ / Popups::kCornerImage, 60, 60);
    writePngHeader(res_ / Popups::kCloseImage, 40, 40);
    writePngHeader(res_ / ShareIcons::kCircleImage, 240, 240);
    for (const char* n : {"facebook", "twitter", "instagram", "whatsapp", "other"}) {
      writePngHeader(res_ / (std::string("res/ui/bttn_") + n + ".png"), 70, 70);
    }
    std::filesystem::create_directories(res_ / "res/sounds");
    std::ofstream(res_ / app::sounds::tap) << "snd";
    // Built in dependency order: settings are made from the file helper, and sounds from the
    // settings, the recording backend and the resource folder.
    io_ = std::make_unique<app::IoUtils>(eng().files());
    settings_ = std::make_unique<app::Settings>(*io_);
    sounds_ = std::make_unique<app::Sounds>(*settings_, backend_->sound(),
                                            eng().files().root(Folder::Resource));
    use(android_);
  }
  // The pieces go first, then the share service and configuration they were given, and the base
  // teardown comes last because all of them were built around its engine.
  void TearDown() override {
    pieces_.reset();
    share_.reset();
    config_.reset();
    EngineTest::TearDown();
  }
  // The shared pieces as seen on the given device.
  void use(const app::Device& device) {
    // The old pieces were handed references to the current share_ and config_, so they have to be
    // gone before those two are replaced.
    pieces_.reset();
    share_ = std::make_unique<comm::SystemShare>(eng().files(), native_, device);
    // Starts from no installed apps. A test that wants some calls setInstalledApps() after use(),
    // or its list would be lost here.
    share_->setInstalledApps("");
    config_ = std::make_unique<app::Configuration>(
        *settings_, device, app::ConfigSources{firebase_, parse_, farse_}, app::randomFrom(rng_));
    pieces_ = std::make_unique<Pieces>(eng(), *sounds_, colors_, *config_, device, clock_, *share_);
  }
  // Writes the same value to all three sources, so the result does not depend on which one the
  // configuration draws from.
  void setConf(std::string_view key, Json v) {
    for (auto* s : {&firebase_, &parse_, &farse_}) s->set(key, v);
  }
  // Presses and lifts finger 1 at one point with no time passing in between. Coordinates are those
  // of the stage, not of a group.
  void tap(double x, double y) {
    eng().input().touch(TouchPhase::Began, 1, x, y);
    eng().input().touch(TouchPhase::Ended, 1, x, y);
  }
  screens::PressFeedback& press() { return pieces_->press; }
  Popups& popups() { return pieces_->popups; }
  screens::Animations& animations() { return pieces_->animations; }
  ShareIcons& icons() { return pieces_->icons; }
  std::vector<std::string>& played() { return backend_->sound_.played; }

  std::filesystem::path res_;
  std::unique_ptr<app::IoUtils> io_;
  std::unique_ptr<app::Settings> settings_;
  std::unique_ptr<app::Sounds> sounds_;
  app::Colors colors_;
  app::MemoryConfigSource firebase_, parse_, farse_;
  // A fixed seed keeps the random choices handed to the configuration the same from run to run.
  std::mt19937_64 rng_{3};
  // The value is 08:00 UTC on that day, so a review date of 09:00 UTC is still one hour ahead.
  platform::ManualWallClock clock_{1800000000};  // 15 Jan 2027
  engine::HeadlessNative native_;
  app::Device android_ = deviceFor("Pixel 7");
  app::Device iphone_ = deviceFor("iPhone14,2");
  app::Device ipad_ = deviceFor("iPad13,4");
  std::unique_ptr<comm::SystemShare> share_;
  std::unique_ptr<app::Configuration> config_;
  // The four as start-up makes them, over one press feedback.
  struct Pieces {
    Pieces(engine::Engine& eng, app::Sounds& sounds, app::Colors& colors,
           const app::Configuration& config, const app::Device& device,
           const platform::WallClock& clock, comm::SystemShare& share)
        : press(eng, sounds),
          popups(eng, colors, press),
          animations(eng),
          icons(eng, colors, config, device, clock, share, press) {}
    // Declared first because members are initialised in this order, and popups and icons both
    // receive a reference to it.
    screens::PressFeedback press;
    Popups popups;
    screens::Animations animations;
    ShareIcons icons;
  };
  std::unique_ptr<Pieces> pieces_;
};

}  // namespace

// ---- curves ----

TEST(ScreenCurvesTest, OvershootCurvesHitTheirDefiningValues) {
  // b = 10, c = 100: the value is 10 + 100 f(p).
  struct Case {
    // p is the share of the duration that has passed and f the share of the change made. At p =
    // 0.25 the result is 10 + 100 * -0.1125 = -1.25, below the start; at p = 0.75 it is 121.25,
    // beyond the end value of 110.
    double p, f;
  } cubic[] = {{0, 0}, {0.25, -0.1125}, {0.5, 0.5}, {0.75, 1.1125}, {1, 1}};
  for (const Case& k : cubic) {
    EXPECT_NEAR(inOutCubicOvershoot(k.p * 400, 400, 10, 100), 10 + 100 * k.f, 1e-9) << k.p;
    // The second name must give bit for bit the same result as the first, hence no tolerance.
    EXPECT_EQ(inOutCubicOvershoot2(k.p * 400, 400, 10, 100),
              inOutCubicOvershoot(k.p * 400, 400, 10, 100));
  }
  // The dip and the overshoot are the extremes of the curve.
  double lo = 1, hi = 0;
  // With start 0 and change 1 the function returns bare f, sampled here at 1001 points.
  for (int i = 0; i <= 1000; ++i) {
    double f = inOutCubicOvershoot(i, 1000, 0, 1);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  // (the extremes lie a little off p = 0.25 and 0.75, hence the tolerance)
  EXPECT_NEAR(lo, -0.1125, 5e-4);
  EXPECT_NEAR(hi, 1.1125, 5e-4);

  EXPECT_EQ(overShoot(0, 900, 7, 300), 7);
  // Compared without tolerance: 7 + 300 has to come out as 307, so a tween leaves no rounding
  // error on its target.
  EXPECT_EQ(overShoot(900, 900, 7, 300), 307);  // exactly the end value
  // The polynomial has no linear term and its coefficients add up to 1. At p = 0.81 it gives about
  // 1.0781, the peak looked for below.
  EXPECT_NEAR(overShoot(0.81 * 900, 900, 0, 1),
              14.9975 * std::pow(0.81, 5) - 35.8925 * std::pow(0.81, 4) +
                  24.595 * std::pow(0.81, 3) - 2.7 * std::pow(0.81, 2),
              1e-12);
  double peak = 0, dip = 0, peakAt = 0;
  for (int i = 0; i <= 1000; ++i) {
    double f = overShoot(i, 1000, 0, 1);
    if (f > peak) peak = f, peakAt = i / 1000.0;
    dip = std::min(dip, f);
  }
  EXPECT_NEAR(peak, 1.078, 0.002);
  EXPECT_NEAR(peakAt, 0.81, 0.01);
  // For small p the term -2.7 p^2 outweighs the positive cubic one, which takes the curve just
  // under zero.
  EXPECT_LT(dip, 0);  // a slight dip near the start
  EXPECT_GT(dip, -0.05);
}

TEST_F(ScreenPiecesTest, CurvesDriveTheEnginesTweens) {
  auto r = display().newRect(nullptr, 0, 0, 10, 10);
  // The curve is passed straight in as the easing function, so its arguments must keep the
  // engine's order: elapsed time, duration, start, change.
  eng().tweens().to(r, {.props = {{Prop::X, 100}}, .time = 400, .easing = overShoot});
  eng().advance(400);
  EXPECT_EQ(r->x, 100);
}

// ---- dialog frame ----

TEST_F(ScreenPiecesTest, DialogFrameGeometryForWidthC) {
  int closed = 0;
  engine::Group* closedWith = nullptr;
  // The letter "c" selects a width of 600, and 400 is the height. With the close flag set, the
  // frame also gets a cross and a touch area that run the callback.
  screens::DialogFrame f = popups().buildDialogBg(nullptr, "c", 400, true, [&](engine::Group& g) {
    ++closed;
    closedWith = &g;
  });
  // The group is moved after it was built; the children's positions checked below stay relative to
  // its centre.
  f.group->x = 400;
  f.group->y = 700;
  const auto& kids = f.group->children();
  // Four corners, two body rectangles, the close cross and its touch area.
  ASSERT_EQ(kids.size(), 8u);
  struct Corner {
    double x, y, rotation;
  } corners[] = {{-270, -170, 0}, {270, -170, 90}, {270, 170, 180}, {-270, 170, 270}};
  // Corner pictures are 60 square, so their centres lie 30 inside the edges: -300 + 30 = -270 and
  // -200 + 30 = -170. One picture serves all four corners, turned a further 90 degrees clockwise
  // round the frame.
  for (int i = 0; i < 4; ++i) {
    auto* img = dynamic_cast<engine::ImageObject*>(kids[i].get());
    ASSERT_NE(img, nullptr);
    EXPECT_TRUE(img->path().ends_with(Popups::kCornerImage)) << img->path();
    EXPECT_EQ(img->x, corners[i].x) << i;
    EXPECT_EQ(img->y, corners[i].y) << i;
    EXPECT_EQ(img->rotation, corners[i].rotation) << i;
  }
  // The body is a cross of two rectangles. One has the full width and a height of 400 - 2 * 60 + 1
  // = 281, the other the full height and a width of 600 - 2 * 60 + 1 = 481. The extra unit makes
  // them overlap the corner pictures by half a unit on either side.
  EXPECT_EQ(kids[4]->width(), 600);
  EXPECT_EQ(kids[4]->height(), 281);
  EXPECT_EQ(kids[5]->width(), 481);
  EXPECT_EQ(kids[5]->height(), 400);
  EXPECT_EQ(kids[4]->x, 0);
  EXPECT_EQ(kids[5]->y, 0);
  EXPECT_DOUBLE_EQ(f.group->contentBounds().width(), 600);

  ASSERT_NE(f.closeIcon, nullptr);
  EXPECT_EQ(f.closeIcon->x, -300 + 40 + 5);
  EXPECT_EQ(f.closeIcon->y, -200 + 40);
  EXPECT_EQ(f.closeIcon->fill, colors_.toRGB(app::colors::darkBlue));
  ASSERT_NE(f.closeArea, nullptr);
  // The area is 2.2 times the 40-unit cross, so it reaches 44 from the centre while the cross
  // reaches 20. The tap below is 40 off in both directions: it misses the picture but hits the
  // area.
  EXPECT_DOUBLE_EQ(f.closeArea->width(), 88);
  EXPECT_DOUBLE_EQ(f.closeArea->height(), 88);
  // A tap a little outside the cross, but inside its area, closes.
  tap(400 - 255 + 40, 700 - 160 + 40);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(closedWith, f.group.get());
  EXPECT_EQ(played().size(), 1u);
}

TEST_F(ScreenPiecesTest, DialogFrameWidthsAndFill) {
  // Without the close flag there is no cross, and the outer bounds must match the requested size
  // exactly despite the overlapping body rectangles.
  for (auto [letter, width] : {std::pair{"a", 500.0}, {"b", 550.0}, {"d", 700.0}}) {
    screens::DialogFrame f = popups().buildDialogBg(nullptr, letter, 300);
    EXPECT_DOUBLE_EQ(f.group->contentBounds().width(), width) << letter;
    EXPECT_DOUBLE_EQ(f.group->contentBounds().height(), 300) << letter;
    EXPECT_EQ(f.closeIcon, nullptr);
  }
  // A letter with no width assigned is refused with an exception; there is no fallback width.
  EXPECT_THROW(popups().buildDialogBg(nullptr, "e", 300), std::invalid_argument);
  // The width may also be given as a number. With no close parts six children remain, and the fill
  // must reach the corner pictures as well as the body, or the frame would show two colours.
  screens::DialogFrame f = popups().buildDialogBg(nullptr, 640.0, 300, false, nullptr, "#ffde46");
  ASSERT_EQ(f.group->numChildren(), 6);
  for (const auto& k : f.group->children()) EXPECT_EQ(k->fill, colors_.toRGB("#ffde46"));
}

// ---- show, dismiss, rocking, heartbeat, counter ----

TEST_F(ScreenPiecesTest, ShowupStartsSmallTurnedAndTransparentAfterItsDelayStateAndDips) {
  auto r = display().newRect(nullptr, 100, 100, 50, 50);
  // A rotation of its own shows that the transition is relative: it starts 15 degrees further on,
  // at 20, and comes back to 5, not to 0.
  r->rotation = 5;
  bool done = false;
  popups().addShowupTransition(r, {.time = 400, .delay = 100, .onComplete = [&] { done = true; }});
  // Hidden from the start, not only once the delay has passed.
  EXPECT_EQ(r->alpha, 0);
  EXPECT_EQ(r->xScale, 0.2);
  EXPECT_EQ(r->rotation, 20);
  // 200 ms less the delay of 100 leaves 100 of 400, so p = 0.25. The scale there is 0.2 + 0.8 *
  // -0.1125 = 0.11, smaller than at the start.
  eng().advance(200);  // a quarter of the way: the curve's dip
  EXPECT_NEAR(r->xScale, 0.2 + 0.8 * -0.1125, 1e-9);
  eng().advance(300);
  EXPECT_EQ(r->xScale, 1);
  EXPECT_EQ(r->rotation, 5);
  EXPECT_EQ(r->alpha, 1);
  EXPECT_TRUE(done);
}

TEST_F(ScreenPiecesTest, DismissAndDismissPopup) {
  auto r = display().newRect(nullptr, 100, 100, 50, 50);
  bool done = false;
  popups().addDismissTransition(r, {.delay = 50, .onComplete = [&] { done = true; }});
  // The default duration is 250 ms; with the delay of 50 the end falls at exactly 300, so at 299
  // the callback must not have run.
  eng().advance(299);
  EXPECT_FALSE(done);
  eng().advance(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(r->rotation, -20);
  EXPECT_EQ(r->xScale, 0.2);
  EXPECT_EQ(r->alpha, 0);

  struct Dialog : engine::Scene {};
  eng().scenes().registerScene("dialog", [] { return std::make_unique<Dialog>(); });
  eng().scenes().showOverlay("dialog", {.effect = engine::Effect::None});
  // Gives the scene manager time to bring the overlay up, since the next lines need its view to
  // exist.
  eng().advance(100);
  ASSERT_EQ(eng().scenes().overlayName(), "dialog");
  auto box = display().newRect(&eng().scenes().overlay()->view(), 400, 700, 300, 300);
  // This one turns the box the other way, to +20 instead of -20, and leaves it faintly visible at
  // 0.05. The animation takes 250 ms, and the overlay itself is gone by 500.
  popups().dismissPopup(eng().scenes(), box);
  eng().advance(250);
  EXPECT_EQ(box->rotation, 20);
  EXPECT_EQ(box->alpha, 0.05);
  eng().advance(250);
  EXPECT_EQ(eng().scenes().overlayName(), "");
}

TEST_F(ScreenPiecesTest, ShakeItStepsItsAnglesAndPeriods) {
  auto r = display().newRect(nullptr, 100, 100, 50, 50);
  // The object swings over 100 degrees in 5 cycles with a first period of 120 ms. After a cycle
  // the angle shrinks by 20 and the period by 10.
  animations().shakeIt(r, 100, 5, 120, 0, -20, -10);
  // A cycle lasts four periods, which gives the starts: 4 * 120 = 480, then 480 + 4 * 110 = 920,
  // 920 + 4 * 100 = 1320 and 1320 + 4 * 90 = 1680. The last one ends at 1680 + 4 * 80 = 2000.
  struct Cycle {
    int64_t start, period;
    double angle;
  } cycles[] = {{0, 120, 100}, {480, 110, 80}, {920, 100, 60}, {1320, 90, 40}, {1680, 80, 20}};
  int64_t now = 0;
  // Takes absolute times and advances by the difference, so calls have to be made in rising order.
  auto at = [&](int64_t t) {
    eng().advance(t - now);
    now = t;
    return r->rotation;
  };
  for (const Cycle& c : cycles) {
    // The swing is centred on zero: an angle of 100 means from -50 to 50. One period leads out to
    // the negative side, two lead across and one leads back.
    EXPECT_NEAR(at(c.start + c.period), -c.angle / 2, 1e-9) << c.start;
    EXPECT_NEAR(at(c.start + 2 * c.period), 0, 1e-9) << c.start;  // half way across
    EXPECT_NEAR(at(c.start + 3 * c.period), c.angle / 2, 1e-9) << c.start;
    EXPECT_NEAR(at(c.start + 4 * c.period), 0, 1e-9) << c.start;
  }
  EXPECT_EQ(now, 2000);
  EXPECT_EQ(eng().tweens().count(), 0u);  // no sixth cycle
}

TEST_F(ScreenPiecesTest, ShakeItDefaults) {
  auto r = display().newRect(nullptr, 100, 100, 50, 50);
  // The readings pin the defaults: 7.5 to either side means an angle of 15, reached after a period
  // of 50 ms, and six unchanging cycles of 200 ms make 1200 ms in all.
  animations().shakeIt(r);
  eng().advance(50);
  EXPECT_NEAR(r->rotation, -7.5, 1e-9);
  eng().advance(100);
  EXPECT_NEAR(r->rotation, 7.5, 1e-9);
  // 150 ms have passed, so this stops at 1199, one millisecond before the last cycle ends.
  eng().advance(6 * 200 - 150 - 1);
  EXPECT_GT(eng().tweens().count(), 0u);
  eng().advance(1);
  EXPECT_EQ(eng().tweens().count(), 0u);
}

TEST_F(ScreenPiecesTest, HeartbeatScales) {
  auto r = display().newRect(nullptr, 100, 100, 50, 50);
  // Two beats of 600 ms. A beat is at 1.1 after a sixth of its duration (100 ms) and back at 1.0
  // after 0.6 of it (360 ms). The second begins at 900, so the same points fall at 1000 and 1260.
  animations().beatTransition(r, 600, 0, 2);
  int64_t now = 0;
  auto at = [&](int64_t t) {
    eng().advance(t - now);
    now = t;
    return r->xScale;
  };
  EXPECT_NEAR(at(100), 1.1, 1e-9);
  EXPECT_NEAR(at(250), 1.1, 1e-9);
  EXPECT_NEAR(at(360), 1.0, 1e-9);
  EXPECT_NEAR(at(900), 1.0, 1e-9);  // the second beat starts 1.5 durations after the first
  EXPECT_NEAR(at(1000), 1.1, 1e-9);
  EXPECT_NEAR(at(1260), 1.0, 1e-9);
  EXPECT_EQ(r->yScale, r->xScale);
  EXPECT_EQ(eng().tweens().count(), 0u);
}

TEST_F(ScreenPiecesTest, ShowScoreCountsInWholeNumbers) {
  auto t = display().newText(nullptr, "", 100, 100, {});
  bool done = false;
  animations().showScore(t, 0, 10, engine::easing::linear, 1000, 0, [&] { done = true; });
  // 350 of 1000 ms is 3.5 on the way to 10; the fraction is cut off rather than rounded, which
  // leaves 3.
  eng().advance(350);
  EXPECT_EQ(t->text(), "3");
  eng().advance(650);
  EXPECT_EQ(t->text(), "10");
  EXPECT_TRUE(done);
  // Counting down through zero shows that the cut is towards zero: at 550 ms the value is -0.5,
  // and the text must read neither "-1" nor "-0".
  animations().showScore(t, 5, -5, engine::easing::linear, 1000);
  eng().advance(450);
  EXPECT_EQ(t->text(), "0");  // 0.5 loses its fraction
  eng().advance(100);
  EXPECT_EQ(t->text(), "0");  // and so does -0.5
  eng().advance(450);
  EXPECT_EQ(t->text(), "-5");
}

// ---- text fitting and overlay ----

TEST_F(ScreenPiecesTest, FixTextSizeBisectsBetween20AndTheLargestSize) {
  auto t = display().newText(nullptr, "كلمات متقاطعة مع مكعبات", 400, 400, {.size = 30});
  comm::fixTextSize(*t, 21, 10, 10);
  EXPECT_EQ(t->size(), 30);  // 21 or less: left alone
  // The height limit of 1000 is generous, so the width of 300 is what decides the size of this
  // single line.
  comm::fixTextSize(*t, 120, 300, 1000);
  // The largest size that fits, found by walking up: the bisection ends within 1 of it.
  auto probe = display().newText(nullptr, t->text(), 0, 0, {.size = 20});
  // Steps of 0.25 keep the reference finer than the tolerance of 1 allowed to the bisection.
  double best = 20;
  for (double s = 20; s <= 120; s += 0.25) {
    probe->setSize(s);
    if (probe->width() <= 300) best = s;
  }
  EXPECT_GE(t->size(), 20);
  EXPECT_LE(std::abs(t->size() - best), 1.0) << t->size() << " vs " << best;
  // Shows that the width limit really took effect; a text that fitted at 120 would prove nothing
  // about the search.
  EXPECT_NE(t->size(), 120);
}

// A wrapped text gains a whole line when it grows past some size, so the last size the bisection
// tries may be far too tall: the text ends at a size that was found to fit.
TEST_F(ScreenPiecesTest, FixTextSizeEndsAtASizeThatFits) {
  const std::string text = "رمز المجموعة غامض !\nحاول إيجاد كلمات وأعرف العلاقة بينها (سهلة !)";
  // Height and width limits are varied together so that the line breaks fall at different sizes.
  // Both limits must hold at the size finally set.
  for (double boxHeight : {150.0, 200.0, 247.0, 300.0}) {
    for (double boxWidth : {300.0, 460.0}) {
      auto t = display().newText(nullptr, text, 400, 400, {.size = 42, .boxWidth = boxWidth});
      comm::fixTextSize(*t, 42, boxWidth, boxHeight);
      EXPECT_LE(t->height(), boxHeight) << boxWidth << " x " << boxHeight << " at " << t->size();
      EXPECT_LE(t->width(), boxWidth);
      t->removeSelf();
    }
  }
}

TEST_F(ScreenPiecesTest, OverlayDimsFadesInAndSwallowsTouches) {
  int beneath = 0;
  // Covers the whole stage and counts both raw touches and taps, so a leak of either kind through
  // the overlay shows up in one number.
  auto under = display().newRect(nullptr, 400, 700, 800, 1422);
  under->addTouchListener([&](engine::TouchEvent&) { return ++beneath, true; });
  under->addTapListener([&](engine::TapEvent&) { return ++beneath, true; });
  auto o = popups().createBgOverlay(nullptr, 0.4, 100, 200);
  // Two alphas are at work: the colour carries the dimming of 0.4, while the object's own alpha
  // fades from 0 to 1.
  EXPECT_EQ(o->fill, (engine::Color{0, 0, 0, 0.4f}));
  EXPECT_EQ(o->alpha, 0);
  EXPECT_EQ(o->x, 400);
  EXPECT_EQ(o->y, 711);
  EXPECT_GE(o->width(), 800);
  EXPECT_GE(o->height(), 1422);
  // 200 ms less the delay of 100 is half of the 200 ms fade, hence 0.5.
  eng().advance(200);
  EXPECT_NEAR(o->alpha, 0.5, 1e-9);
  eng().advance(100);
  EXPECT_EQ(o->alpha, 1);
  tap(400, 700);
  tap(10, 10);
  EXPECT_EQ(beneath, 0);
}

// ---- press feedback and touch areas ----

TEST_F(ScreenPiecesTest, TouchEffectsScaleFocusAndSound) {
  auto r = display().newRect(nullptr, 200, 200, 100, 100);
  press().addTouchEffects(r);
  eng().input().touch(TouchPhase::Began, 1, 200, 200);
  EXPECT_EQ(played().size(), 1u);
  // The press takes the focus of finger 1. That is why the release at 600, 600, far outside the
  // rectangle, still reaches it and lets it grow back.
  EXPECT_EQ(eng().input().focus(1), r.get());
  eng().advance(50);
  EXPECT_EQ(r->xScale, 0.9);
  EXPECT_EQ(r->yScale, 0.9);
  eng().input().touch(TouchPhase::Moved, 1, 600, 600);  // still its finger
  eng().input().touch(TouchPhase::Ended, 1, 600, 600);
  // Shrinking takes up to 50 ms and springing back up to 65.
  eng().advance(65);
  EXPECT_EQ(r->xScale, 1);

  auto quiet = display().newRect(nullptr, 600, 200, 100, 100);
  // Uses a second finger and a second rectangle; the count of played sounds must stay at the one
  // from the first press.
  press().addTouchEffects(quiet, {.noSound = true});
  eng().input().touch(TouchPhase::Began, 2, 600, 200);
  eng().input().touch(TouchPhase::Cancelled, 2, 600, 200);
  eng().advance(100);
  EXPECT_EQ(played().size(), 1u);
  EXPECT_EQ(quiet->xScale, 1);  // a cancelled touch springs back too
}

TEST_F(ScreenPiecesTest, TapTransitionTurnsAndShrinks) {
  auto g = display().newGroup();
  g->x = 300;
  g->y = 300;
  auto circle = display().newImageRect(g.get(), ShareIcons::kCircleImage, 120, 120);
  auto icon = display().newImage(g.get(), "res/ui/bttn_twitter.png");
  // Three objects move together: the group turns while the circle and the icon shrink by different
  // amounts. All three must return on release, or repeated presses would add up.
  press().addTapTransition(g, circle, icon, /*silent=*/true);
  eng().input().touch(TouchPhase::Began, 1, 300, 300);
  eng().advance(500);
  EXPECT_EQ(g->rotation, 18);
  EXPECT_EQ(circle->xScale, 0.88);
  EXPECT_EQ(icon->yScale, 0.93);
  EXPECT_TRUE(played().empty());
  eng().input().touch(TouchPhase::Ended, 1, 300, 300);
  eng().advance(500);
  EXPECT_EQ(g->rotation, 0);
  EXPECT_EQ(circle->xScale, 1);
  EXPECT_EQ(icon->xScale, 1);
}

TEST_F(ScreenPiecesTest, TouchAreaCoversTheScaledObjectAndTaps) {
  auto parent = display().newGroup();
  auto icon = display().newImage(parent.get(), "res/ui/bttn_other.png");  // 70 x 70
  icon->x = 100;
  icon->y = 50;
  icon->xScale = 0.5;
  icon->yScale = 0.5;
  int taps = 0;
  // The size comes from the object as scaled: 70 * 0.5 * 2 = 70 wide and 70 * 0.5 * 3 = 105 high.
  auto area = press().addTouchArea(
      {.object = icon, .widthMult = 2, .heightMult = 3, .onTap = [&] { ++taps; }});
  EXPECT_EQ(area->parent(), parent.get());
  EXPECT_DOUBLE_EQ(area->width(), 70);
  EXPECT_DOUBLE_EQ(area->height(), 105);
  EXPECT_DOUBLE_EQ(area->x, 100);
  EXPECT_DOUBLE_EQ(area->y, 50);
  // The area is not drawn and yet must receive taps, as the next one shows: 30 and 50 from the
  // centre are within the half sizes of 35 and 52.5. The tap at 40 to the side is not.
  EXPECT_FALSE(area->isVisible);
  tap(100 + 30, 50 + 50);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(played().size(), 1u);
  tap(100 + 40, 50);  // outside
  EXPECT_EQ(taps, 1);
}

// ---- share row ----

TEST_F(ScreenPiecesTest, ShareRowWithNothingInstalledIsOtherAloneCentred) {
  auto owner = display().newGroup();
  // The row sits 300 below the owner's origin and may be 600 wide. With a single button that width
  // has no effect, and the button stays at 0.
  screens::ShareRow row = icons().getShareIcons(*owner, 300, 600, 0, nullptr);
  EXPECT_EQ(row.networks, (std::vector<std::string>{"other"}));
  ASSERT_EQ(row.group->numChildren(), 1);
  EXPECT_EQ(row.group->x, 0);
  EXPECT_EQ(row.group->y, 300);
  EXPECT_EQ(row.group->child(0)->x, 0);
  // A button is a group whose first child is the coloured circle.
  auto& button = static_cast<engine::Group&>(*row.group->child(0));
  EXPECT_EQ(button.child(0)->width(), 120);
  EXPECT_EQ(button.child(0)->fill, colors_.toRGB("#b65dcf"));
}

TEST_F(ScreenPiecesTest, ShareRowChoiceAndLayout) {
  // The cases fix the choice: networks are tried in the order facebook, twitter, instagram,
  // whatsapp, at most two are taken, and "other" closes the row. An iPad in review window 2 shows
  // up to three networks and no "other"; an iPhone in the same window is not affected.
  struct Case {
    const app::Device* device;
    std::string installed;
    bool reviewWindow2;
    std::vector<std::string> networks;
  } cases[] = {
      {&android_, "whatsapp,instagram", false, {"instagram", "whatsapp", "other"}},
      {&android_, "facebook,twitter,instagram,whatsapp", false, {"facebook", "twitter", "other"}},
      {&iphone_, "", false, {"facebook", "other"}},  // counted as installed on iOS
      {&ipad_, "twitter,instagram,whatsapp", false, {"facebook", "twitter", "other"}},
      {&ipad_, "twitter,instagram,whatsapp", true, {"facebook", "twitter", "instagram"}},
      {&iphone_, "twitter,instagram,whatsapp", true, {"facebook", "twitter", "other"}},
      {&android_, "", true, {"other"}},  // no review window on Android
  };
  for (const Case& c : cases) {
    // The date is 19 days after the test clock, so the window is open; "xxx" does not parse as a
    // date and leaves it closed.
    setConf(app::conf::adsFsReviewDate4, c.reviewWindow2 ? "3 Feb 2027 14:59:00" : "xxx");
    use(*c.device);
    // Has to follow use(), which has just made a new share service with an empty list.
    share_->setInstalledApps(c.installed);
    auto owner = display().newGroup();
    screens::ShareRow row = icons().getShareIcons(*owner, 0, 600, 0, nullptr);
    EXPECT_EQ(row.networks, c.networks) << c.device->facts().model << " " << c.installed;
    // 600 wide with buttons of 131: the outer ones touch the ends, the gaps share the rest.
    const std::vector<std::vector<double>> xs = {{}, {0}, {-234.5, 234.5}, {-234.5, 0, 234.5}};
    // The positions are looked up by the number of buttons. The outer centres lie half a button
    // inside the ends, 300 - 65.5 = 234.5, and a third button falls in the middle.
    ASSERT_EQ(row.group->numChildren(), static_cast<int>(c.networks.size()));
    for (int i = 0; i < row.group->numChildren(); ++i) {
      EXPECT_DOUBLE_EQ(row.group->child(i)->x, xs[c.networks.size()][i]) << i;
    }
    auto& first = static_cast<engine::Group&>(*row.group->child(0));
    EXPECT_EQ(first.child(0)->fill, colors_.toRGB(ShareIcons::networkColor(c.networks[0])));
    owner->removeSelf();
  }
  // An iPad in review window 2 with nothing but the social network: one button, centred; with
  // nothing at all an empty row.
  setConf(app::conf::adsFsReviewDate4, "3 Feb 2027 14:59:00");
  use(ipad_);
  auto owner = display().newGroup();
  screens::ShareRow row = icons().getShareIcons(*owner, 0, 600, 0, nullptr);
  EXPECT_EQ(row.networks, (std::vector<std::string>{"facebook"}));
  EXPECT_EQ(row.group->child(0)->x, 0);
}

TEST_F(ScreenPiecesTest, ShareButtonsGrowInOneAfterAnother) {
  share_->setInstalledApps("twitter");
  auto owner = display().newGroup();
  // With twitter installed the row holds two buttons, twitter and "other", and its delay is 100
  // ms.
  screens::ShareRow row = icons().getShareIcons(*owner, 0, 400, 100, nullptr);
  auto first = row.group->child(0), second = row.group->child(1);
  EXPECT_EQ(first->xScale, 0.1);
  EXPECT_EQ(first->alpha, 0);
  eng().advance(250);  // delay + 150: the first starts
  EXPECT_EQ(first->alpha, 0);
  EXPECT_EQ(second->alpha, 0);
  // At 400 ms the first button is under way and the second has not begun, which shows the stagger
  // between them.
  eng().advance(150);
  EXPECT_GT(first->alpha, 0);
  EXPECT_EQ(second->alpha, 0);
  eng().advance(1000);
  EXPECT_EQ(first->alpha, 1);
  EXPECT_EQ(second->xScale, 1);
}

TEST_F(ScreenPiecesTest, ASecondShareTapWithin3000MsIsIgnored) {
  auto owner = display().newGroup();
  owner->x = 400;
  owner->y = 700;
  std::vector<std::string> chosen;
  engine::Group* chosenOwner = nullptr;
  // The owner stands at 400, 700 and the row 100 below it, so the lone "other" button is hit at
  // 400, 800.
  screens::ShareRow row =
      icons().getShareIcons(*owner, 100, 600, 0, [&](engine::Group& g, const std::string& n) {
        chosen.push_back(n);
        chosenOwner = &g;
      });
  eng().advance(1000);  // grown in
  tap(400, 800);
  EXPECT_EQ(chosen, (std::vector<std::string>{"other"}));
  EXPECT_EQ(chosenOwner, owner.get());
  EXPECT_TRUE(*row.handlingClick);
  // Stops 10 ms short of the 3000 ms lock. The flag is shared with the row, so its release can be
  // watched from here.
  eng().advance(2990);
  tap(400, 800);
  EXPECT_EQ(chosen.size(), 1u);
  eng().advance(10);
  EXPECT_FALSE(*row.handlingClick);
  // Once the flag is down the same button works again, so the lock ends by itself and not through
  // another event.
  tap(400, 800);
  EXPECT_EQ(chosen.size(), 2u);
}

// ---- review window ----

TEST_F(ScreenPiecesTest, ReviewWindowByPlatformAndDate) {
  struct Case {
    const app::Device* device;
    const char* date1;
    const char* date2;
    bool window1, window2;
  } cases[] = {
      {&android_, "3 Feb 2030 11:59:00", "3 Feb 2030 14:59:00", false, false},
      {&iphone_, "xxx", "xxx", false, false},
      {&iphone_, "", "", false, false},
      {&iphone_, "3 Feb 2017 11:59:00", "3 Feb 2017 14:59:00", false, false},  // long past
      {&iphone_, "16 Jan 2027 11:59:00", "xxx", true, false},
      {&ipad_, "xxx", "2027-01-15 09:00:00", false, true},  // later that day
      {&iphone_, "not a date", "14 Jan 2027", false, false},
  };
  for (const Case& c : cases) {
    // Window 1 takes its end from the date 3 key and window 2 from the date 4 key. Both are set in
    // every case so that one cannot leak into the other.
    setConf(app::conf::adsFsReviewDate3, c.date1);
    setConf(app::conf::adsFsReviewDate4, c.date2);
    use(*c.device);
    EXPECT_EQ(icons().inReviewWindow(1), c.window1) << c.date1;
    EXPECT_EQ(icons().inReviewWindow(2), c.window2) << c.date2;
    EXPECT_EQ(icons().inReviewWindow(7), c.window2);  // any other number is window 2
  }
  // The built-in dates are long past.
  firebase_.clear();
  parse_.clear();
  farse_.clear();
  use(iphone_);
  EXPECT_FALSE(icons().inReviewWindow(1));
  // The window closes when its time comes.
  setConf(app::conf::adsFsReviewDate3, "2027-01-15 09:00:00");
  use(iphone_);
  // Parsed by the platform's own function, so the boundary is the exact second the window compares
  // against.
  const double end = static_cast<double>(*platform::parseDateTime("2027-01-15 09:00:00", true));
  // One second before the end the window is open, at the end itself it is closed. The pieces are
  // not rebuilt in between, so the clock must be read on every call.
  clock_.set(end - 1);
  EXPECT_TRUE(icons().inReviewWindow(1));
  clock_.set(end);
  EXPECT_FALSE(icons().inReviewWindow(1));
}
