// The deployment's hosts: read from its file, and the links of the built-in configuration made
// from them, or left unset when a deployment has none.
#include "app/deployment_hosts.h"

#include <gtest/gtest.h>

#include "app/configuration.h"
#include "tests/platform/log_capture.h"

namespace velkoro::app {
namespace {

TEST(DeploymentHosts, OnlyWebAddressesAreTakenAndTheyAreMadeRegular) {
  struct Case {
    const char* file;
    const char* files;
    const char* backend;
    bool warned;
  } cases[] = {
      {R"({"files": "https://f.example.com/", "backend": "https://api.example.com/parse"})",
       "https://f.example.com/", "https://api.example.com/parse", false},
      // The files host is a folder (links are built under it); the backend has no "/" at its end.
      {R"({"files": "http://127.0.0.1:8765", "backend": "https://api.example.com/parse//"})",
       "http://127.0.0.1:8765/", "https://api.example.com/parse", false},
      {R"({"files": "", "backend": ""})", "", "", false},
      {R"({})", "", "", false},
      {R"([1, 2])", "", "", false},
      {R"({"files": 7, "backend": null})", "", "", false},
      // Not a web address: not set, and said, since a deployment meant something by it.
      {R"({"files": "files.example.com/"})", "", "", true},
      {R"({"files": "file:///etc/"})", "", "", true},
      {R"({"backend": "https://"})", "", "", true},
      {R"({"backend": "https:///parse"})", "", "", true},
  };
  for (const Case& c : cases) {
    testing_support::LogCapture said(platform::log::Level::Warning);
    const DeploymentHosts h = DeploymentHosts::fromJson(platform::parse(c.file).value());
    EXPECT_EQ(h.files, c.files) << c.file;
    EXPECT_EQ(h.backend, c.backend) << c.file;
    EXPECT_EQ(!said.take().empty(), c.warned) << c.file;
  }
}

// Without a files host, every link to it is unset, so nothing at start-up asks the network;
// with one, the links are under it.
TEST(DeploymentHosts, TheConfigurationsLinksFollowTheFilesHost) {
  const std::string_view keys[] = {conf::couponsLink, conf::dailyLink, conf::timeSourceLink,
                                   conf::farseLink};
  for (bool ios : {false, true}) {
    const Json none = conf::defaults(ios);
    for (std::string_view k : keys) EXPECT_EQ(none.value(std::string(k), ""), "xxx") << k;
    const Json set = conf::defaults(ios, "https://f.example.com/");
    EXPECT_EQ(set.value(std::string(conf::timeSourceLink), ""), "https://f.example.com/");
    EXPECT_EQ(set.value(std::string(conf::dailyLink), ""), "https://f.example.com/daily/");
    EXPECT_EQ(set.value(std::string(conf::couponsLink), ""), "https://f.example.com/coupons.txt");
    EXPECT_EQ(
        set.value(std::string(conf::farseLink), ""),
        ios ? "https://f.example.com/conf/velkoro_i" : "https://f.example.com/conf/velkoro_a");
  }
}

}  // namespace
}  // namespace velkoro::app
