// Particle emitters: the description format, and a simulation that gives the same particles for
// the same seed and game time, however the time arrives.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/particles.h"

namespace velkoro::engine {
namespace {

using platform::Json;

TEST(EmitterParams, ReadsEveryField) {
  Json j = Json::parse(R"({
    "textures": ["res/ui/particle/a.png", 7, "res/ui/particle/b.png"],
    "maxParticles": 30, "emissionRate": 12.5, "burst": 4, "duration": 800,
    "lifetime": 1500, "lifetimeVariance": -200, "speed": 80, "speedVariance": 10,
    "angle": 45, "angleVariance": 5, "gravityX": 1, "gravityY": 98, "damping": 0.5,
    "startScale": 2, "startScaleVariance": 0.25, "endScale": 0.5,
    "startAlpha": 0.9, "endAlpha": 0.1, "fadeIn": 0.2,
    "startColor": [1, 0.5, 0], "endColor": [0, 0, 1, 0.5],
    "palette": [[1, 0, 0], "red", [0, 1, 0, 1], [2, -1, 0]],
    "rotation": 10, "rotationVariance": 3, "rotationSpeed": 90, "rotationSpeedVariance": 9,
    "area": {"type": "box", "width": 100, "height": 20}, "blend": "additive"})");
  EmitterParams p = EmitterParams::fromJson(j);
  // The number 7 among the textures is skipped, and the names around it keep their order.
  EXPECT_EQ(p.textures,
            (std::vector<std::string>{"res/ui/particle/a.png", "res/ui/particle/b.png"}));
  EXPECT_EQ(p.maxParticles, 30);
  EXPECT_DOUBLE_EQ(p.emissionRate, 12.5);
  EXPECT_EQ(p.burst, 4);
  EXPECT_DOUBLE_EQ(p.duration, 800);
  EXPECT_DOUBLE_EQ(p.lifetime, 1500);
  EXPECT_DOUBLE_EQ(p.lifetimeVariance, 200) << "a variance is a spread either way";
  EXPECT_DOUBLE_EQ(p.speed, 80);
  EXPECT_DOUBLE_EQ(p.angle, 45);
  EXPECT_DOUBLE_EQ(p.gravityY, 98);
  EXPECT_DOUBLE_EQ(p.damping, 0.5);
  EXPECT_DOUBLE_EQ(p.startScale, 2);
  EXPECT_DOUBLE_EQ(p.endScale, 0.5);
  EXPECT_DOUBLE_EQ(p.startAlpha, 0.9);
  EXPECT_DOUBLE_EQ(p.endAlpha, 0.1);
  EXPECT_DOUBLE_EQ(p.fadeIn, 0.2);
  // Three components leave alpha at 1; a fourth, as in the end colour, sets it.
  EXPECT_EQ(p.startColor, (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(p.endColor, (Color{0, 0, 1, 0.5f}));
  // The text entry is skipped; components are held to 0..1.
  ASSERT_EQ(p.palette.size(), 3u);
  // The fourth entry moves up to index 2 because "red" is dropped. Its [2, -1, 0] is held to 1, 0,
  // 0, with alpha 1.
  EXPECT_EQ(p.palette[2], (Color{1, 0, 0, 1}));
  EXPECT_DOUBLE_EQ(p.rotationSpeed, 90);
  EXPECT_TRUE(p.boxArea);
  EXPECT_DOUBLE_EQ(p.areaWidth, 100);
  EXPECT_DOUBLE_EQ(p.areaHeight, 20);
  EXPECT_EQ(p.blend, ParticleBlend::Additive);
}

TEST(EmitterParams, WrongTypesAndOutOfRangeValuesFallBack) {
  // Fallbacks are compared with a default-built description, not with written numbers, so changing
  // a default does not break these cases.
  const EmitterParams d;
  struct Case {
    const char* json;
    std::function<void(const EmitterParams&)> check;
  };
  const Case cases[] = {
      {R"([1, 2, 3])", [&](auto& p) { EXPECT_EQ(p.textures, d.textures); }},
      {R"({"texture": "res/ui/particle/one.png"})",
       [](auto& p) { EXPECT_EQ(p.textures, std::vector<std::string>{"res/ui/particle/one.png"}); }},
      {R"({"textures": [], "maxParticles": "many", "speed": null})",
       [&](auto& p) {
         // An empty list counts as no textures given and leaves the default in place.
         EXPECT_EQ(p.textures, d.textures);
         EXPECT_EQ(p.maxParticles, d.maxParticles);
         EXPECT_DOUBLE_EQ(p.speed, d.speed);
       }},
      {R"({"maxParticles": -5, "emissionRate": -1, "lifetime": 0, "startAlpha": 3})",
       [](auto& p) {
         EXPECT_EQ(p.maxParticles, 0);
         EXPECT_DOUBLE_EQ(p.emissionRate, 0);
         // The floor for a lifetime is 1 ms, not 0, while a count or a rate below zero becomes 0.
         EXPECT_DOUBLE_EQ(p.lifetime, 1);
         EXPECT_DOUBLE_EQ(p.startAlpha, 1);
       }},
      {R"({"startColor": [1, 0], "endColor": "blue"})",
       [&](auto& p) {
         // Two components are too few, so the whole colour is refused, not filled up. The unusable
         // end colour then follows the start colour, which is the default here.
         EXPECT_EQ(p.startColor, d.startColor);
         EXPECT_EQ(p.endColor, d.startColor);
       }},
      {R"({"startColor": [0, 1, 0]})",
       [](auto& p) {
         EXPECT_EQ(p.endColor, (Color{0, 1, 0, 1})) << "the end colour follows";
       }},
      {R"({"startScale": 3})", [](auto& p) { EXPECT_DOUBLE_EQ(p.endScale, 3); }},
      {R"({"area": {"type": "circle", "width": 9}, "blend": 1})",
       [](auto& p) {
         // An area type other than "box" gives no box, and a blend that is not text gives the
         // normal one.
         EXPECT_FALSE(p.boxArea);
         EXPECT_EQ(p.blend, ParticleBlend::Normal);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    c.check(EmitterParams::fromJson(Json::parse(c.json)));
  }
}

// Rate is births a second, lifetime is in ms. The cap of 1000 is far above what these tests reach
// unless they lower it. Speed 60 at angle 0 moves a particle one unit along x in each step of 1/60
// s, which keeps positions easy to work out.
EmitterParams steady(double rate, double lifetime) {
  EmitterParams p;
  p.emissionRate = rate;
  p.lifetime = lifetime;
  p.maxParticles = 1000;
  p.speed = 60;
  p.angle = 0;
  return p;
}

// The texture is only a name here, as nothing is drawn. The fixed default seed makes every run the
// same.
std::shared_ptr<EmitterObject> emitter(const EmitterParams& p, uint32_t seed = 3) {
  return std::make_shared<EmitterObject>(p, std::vector<std::string>{"/dot.png"}, seed);
}

TEST(Emitter, BirthsFollowTheRateAndDeathsTheLifetime) {
  auto e = emitter(steady(10, 1000));
  e->advance(1000);
  // Ten births in the first second, none dead yet.
  EXPECT_EQ(e->particles().size(), 10u);
  // The number alive settles at rate times lifetime: 10 a second × 1 s = 10.
  e->advance(5000);
  EXPECT_EQ(e->particles().size(), 10u) << "as many born as die";
  // stop() ends the births only. The living particles play out their time, and finished() waits
  // for the last of them.
  e->stop();
  EXPECT_FALSE(e->finished());
  e->advance(1000);  // the youngest is exactly 1000 ms old now
  EXPECT_TRUE(e->particles().empty());
  EXPECT_TRUE(e->finished());
}

TEST(Emitter, BurstCapAndDuration) {
  // At rate 0 the burst is the only source of particles.
  EmitterParams p = steady(0, 500);
  p.burst = 8;
  auto burst = emitter(p);
  EXPECT_TRUE(burst->particles().empty()) << "nothing before the first step";
  burst->advance(EmitterObject::kStepMs);
  EXPECT_EQ(burst->particles().size(), 8u);

  EmitterParams capped = steady(1000, 2000);
  capped.maxParticles = 5;
  auto full = emitter(capped);
  // The 3300 ms outlast the 2000 ms lifetime, so dead particles are being replaced while the cap
  // holds. It is checked after every advance, since going over it for a moment would not show at
  // the end.
  for (int i = 0; i < 100; ++i) {
    full->advance(33);
    ASSERT_LE(full->particles().size(), 5u);
  }
  EXPECT_EQ(full->particles().size(), 5u);

  EmitterParams timed = steady(20, 300);
  timed.duration = 500;
  auto once = emitter(timed);
  once->advance(500);
  EXPECT_FALSE(once->emitting());
  // This counts the particles alive at 500 ms, not all births. At 20 a second one is born every 50
  // ms, 10 in all; those born at 50 to 200 ms have reached 300 ms and died, which leaves the 6
  // born at 250 to 500.
  size_t born = once->particles().size();
  EXPECT_EQ(born, 6u) << "the first 300 ms of births have already died";
  // Longer than a lifetime, so the last particle dies; an emitter with a duration finishes without
  // stop().
  once->advance(400);
  EXPECT_TRUE(once->finished());
}

TEST(Emitter, ParticlesMoveFadeAndScaleOverTheirLife) {
  EmitterParams p = steady(0, 1000);
  p.burst = 1;
  // Adds 2 units a second to the speed in each step. Moving in steps gives a fall of 15.5 after
  // half a second, where the smooth formula, 120 × 0.5² / 2, would give 15.
  p.gravityY = 120;
  p.startAlpha = 1;
  p.endAlpha = 0;
  p.startScale = 2;
  p.endScale = 1;
  p.startColor = Color{1, 0, 0, 1};
  p.endColor = Color{0, 0, 1, 1};
  auto e = emitter(p);
  // The burst is born at the end of this step with age 0, so the 500 ms that follow are exactly
  // its age.
  e->advance(EmitterObject::kStepMs);  // born
  e->advance(500);                     // 30 steps old: half its life
  ASSERT_EQ(e->particles().size(), 1u);
  const Particle& q = e->particles()[0];
  EXPECT_NEAR(q.x, 60 * 0.5, 1e-9);
  // Gravity adds to the speed before each step's move: the sum of 2, 4, ... 60 over 60 steps.
  EXPECT_NEAR(q.y, 2.0 * (30 * 31 / 2) / 60, 1e-9);
  // Halfway through life each pair of start and end values is mixed half and half: scale 2 to 1
  // gives 1.5, red 1 to 0 gives 0.5.
  EXPECT_NEAR(q.alpha, 0.5, 1e-9);
  EXPECT_NEAR(q.scale, 1.5, 1e-9);
  EXPECT_NEAR(q.color.r, 0.5, 1e-6);
  EXPECT_NEAR(q.color.b, 0.5, 1e-6);

  // Particles live in the emitter's coordinates: moving it carries them along.
  e->x = 300;
  EXPECT_NEAR(e->particles()[0].x, 30, 1e-9);
  // They are decoration: no touches.
  EXPECT_FALSE(e->hitsSelf({300 + 30, 7.75}));
}

TEST(Emitter, SameSeedSameParticlesHoweverTheTimeIsSplit) {
  EmitterParams p = steady(40, 700);
  // With every spread in use each birth takes several random values, so a draw made in another
  // order or number would shift all the particles after it.
  p.speedVariance = 30;
  p.angleVariance = 180;
  p.lifetimeVariance = 200;
  p.startScaleVariance = 0.5;
  p.palette = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  p.boxArea = true;
  p.areaWidth = 50;
  auto whole = emitter(p, 99);
  auto frames = emitter(p, 99);
  auto other = emitter(p, 100);
  // One call for the whole time, against 60 frames below whose differences add up to the same
  // total. Only whole simulation steps may count, with the remainder carried over, for the two to
  // agree.
  whole->advance(2000);
  for (int i = 1; i <= 60; ++i)
    frames->advance(GameClock::frameTime(i) - GameClock::frameTime(i - 1));
  other->advance(2000);
  ASSERT_EQ(whole->particles().size(), frames->particles().size());
  // About 40 a second × 0.7 s = 28 are alive, so the loop below has something to compare.
  ASSERT_GT(whole->particles().size(), 20u);
  bool differs = false;
  for (size_t i = 0; i < whole->particles().size(); ++i) {
    const Particle &a = whole->particles()[i], &b = frames->particles()[i];
    // Exact equality on purpose: the same steps in the same order must give the same bits, with no
    // tolerance to hide a drift.
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.scale, b.scale);
    EXPECT_EQ(a.color, b.color);
    // Lifetimes vary with the seed, so the other emitter may hold fewer particles; the index is
    // checked first.
    if (i < other->particles().size()) differs |= a.x != other->particles()[i].x;
  }
  EXPECT_TRUE(differs) << "another seed gives other particles";
}

// An emitter made from a description file and driven by the engine's frames.
class EngineEmitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture running side by side do not
    // share a directory.
    dir =
        std::filesystem::temp_directory_path() /
        ("velkoro-particles-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The first "res" is the resource root handed to Files; the second begins the names the game
    // uses, such as "res/ui/particle/glow.json".
    std::filesystem::create_directories(dir / "res/res/ui/particle");
    platform::Files files((dir / "res").string(), (dir / "docs").string(), (dir / "tmp").string());
    eng = std::make_unique<Engine>(std::make_unique<NullBackend>(), std::move(files),
                                   EngineOptions{800, 1422, 5, true});
  }
  void TearDown() override {
    // The engine goes first, while the directories it was given still exist.
    eng.reset();
    std::filesystem::remove_all(dir);
  }
  void writeRes(const std::string& name, const std::string& text) {
    ASSERT_TRUE(platform::writeFileAtomic((dir / "res" / name).string(), text));
  }
  std::filesystem::path dir;
  std::unique_ptr<Engine> eng;
};

TEST_F(EngineEmitterTest, FollowsTheGameClockUntilRemoved) {
  writeRes("res/ui/particle/glow.json",
           R"({"texture": "res/ui/particle/dot.png", "emissionRate": 30, "lifetime": 400,
               "speed": 10, "speedVariance": 5, "angleVariance": 180})");
  auto layer = eng->display().newGroup();
  // The seed is given outright so that the twin below can repeat the same random sequence.
  auto e = newEmitter(*eng, layer.get(), "res/ui/particle/glow.json", 100, 200, 42u);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->parent(), layer.get());
  EXPECT_EQ(e->x, 100);
  // The name from the description comes out as a full path under the resource root. The picture
  // itself is never written, and making the emitter does not need it.
  EXPECT_EQ(e->texturePaths(),
            std::vector<std::string>{(dir / "res/res/ui/particle/dot.png").string()});

