/*
 * Checks base64 encoding and decoding against fixed pairs, by round trips and with malformed text.
 * Decoding gives an optional, so refused text (nullopt) stays distinct from a valid empty result.
 */
#include "engine/platform/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace b64 = velkoro::platform::base64;

namespace {

TEST(Base64, KnownVectors) {
  // RFC 4648, section 10.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(b64::encode(plain), encoded);
    EXPECT_EQ(b64::decode(encoded), plain) << encoded;
  }
}

TEST(Base64, BinaryRoundTripsAtEveryTailLength) {
  // Zero bytes at the ends are what a decoder that trusts the block length loses or adds.
  const std::string bytes("\0\xff\x80\0\x01\0", 6);
  for (size_t n = 0; n <= 5; ++n) {
    const std::string in = bytes.substr(0, n);
    const std::string text = b64::encode(in);
    // Each started group of three bytes becomes four characters: 0 bytes give 0, 1 to 3 give 4,
    // and 4 or 5 give 8.
    EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
    EXPECT_EQ(b64::decode(text), in) << "length " << n;
  }
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  EXPECT_EQ(b64::decode(b64::encode(all)), all);
}

TEST(Base64, LargeInputCrossesInternalBlocks) {
  // The 5 extra bytes leave a tail of two after the last full group of three, so the large text
  // also ends in padding.
  std::string big(3 * 1024 * 1024 * 2 + 5, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 131) >> 3);
  const std::string text = b64::encode(big);
  ASSERT_EQ(text.size(), (big.size() + 2) / 3 * 4);
  const auto back = b64::decode(text);
  ASSERT_TRUE(back.has_value());
  // A plain truth check keeps a failure from printing megabytes of binary.
  EXPECT_TRUE(*back == big);
}

TEST(Base64, LenientAboutPaddingAndLineBreaks) {
  EXPECT_EQ(b64::decode("Zg"), "f");
  EXPECT_EQ(b64::decode("Zm8"), "fo");
  EXPECT_EQ(b64::decode("Zm9vYg"), "foob");
  EXPECT_EQ(b64::decode("Zm9v\nYmFy\r\n"), "foobar");
  EXPECT_EQ(b64::decode(" Z g = =\t"), "f");
  EXPECT_EQ(b64::decode("AAEC\nAw"), std::string("\0\x01\x02\x03", 4));
}

TEST(Base64, RejectsInvalidText) {
  // Padding may be left out entirely, but when present it must complete the group of four and end
  // the text. A lone last character holds just 6 bits, too few for a byte.
  for (const char* bad : {"Z", "Zm9vY", "Zg=", "Zm9v=", "Zg===", "====", "=", "Zg==Zg==", "Zm9v!",
                          "Zm-_", "Zm\x80v", "Zg=a"}) {
    EXPECT_EQ(b64::decode(bad), std::nullopt) << bad;
  }
  // The explicit length keeps the NUL in the text; as a C string it would end at "Zm".
  EXPECT_EQ(b64::decode(std::string_view("Zm\0v", 4)), std::nullopt);
}

}  // namespace
