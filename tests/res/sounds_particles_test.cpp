// Every sound of the game is a short mp3; every particle description reads as an emitter whose
// textures exist.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/particles.h"
#include "engine/platform/json.h"

namespace velkoro::restest {
namespace {

namespace fs = std::filesystem;

// The build has to define the macro as the folder that holds the resources; every file named below
// is looked up under it.
const fs::path kRes = VELKORO_TEST_RES_DIR;

// Binary mode keeps the byte count exact, which mp3Seconds divides by the bit rate. A file that
// cannot be opened comes back as an empty string, so callers assert that it exists first.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The length of a constant-bit-rate MPEG-1 layer III file in seconds, from its first frame's
// header; negative when the file does not start with one.
double mp3Seconds(const std::string& bytes) {
  // The offset of the first audio frame: zero, unless an ID3v2 tag stands before it.
  size_t i = 0;
  if (bytes.size() > 10 && bytes.compare(0, 3, "ID3") == 0) {
    // The tag's size is four bytes of seven bits each, highest first. Bytes 00 00 02 01 give 2 *
    // 128 + 1 = 257; the tag's own 10-byte header is not included, so the frame would start at
    // 267.
    size_t tag = (size_t(bytes[6] & 0x7f) << 21) | (size_t(bytes[7] & 0x7f) << 14) |
                 (size_t(bytes[8] & 0x7f) << 7) | size_t(bytes[9] & 0x7f);
    i = 10 + tag;
  }
  // Makes the unchecked indexing in b() valid, both for files under four bytes and for a tag whose
  // size runs past the end.
  if (i + 4 > bytes.size()) return -1;
  // Plain char may be signed, and 0xff would then compare as -1; the cast makes the header tests
  // below work on 0 to 255.
  auto b = [&](size_t k) { return static_cast<uint8_t>(bytes[i + k]); };
  // Sync, MPEG-1, layer III.
  if (b(0) != 0xff || (b(1) & 0xfe) != 0xfa) return -1;
  // In kbit/s, indexed by the upper four bits of the third header byte. Zero marks the two indexes
  // that give no usable rate: 0 is free format and 15 is invalid.
  static const int kKbps[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                112, 128, 160, 192, 224, 256, 320, 0};
  int kbps = kKbps[b(2) >> 4];
  // Sampling rate index 3 is reserved. The rate itself is not needed, since bytes and bit rate
  // alone give the length.
  if (kbps == 0 || ((b(2) >> 2) & 3) == 3) return -1;
  return (bytes.size() - i) * 8.0 / (kbps * 1000.0);
}

TEST(Sounds, EveryEffectIsAShortMp3) {
  // The sound table, and the two notification sounds.
  for (const char* rel : {"res/sounds/tap10.mp3",
                          "res/sounds/niceGame.mp3",
                          "res/sounds/partCorrect5.mp3",
                          "res/sounds/correct3.mp3",
                          "res/sounds/partCorrect9.mp3",
                          "res/sounds/almost.mp3",
                          "res/sounds/block_down.mp3",
                          "res/sounds/correct_coin.mp3",
                          "res/sounds/showQImg.mp3",
                          "res/sounds/showQTxt.mp3",
                          "res/sounds/timed-open.mp3",
                          "res/sounds/for_hint.mp3",
                          "res/sounds/whoosh.mp3",
                          "res/sounds/logo2.mp3",
                          "res/sounds/tada.mp3",
                          "res/sounds/hint.mp3",
                          "res/sounds/tick_down.mp3",
                          "res/sounds/popup.mp3",
                          "res/sounds/pickItem.mp3",
                          "noti.mp3",
                          "noti_daily.mp3"}) {
    // A missing file ends the test here, while a wrong length is only noted and the loop goes on.
    ASSERT_TRUE(fs::is_regular_file(kRes / rel)) << rel;
    double s = mp3Seconds(readAll(kRes / rel));
    // A file that is no mp3 measures -1 and so fails on this lower bound.
    EXPECT_GT(s, 0.03) << rel << " is an mp3 with some sound in it";
    // Effects stay short: none should hold up the next one.
    EXPECT_LT(s, 2.5) << rel;
  }
}

TEST(Sounds, TheLengthReaderRejectsWhatIsNotAnMp3) {
  EXPECT_LT(mp3Seconds(""), 0);
  // Sixteen bytes pass the size check, so it is the missing frame sync that rejects this one.
  EXPECT_LT(mp3Seconds("RIFF....WAVEfmt "), 0);
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  EXPECT_LT(mp3Seconds(std::string("\xff\xfb\x00\x00", 4)), 0) << "free-format bit rate";
  // The upper half of 0x70 is 7, which the table maps to 96 kbit/s: 12000 * 8 / 96000 = 1 second.
  EXPECT_NEAR(mp3Seconds(std::string("\xff\xfb\x70\x00", 4) + std::string(11996, '\0')), 1.0, 1e-9)
      << "12000 bytes at 96 kbit/s";
}

TEST(Particles, EveryDescriptionReadsAndItsTexturesExist) {
  int count = 0;
  for (const char* name : {"firefly.json", "firefly2.json", "celebrating.json"}) {
    fs::path p = kRes / "res/ui/particle" / name;
    ASSERT_TRUE(fs::is_regular_file(p)) << p;
    auto json = platform::parse(readAll(p));
    // Has to stop the test, because the lines below dereference the result and walk its keys.
    ASSERT_TRUE(json && json->is_object()) << name << " is one JSON object";
    engine::EmitterParams params = engine::EmitterParams::fromJson(*json);
    // Every key it writes is one the emitter reads: no silent fall back to a default.
    for (const auto& [key, value] : json->items()) {
      // Kept by hand: a key that one of these descriptions starts to use must be added here too.
      static const std::vector<std::string> kKnown = {"textures",
                                                      "texture",
                                                      "maxParticles",
                                                      "emissionRate",
                                                      "burst",
                                                      "duration",
                                                      "lifetime",
                                                      "lifetimeVariance",
                                                      "speed",
                                                      "speedVariance",
                                                      "angle",
                                                      "angleVariance",
                                                      "gravityX",
                                                      "gravityY",
                                                      "damping",
                                                      "startScale",
                                                      "startScaleVariance",
                                                      "endScale",
                                                      "startAlpha",
                                                      "endAlpha",
                                                      "fadeIn",
                                                      "startColor",
                                                      "endColor",
                                                      "palette",
                                                      "rotation",
                                                      "rotationVariance",
                                                      "rotationSpeed",
                                                      "rotationSpeedVariance",
                                                      "area",
                                                      "blend"};
      EXPECT_NE(std::find(kKnown.begin(), kKnown.end(), key), kKnown.end()) << name << ": " << key;
      (void)value;
    }
    EXPECT_GT(params.maxParticles, 0) << name;
    // Either a steady rate or a single burst is enough; with both at zero no particle would
    // appear.
    EXPECT_TRUE(params.emissionRate > 0 || params.burst > 0) << name << " emits something";
    // With an empty list the loop below would check nothing and pass.
    ASSERT_FALSE(params.textures.empty());
    // Texture paths start at the resource root, not at the folder of the description.
    for (const std::string& t : params.textures)
      EXPECT_TRUE(fs::is_regular_file(kRes / t)) << name << " uses " << t;
    ++count;
  }
  EXPECT_EQ(count, 3);
}

}  // namespace
}  // namespace velkoro::restest
