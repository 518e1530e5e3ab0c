#include "engine/platform/scrambled.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/base64.h"

using namespace velkoro::platform;

namespace {

// n bytes of varied text (all byte values appear), so the base64 form is exactly 4*ceil(n/3) long.
std::string bytesOfLength(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>((i * 37 + 11) % 256));
  return s;
}

// Takes the filler letters out of a scrambled text at the places the writer put them.
std::string withoutFillers(const std::string& scrambled, const scrambled::CutPoints& cuts,
                           std::string* fillers) {
  std::string out = scrambled;
  // Filler i (0-based) sits right after base64 position P_i, i.e. at 0-based index P_i + i.
  for (std::size_t i = cuts.size(); i-- > 0;) {
    std::size_t at = cuts[i] + i;
    if (at < out.size() && out.size() > cuts[i] + i) {
      // Only present when the base64 text reached that cut point.
      if (fillers) fillers->insert(fillers->begin(), out[at]);
      out.erase(at, 1);
    }
  }
  return out;
}

std::size_t fillerCount(std::size_t base64Len, const scrambled::CutPoints& cuts) {
  std::size_t n = 0;
  for (std::size_t p : cuts) n += base64Len >= p ? 1 : 0;
  return n;
}

}  // namespace

TEST(Base64Test, PlainFormMatchesTheWholeTextEncodingAcrossPieces) {
  // Around the 384-byte piece size and several pieces long.
  for (std::size_t n : {0u, 1u, 2u, 3u, 383u, 384u, 385u, 767u, 768u, 769u, 2000u}) {
    std::string text = bytesOfLength(n);
    std::string b = scrambled::encode(text);
    EXPECT_EQ(b, velkoro::platform::scrambled::encode(text)) << n;
    // Padding only ever closes the last group, never the end of a piece.
    if (b.size() > 4) {
      EXPECT_EQ(b.substr(0, b.size() - 4).find('='), std::string::npos) << n;
    }
    ASSERT_EQ(scrambled::decode(b), text) << n;
  }
  EXPECT_EQ(scrambled::encode("Man"), "TWFu");
  EXPECT_EQ(scrambled::encode("Ma"), "TWE=");
}

TEST(Base64Test, DecodeRejectsWhatNoEncoderMakes) {
  std::string long1 = scrambled::encode(bytesOfLength(400));
  struct Case {
    std::string text;
    bool ok;
  } cases[] = {
      {"", true},
      {"TWFu\nTWE=\n", true},  // line breaks are skipped
      {"TWE", true},           // missing padding is accepted
      {"TW=u", false},         // padding in the middle of a piece
      {"T", false},            // one character cannot hold a byte
      {"TWFu!", false},        // not in the alphabet
      {"<html>error</html>", false},
      // A piece boundary that happens to fall after padding: 380 characters, "TQ==", more text.
      {long1.substr(0, 380) + "TQ==" + "TWFu", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scrambled::decode(c.text).has_value(), c.ok) << c.text.substr(0, 40);
  }
  EXPECT_EQ(scrambled::decode("TWE"), "Ma");
}

TEST(Base64Test, ScrambleRoundTripsBeforeOnAndAfterEveryCutPoint) {
  // Padded base64 lengths are multiples of 4, so a cut point is only met exactly, or passed by
  // one, when it has the right remainder: the default list and two lists that line up with the
  // lengths one way or the other.
  const scrambled::CutPoints lists[] = {
      scrambled::defaultCutPoints(),
      {4, 12, 20, 40, 64, 100},  // base64 lengths land on them
      {3, 11, 19, 39, 63, 99},   // base64 lengths end one character after them
      {1, 2, 3, 4, 5, 6},
  };
  std::mt19937_64 rng(42);
  for (const auto& cuts : lists) {
    const std::size_t lastCut = cuts.back();
    for (std::size_t n = 0; (n / 3) * 4 <= lastCut + 12; ++n) {
      // Only the lengths within one group of a cut point matter.
      const std::size_t len = (n + 2) / 3 * 4;
      bool nearCut = false;
      for (std::size_t p : cuts) nearCut = nearCut || (len + 4 >= p && len <= p + 4);
      if (!nearCut) continue;
      std::string text = bytesOfLength(n);
      std::string b = scrambled::encode(text);
      std::string s = scrambled::encodeEncrypt(text, rng, cuts);
      const std::size_t fill = fillerCount(b.size(), cuts);
      ASSERT_EQ(s.size(), b.size() + fill) << "n=" << n << " cut0=" << cuts[0];
      std::string fillers;
      EXPECT_EQ(withoutFillers(s, cuts, &fillers), b) << "n=" << n;
      for (char f : fillers) EXPECT_TRUE(f >= 'A' && f <= 'Z');
      ASSERT_EQ(scrambled::decodeEncrypt(s, cuts), text) << "n=" << n << " cut0=" << cuts[0];
    }
  }
}