  // The same emitter stepped by hand through the same frames.
  auto twin = std::make_shared<EmitterObject>(e->params(), e->texturePaths(), 42u);
  // A second of engine time is 30 frames, the same ones the twin is stepped through.
  eng->advance(1000);
  for (int i = 1; i <= 30; ++i)
    twin->advance(GameClock::frameTime(i) - GameClock::frameTime(i - 1));
  ASSERT_EQ(e->particles().size(), twin->particles().size());
  EXPECT_EQ(e->particles().size(), 12u) << "30 a second living 400 ms";
  for (size_t i = 0; i < twin->particles().size(); ++i)
    EXPECT_EQ(e->particles()[i].x, twin->particles()[i].x);

  // Removed, it is no longer advanced.
  e->removeSelf();
  // A copy, because the emitter's own list would change under the comparison if it were still
  // advanced. The shared pointer keeps the emitter alive after its removal.
  std::vector<Particle> before(e->particles().begin(), e->particles().end());
  eng->advance(200);
  ASSERT_EQ(e->particles().size(), before.size());
  EXPECT_EQ(e->particles()[0].x, before[0].x);
}

TEST_F(EngineEmitterTest, MissingOrBrokenDescriptionsGiveNoEmitter) {
  writeRes("res/ui/particle/broken.json", "{\"emissionRate\": ");
  writeRes("res/ui/particle/list.json", "[1, 2]");
  // Taken first to show that a failed call leaves nothing behind on the stage.
  const int before = eng->display().stage().numChildren();
  EXPECT_EQ(newEmitter(*eng, nullptr, "res/ui/particle/none.json"), nullptr);
  EXPECT_EQ(newEmitter(*eng, nullptr, "res/ui/particle/broken.json"), nullptr);
  // This is valid JSON, and EmitterParams::fromJson() alone would turn a list into defaults;
  // newEmitter() refuses it.
  EXPECT_EQ(newEmitter(*eng, nullptr, "res/ui/particle/list.json"), nullptr);
  // A name that climbs out of the resource root gives no emitter either.
  EXPECT_EQ(newEmitter(*eng, nullptr, "../outside.json"), nullptr);
  EXPECT_EQ(eng->display().stage().numChildren(), before);
}

}  // namespace
}  // namespace velkoro::engine
