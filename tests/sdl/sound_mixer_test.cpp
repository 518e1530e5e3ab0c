// The effect channels and the clips they play: what the device's callback hears.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "engine/sdl/sound_clip.h"
#include "engine/sdl/sound_mixer.h"
#include "tests/sdl/scene_util.h"

namespace velkoro::engine::sdl {
namespace {

std::shared_ptr<const Clip> clipOf(std::vector<int16_t> samples) {
  Clip c(samples.size() * 2);
  if (!c.empty()) std::memcpy(c.data(), samples.data(), c.size());
  return std::make_shared<const Clip>(std::move(c));
}

std::vector<int16_t> mixed(SoundMixer& m, int samples) {
  std::vector<int16_t> out(static_cast<size_t>(samples), 12345);
  m.mix(reinterpret_cast<uint8_t*>(out.data()), samples * 2);
  return out;
}

TEST(SoundMixerTest, OverlappingEffectsAddUpAndEndedOnesFallSilent) {
  SoundMixer m(AUDIO_S16SYS);
  EXPECT_EQ(mixed(m, 3), (std::vector<int16_t>{0, 0, 0})) << "silence with nothing playing";

  ASSERT_TRUE(m.start(clipOf({1000, 2000, 3000, 4000, 5000})));
  ASSERT_TRUE(m.start(clipOf({100, -200})));
  EXPECT_EQ(m.playing(), 2);
  // The second clip ends inside the first buffer; the first goes on into the next one.
  EXPECT_EQ(mixed(m, 3), (std::vector<int16_t>{1100, 1800, 3000}));
  EXPECT_EQ(m.playing(), 1);
  EXPECT_EQ(mixed(m, 4), (std::vector<int16_t>{4000, 5000, 0, 0}));
  EXPECT_EQ(m.playing(), 0);

  // Loud effects on top of each other clip to the sample range rather than wrapping round.
  ASSERT_TRUE(m.start(clipOf({30000, -30000})));
  ASSERT_TRUE(m.start(clipOf({30000, -30000})));
  EXPECT_EQ(mixed(m, 2), (std::vector<int16_t>{32767, -32768}));
}

TEST(SoundMixerTest, WithEveryChannelBusyANewEffectIsDropped) {
  SoundMixer m(AUDIO_S16SYS);
  auto shortClip = clipOf({1});
  auto longClip = clipOf(std::vector<int16_t>(100, 1));
  EXPECT_FALSE(m.start(nullptr));
  EXPECT_FALSE(m.start(clipOf({})));
  ASSERT_TRUE(m.start(shortClip));
  for (int i = 1; i < SoundMixer::kChannels; ++i) ASSERT_TRUE(m.start(longClip)) << i;
  EXPECT_FALSE(m.start(longClip));
  EXPECT_EQ(m.playing(), SoundMixer::kChannels);
  // The short one ends with the first buffer, which frees its channel for the next effect.
  std::vector<int16_t> out = mixed(m, 1);
  EXPECT_EQ(out[0], SoundMixer::kChannels);
  EXPECT_TRUE(m.start(longClip));
}

// A 16-bit mono WAV tone.
std::string writeWav(const std::string& path, int rate, int samples) {
  std::string pcm;
  for (int i = 0; i < samples; ++i) {
    auto v = static_cast<int16_t>(10000 * std::sin(2 * M_PI * 440 * i / rate));
    pcm += {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
  }
  auto u32 = [](uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  EXPECT_TRUE(platform::writeFileAtomic(
      path, "RIFF" + u32(36 + pcm.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
                u32(rate * 2) + u16(2) + u16(16) + "data" + u32(pcm.size()) + pcm));
  return path;
}

TEST(SoundClipTest, FilesDecodeIntoTheDevicesFormat) {
  SDL_AudioSpec device{};
  device.freq = 44100;
  device.format = AUDIO_S16SYS;
  device.channels = 2;
  testing::Scratch dir{"clip"};

  // A mono tone at half the rate comes out stereo at the device's rate: four times the bytes.
  std::optional<Clip> wav = decodeClip(writeWav(dir.file("tone.wav"), 22050, 2205), device);
  ASSERT_TRUE(wav);
  EXPECT_NEAR(static_cast<double>(wav->size()), 2205 * 2 * 4, 2205 * 2 * 4 * 0.02);

  // One of the game's own effects (0.94 s of mono MP3 at 44.1 kHz), decoded and not silent.
  std::optional<Clip> mp3 = decodeClip(VELKORO_TEST_RES_DIR "/res/sounds/hint.mp3", device);
  ASSERT_TRUE(mp3);
  const double seconds = mp3->size() / (44100.0 * 4);
  EXPECT_NEAR(seconds, 0.94, 0.08);
  int peak = 0;
  for (size_t i = 0; i + 1 < mp3->size(); i += 2) {
    int16_t v;
    std::memcpy(&v, mp3->data() + i, 2);
    peak = std::max(peak, std::abs(static_cast<int>(v)));
  }
  EXPECT_GT(peak, 1000);

  // Neither a sound nor there at all: nothing to play.
  ASSERT_TRUE(platform::writeFileAtomic(dir.file("junk.mp3"), "not a sound at all"));
  EXPECT_FALSE(decodeClip(dir.file("junk.mp3"), device));
  EXPECT_FALSE(decodeClip(dir.file("missing.mp3"), device));
  ASSERT_TRUE(platform::writeFileAtomic(dir.file("bad.wav"), "RIFF but nothing more"));
  EXPECT_FALSE(decodeClip(dir.file("bad.wav"), device));
}

}  // namespace
}  // namespace velkoro::engine::sdl
