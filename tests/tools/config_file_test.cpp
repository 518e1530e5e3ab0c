// The static configuration file the tool writes reads back, in the game's own static-file source,
// as the object a person wrote; slips are pointed out.
#include "tools/config_file.h"

#include <gtest/gtest.h>

#include "comm/farse.h"
#include "engine/platform/json.h"

namespace velkoro::tool {
namespace {

using platform::Json;

TEST(ConfigFile, ScrambledFileReadsBackAsTheObjectWritten) {
  // A braced list becomes an object when all its elements are pairs led by a string, otherwise an
  // array: {7, 9} is an array, while packLimit holds an object with the key "21".
  const Json doc = {{"levelCoins2", {7, 9}},
                    {"configSrc", "farse"},
                    {"shareHashTags", "#لعبة #برنقوز"},
                    {"packLimit", {{"21", {50, 3}}}},
                    {"bannerLimitH", 4}};
  ConfigFile made = makeConfigFile(doc.dump(2));
  ASSERT_TRUE(made.scrambled.has_value());
  EXPECT_TRUE(made.errors.empty());
  // The streamed text is evaluated only if the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(made.warnings.empty()) << made.warnings.front();
  EXPECT_FALSE(platform::parse(*made.scrambled).has_value()) << "not served in the clear";
  EXPECT_EQ(comm::Farse::decodeBody(*made.scrambled), doc);
}

TEST(ConfigFile, SlipsAreWarnedOfAndNonObjectsRefused) {
  ConfigFile made = makeConfigFile(R"({"levelCoin2":[7,9],"videoAward":"10","ParseTTL":1})");
  ASSERT_TRUE(made.scrambled.has_value()) << "warnings do not stop the file";
  // Three keys give two warnings, so ParseTTL passes. The exact count must hold before the list is
  // indexed below.
  ASSERT_EQ(made.warnings.size(), 2u);
  EXPECT_NE(made.warnings[0].find("levelCoin2"), std::string::npos);
  EXPECT_NE(made.warnings[1].find("videoAward"), std::string::npos);
  EXPECT_NE(made.warnings[1].find("text where the game expects a number"), std::string::npos);

  // An array, an object left unclosed, an empty text and a bare number: valid JSON is not enough,
  // the top level must be an object.
  for (const char* bad : {"[7, 9]", "{\"levelCoins2\": [7, 9]", "", "7"}) {
    ConfigFile refused = makeConfigFile(bad);
    EXPECT_FALSE(refused.scrambled.has_value()) << bad;
    EXPECT_EQ(refused.errors.size(), 1u) << bad;
  }
}

}  // namespace
}  // namespace velkoro::tool
