// The loopback file server that stands for the static-file host and the time source: what it
// answers, what it refuses to serve, and its Date header, read with the game's own HTTP client.
#include "tools/static_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/datetime.h"
#include "engine/platform/files.h"
#include "engine/platform/http.h"

namespace fs = std::filesystem;
using velkoro::platform::HttpClient;
using velkoro::platform::HttpRequest;
using velkoro::platform::HttpResponse;
using velkoro::tool::StaticServer;

namespace {

class StaticServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* var : {"http_proxy", "HTTP_PROXY", "ALL_PROXY", "all_proxy"}) unsetenv(var);
    std::string pattern = (fs::temp_directory_path() / "velkoro-serve-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
    fs::create_directories(base_ / "site" / "pics");
    velkoro::platform::writeFileAtomic((base_ / "site" / "2027-01-05.txt").string(), "abc");
    velkoro::platform::writeFileAtomic((base_ / "site" / "pics" / "p.png").string(),
                                       std::string("\x89PNG\r\n\0\x1a", 8));
    velkoro::platform::writeFileAtomic((base_ / "site" / "page.html").string(), "<p>x</p>");
    velkoro::platform::writeFileAtomic((base_ / "site" / "game.wasm").string(),
                                       std::string("\0asm", 4));
    velkoro::platform::writeFileAtomic((base_ / "site" / "game.js").string(), "var x;");
    velkoro::platform::writeFileAtomic((base_ / "secret.txt").string(), "outside");
    fs::create_symlink(base_ / "secret.txt", base_ / "site" / "link.txt");
    server_ = std::make_unique<StaticServer>((base_ / "site").string());
    ASSERT_GT(server_->start(), 0);
  }
  void TearDown() override {
    server_.reset();
    std::error_code ec;
    fs::remove_all(base_, ec);
  }

  HttpResponse fetch(const std::string& path, std::string range = "") {
    HttpClient client;
    std::optional<HttpResponse> got;
    HttpRequest request{.url = server_->url(path)};
    if (!range.empty()) request.headers.push_back({"Range", range});
    client.get(std::move(request), [&](const HttpResponse& r) { got = r; });
    for (int i = 0; i < 100 && !got; ++i) {
      client.waitForCompletion(100);
      client.deliver();
    }
    EXPECT_TRUE(got.has_value());
    return got.value_or(HttpResponse{});
  }

  fs::path base_;
  std::unique_ptr<StaticServer> server_;
};

TEST_F(StaticServerTest, ServesFilesWithTheirTypeAndADateHeader) {
  struct Case {
    const char* path;
    long status;
    const char* type;
    std::string body;
  } cases[] = {
      {"/2027-01-05.txt", 200, "text/plain; charset=utf-8", "abc"},
      {"/pics/p.png", 200, "image/png", std::string("\x89PNG\r\n\0\x1a", 8)},
      {"/page.html", 200, "text/html; charset=utf-8", "<p>x</p>"},
      // A browser compiles WebAssembly as it arrives only when it is served as such.
      {"/game.wasm", 200, "application/wasm", std::string("\0asm", 4)},
      {"/game.js", 200, "text/javascript; charset=utf-8", "var x;"},
      {"/2027-01-06.txt", 404, "text/html; charset=utf-8", ""},
      {"/", 404, "text/html; charset=utf-8", ""},
      {"/pics", 404, "text/html; charset=utf-8", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const HttpResponse r = fetch(c.path);
    ASSERT_TRUE(r.transportOk) << r.error;
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.header("Content-Type").value_or(""), c.type);
    if (c.status == 200) {
      EXPECT_EQ(r.body, c.body);
    }
    // The browser build's page comes from another origin; without these it could read neither
    // the answer nor the Date its network clock needs.
    EXPECT_EQ(r.header("Access-Control-Allow-Origin").value_or(""), "*");
    EXPECT_EQ(r.header("Access-Control-Expose-Headers").value_or(""), "Date");
    const auto date = velkoro::platform::parseHttpDate(r.header("Date").value_or(""));
    ASSERT_TRUE(date.has_value());
    EXPECT_LT(std::abs(velkoro::platform::secondsBetween(*date, std::time(nullptr))), 5);
  }
  EXPECT_EQ(server_->requests("/2027-01-05.txt"), 1);
  EXPECT_EQ(server_->requests("/2027-01-06.txt"), 1);
}

// A request for part of a file gets that part as HTTP has it: 206 with a Content-Range that
// says which bytes of how many, and never a Content-Range on a whole answer.
TEST_F(StaticServerTest, ARangeIsAnsweredWithThatPart) {
  velkoro::platform::writeFileAtomic((base_ / "site" / "ten.txt").string(), "0123456789");
  struct Case {
    const char* range;
    long status;
    const char* body;          // nullptr: not checked
    const char* contentRange;  // "": none
  } cases[] = {
      {"", 200, "0123456789", ""},
      {"bytes=2-4", 206, "234", "bytes 2-4/10"},
      {"bytes=7-", 206, "789", "bytes 7-9/10"},
      {"bytes=-2", 206, "89", "bytes 8-9/10"},
      {"bytes=0-100", 206, "0123456789", "bytes 0-9/10"},
      {"bytes=20-30", 416, nullptr, "bytes */10"},
      {"bytes=10-", 416, nullptr, "bytes */10"},
      // Several ranges are not served: the whole file, as if nothing was asked.
      {"bytes=1-2,5-6", 200, "0123456789", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    const HttpResponse r = fetch("/ten.txt", c.range);
    ASSERT_TRUE(r.transportOk) << r.error;
    EXPECT_EQ(r.status, c.status);
    if (c.body) {
      EXPECT_EQ(r.body, c.body);
    }
    EXPECT_EQ(r.header("Content-Range").value_or(""), c.contentRange);
  }
}

TEST_F(StaticServerTest, NothingOutsideTheFolderIsServed) {
  // Four ways out of the folder: plain dots, dots written as %2e, slashes written as %2f, and the
  // link. The third decodes to /pics/../../secret.txt, which climbs from pics past site to the
  // secret.
  for (const char* path :
       {"/../secret.txt", "/%2e%2e/secret.txt", "/pics/..%2f..%2fsecret.txt", "/link.txt"}) {
    SCOPED_TRACE(path);
    const HttpResponse r = fetch(path);
    ASSERT_TRUE(r.transportOk) << r.error;
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.body.find("outside"), std::string::npos);
  }
}

TEST_F(StaticServerTest, DateShiftMovesTheHeaderAndAStoppedServerRefuses) {
  server_->setDateShift(3 * 86400.0);
  // /x does not exist, but a 404 answer carries the Date header too.
  const auto shifted = velkoro::platform::parseHttpDate(fetch("/x").header("Date").value_or(""));
  ASSERT_TRUE(shifted.has_value());
  // The difference runs from the first time to the second, so a positive shift of three days,
  // 259200 seconds, puts the header ahead of the clock.
  EXPECT_NEAR(velkoro::platform::secondsBetween(std::time(nullptr), *shifted), 3 * 86400.0, 5);

  // The address is taken while the server runs, so the later request goes to a place that did
  // answer before stop().
  const std::string url = server_->url("/2027-01-05.txt");
  server_->stop();
  HttpClient client;
  std::optional<HttpResponse> got;
  client.get(HttpRequest{.url = url}, [&](const HttpResponse& r) { got = r; });
  for (int i = 0; i < 100 && !got; ++i) {
    client.waitForCompletion(100);
    client.deliver();
  }
  // A refused connection must still reach the callback, as a response with transportOk false;
  // silence would leave a caller waiting.
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(got->transportOk);
}

}  // namespace
