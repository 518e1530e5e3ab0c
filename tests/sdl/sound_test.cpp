// Sound on an SDL audio device: effects load once and play; a machine without an audio device keeps
// the game running, silent.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "engine/platform/files.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/sdl_sound.h"
#include "tests/sdl/scene_util.h"

namespace velkoro::engine::sdl {
namespace {

// A short 16-bit mono tone as a WAV file.
std::string writeTone(const std::string& path, double seconds) {
  const int rate = 22050, n = static_cast<int>(rate * seconds);
  std::string pcm;
  for (int i = 0; i < n; ++i) {
    auto v = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 880 * i / rate));
    pcm.push_back(static_cast<char>(v & 0xff));
    pcm.push_back(static_cast<char>((v >> 8) & 0xff));
  }
  auto u32 = [](uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string wav = "RIFF" + u32(36 + pcm.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
                    u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(pcm.size()) + pcm;
  EXPECT_TRUE(platform::writeFileAtomic(path, wav));
  return path;
}

class SoundTest : public ::testing::Test {
 protected:
  testing::Scratch dir{"sound"};
  std::string tone = writeTone(dir.file("tone.wav"), 0.2);
  std::string missing = dir.file("missing.mp3");
};

TEST_F(SoundTest, WithoutAnAudioDeviceTheGamePlaysOnSilent) {
  testing::EnvVar driver("SDL_AUDIODRIVER", "no-such-audio-driver");
  SdlSound sound;
  EXPECT_FALSE(sound.open());
  // Loading still tells a present file from a missing one, so the game's checks behave the same.
  EXPECT_TRUE(sound.load(tone));
  EXPECT_FALSE(sound.load(missing));
  sound.play(tone);
  sound.play(missing);
  EXPECT_EQ(sound.plays(), 0);

  // The whole backend starts and draws without sound.
  BackendOptions o;
  o.pixelWidth = o.pixelHeight = 64;
  SdlBackend backend(o);
  EXPECT_TRUE(backend.ok());
  backend.sound().play(tone);
  auto stage = std::make_shared<Group>();
  backend.render(*stage, ContentArea::fit(64, 64, 64, 64));
  EXPECT_EQ(backend.readFrame().size(), 64u * 64u * 4u);
}

TEST_F(SoundTest, EffectsLoadOnceAndMayOverlap) {
  SdlSound sound;  // SDL_AUDIODRIVER=dummy in the test environment
  ASSERT_TRUE(sound.open());
  std::string junk = dir.file("junk.mp3");
  ASSERT_TRUE(platform::writeFileAtomic(junk, "not a sound at all"));
  EXPECT_TRUE(sound.load(tone));
  EXPECT_TRUE(sound.load(tone));
  EXPECT_FALSE(sound.load(missing));
  EXPECT_FALSE(sound.load(junk));
  sound.play(tone);
  sound.play(tone);  // the same effect twice at once: a run of clicks
  sound.play(missing);
  sound.play(junk);
  EXPECT_EQ(sound.plays(), 2);
}

// A sound loaded while the device is still being opened (a level's sounds, loaded before the level
// starts) is decoded there and then, in the device's format: its first play decodes nothing.
TEST_F(SoundTest, ASoundLoadedBeforeTheDeviceIsOpenPlaysWithoutDecodingAgain) {
  SdlSound sound(SdlSound::Opening::InBackground);
  EXPECT_TRUE(sound.load(tone));
  EXPECT_FALSE(sound.load(missing));
  EXPECT_EQ(sound.decodes(), 2);
  ASSERT_TRUE(sound.open());
  EXPECT_TRUE(sound.load(tone));
  sound.play(tone);
  EXPECT_EQ(sound.plays(), 1);
  EXPECT_EQ(sound.decodes(), 2) << "decoded again when played";
}

// A headless backend plays through SDL's dummy driver unless sound is asked for, whatever the
// machine has; its device is opened on a thread of its own, and sounds play once it is open.
TEST_F(SoundTest, HeadlessBackendsUseTheDummyDriverUnlessSoundIsAsked) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  std::string kept = old ? old : "";
  unsetenv("SDL_AUDIODRIVER");
  {
    BackendOptions o;
    o.pixelWidth = o.pixelHeight = 64;
    o.sound = false;
    SdlBackend backend(o);
    auto& sound = static_cast<SdlSound&>(backend.sound());
    ASSERT_TRUE(sound.open());
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    sound.play(tone);
    EXPECT_EQ(sound.plays(), 1);
  }
  if (old) setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
}

// The loudest sample written so far to a capture of signed 16-bit samples.
int peakOf(const std::string& capture) {
  std::ifstream in(capture, std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int peak = 0;
  for (size_t i = 0; i + 1 < raw.size(); i += 2) {
    auto v = static_cast<int16_t>(static_cast<uint8_t>(raw[i]) |
                                  (static_cast<uint8_t>(raw[i + 1]) << 8));
    peak = std::max(peak, std::abs(static_cast<int>(v)));
  }
  return peak;
}

TEST_F(SoundTest, WhatIsPlayedReachesTheDevice) {
  // The disk driver writes the mixed output to a file as a device would play it, in real time.
  std::string capture = dir.file("out.raw");
  testing::EnvVar driver("SDL_AUDIODRIVER", "disk");
  testing::EnvVar file("SDL_DISKAUDIOFILE", capture);
  SdlSound sound;
  ASSERT_TRUE(sound.open());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_LT(peakOf(capture), 100) << "silence before anything plays";
  sound.play(tone);
  // The tone's peaks are well above silence; a busy machine may take a while to mix them.
  int peak = 0;
  for (int i = 0; i < 50 && peak <= 4000; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    peak = peakOf(capture);
  }
  EXPECT_GT(peak, 4000);
}

}  // namespace
}  // namespace velkoro::engine::sdl