TEST(Base64Test, ScrambleOfJsonAndArabicTextRoundTrips) {
  const std::string texts[] = {
      R"({"id":"2026-12-23","clue":"عواصم عربية","words":["القاهرة","بغداد"]})",
      "برنقوز",
      std::string(5000, 'x') + "نهاية",
  };
  for (const std::string& t : texts) {
    std::string s = scrambled::encodeEncrypt(t);
    EXPECT_EQ(s.size(), scrambled::encode(t).size() + fillerCount(scrambled::encode(t).size(),
                                                                  scrambled::defaultCutPoints()));
    EXPECT_EQ(scrambled::decodeEncrypt(s), t);
  }
}

TEST(Base64Test, TwoScramblesDifferOnlyAtFillerPositions) {
  std::string text = bytesOfLength(200);
  const auto& cuts = scrambled::defaultCutPoints();
  std::mt19937_64 a(1), b(2);
  std::string s1 = scrambled::encodeEncrypt(text, a);
  std::string s2 = scrambled::encodeEncrypt(text, b);
  ASSERT_EQ(s1.size(), s2.size());
  std::vector<std::size_t> fillerAt;
  for (std::size_t i = 0; i < cuts.size(); ++i) fillerAt.push_back(cuts[i] + i);
  bool anyDiffers = false;
  for (std::size_t i = 0; i < s1.size(); ++i) {
    bool isFiller = std::find(fillerAt.begin(), fillerAt.end(), i) != fillerAt.end();
    if (!isFiller) {
      EXPECT_EQ(s1[i], s2[i]) << i;
    }
    anyDiffers = anyDiffers || s1[i] != s2[i];
  }
  EXPECT_TRUE(anyDiffers);  // two seeds drawing the same six letters would be a broken generator
}

TEST(Base64Test, EmptyAndShortTexts) {
  EXPECT_EQ(scrambled::encodeEncrypt(""), "");
  EXPECT_EQ(scrambled::decodeEncrypt(""), "");
  // Shorter than the first cut point: plain base64.
  std::string shortText = "ab";  // "YWI=", 4 characters
  ASSERT_LT(scrambled::encode(shortText).size(), scrambled::defaultCutPoints()[0]);
  EXPECT_EQ(scrambled::encodeEncrypt(shortText), "YWI=");
  EXPECT_EQ(scrambled::decodeEncrypt("YWI="), "ab");
}

TEST(Base64Test, UnscramblingWhatWasNotScrambledGivesNothingOrNoJson) {
  EXPECT_FALSE(scrambled::decodeEncrypt("<html><body>404 Not Found</body></html>").has_value());
  EXPECT_FALSE(scrambled::decodeEncrypt("%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%").has_value());
  // A download cut short in the middle: whatever comes back, it is never the whole text.
  std::string full = R"({"coupons":[{"id":"abc","prize":50}]})";
  std::string s = scrambled::encodeEncrypt(full);
  for (std::size_t len = 0; len < s.size(); ++len) {
    auto got = scrambled::decodeEncrypt(s.substr(0, len));
    // Only the closing padding may go missing without changing the text.
    if (got && *got == full) {
      EXPECT_EQ(s.find_first_not_of('=', len), std::string::npos) << len;
    }
  }
}

TEST(Base64Test, CutPointsMustAscend) {
  EXPECT_THROW(scrambled::encodeEncrypt("abc", {5, 5, 9}), std::invalid_argument);
  EXPECT_THROW(scrambled::decodeEncrypt("abc", {0, 3}), std::invalid_argument);
  EXPECT_EQ(scrambled::decodeEncrypt(scrambled::encodeEncrypt("abcdef", {2}), {2}), "abcdef");
}
