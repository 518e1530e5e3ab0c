#include "engine/platform/url_opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velkoro::platform;

TEST(UrlOpenerTest, OnlyWebLinksAndTheGamesAppSchemesOpen) {
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://play.google.com/store/apps/details?id=com.example.velkoro", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/x", true},
      {"instagram://user?username=maker", true},
      {"twitter://user?screen_name=maker", true},
      {"fb://page/123456", true},
      {"whatsapp://send?text=hi", true},
      {"market://details?id=com.example.velkoro", false},  // store pages go by the web
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"smb://server/share", false},
      {"--help", false},
      {"-https://x.example", false},
      {"https://example.com/a b", false},  // a blank would split nothing here, but is no link
      {"https://example.com/\nrm -rf ~", false},  // control characters
      {"https:", false},
      {"https:///nohost", false},
      {"instagram:", false},
      {"xxx", false},
      {"", false},
      {"https://example.com/$(reboot)", true},  // harmless: never seen by a shell
  };
  for (const Case& c : cases) EXPECT_EQ(isOpenableUrl(c.url), c.opens) << c.url;
}

TEST(UrlOpenerTest, HandsTheLinkToTheOpenerAsOneArgument) {
  std::vector<std::vector<std::string>> calls;
  UrlOpener opener([&](const std::vector<std::string>& argv) {
    calls.push_back(argv);
    return true;
  });
  EXPECT_TRUE(opener.open("https://example.com/a;b&c|d$(e)`f`"));
  EXPECT_FALSE(opener.open("file:///etc/passwd"));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", "https://example.com/a;b&c|d$(e)`f`"}));
}

TEST(UrlOpenerTest, AFailedStartIsReported) {
  UrlOpener opener([](const std::vector<std::string>&) { return false; });
  EXPECT_FALSE(opener.open("https://example.com"));
}

TEST(UrlOpenerTest, SpawnStartsRealProgramsWithoutAShell) {
  // "true" exists on every Debian machine; a program that is not there cannot start.
  EXPECT_TRUE(spawnDetached({"true", "https://example.com/;false"}));
  EXPECT_FALSE(spawnDetached({"velkoro-no-such-program-here"}));
  EXPECT_FALSE(spawnDetached({}));
  // A shell command line is one program name with blanks: not something that exists.
  EXPECT_FALSE(spawnDetached({"true; touch /tmp/velkoro-shell-was-used"}));
}
