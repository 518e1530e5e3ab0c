/*
 * Tests how push messages become update alerts and how local notifications are scheduled, stored
 * and cancelled. The fixture supplies a clock moved by hand, a headless native layer that records
 * alerts and opened links, and a configuration fed from memory, so results can be checked right
 * after a call. A message passes a type check and a release comparison before an alert appears,
 * and the chosen button decides whether the link opens. The schedule tests build a new handler
 * over the same documents to play a restart.
 */
#include "comm/notifications_handler.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "app/settings.h"
#include "engine/core/native_headless.h"
#include "tests/app/frame_fixture.h"

using namespace velkoro;
using app::conf::appPageLinkKey;
using comm::NotificationsHandler;
using platform::Json;

namespace {

app::Device deviceFor(const std::string& model, const std::string& env = "device",
                      const std::string& version = "1.0") {
  app::DeviceFacts f;
  f.model = model;
  f.environment = env;
  f.version = version;
  return app::Device(f);
}

class NotificationsTest : public app::testing::DocsTest {
 protected:
  // Calling it again within a test gives a handler that starts from the files the earlier one
  // left.
  std::unique_ptr<NotificationsHandler> make(std::optional<double> installed) {
    return std::make_unique<NotificationsHandler>(io_, clock_, native_, config_, installed);
  }
  // Written to all three sources, so the link read back does not depend on which one the
  // configuration prefers.
  void setLink(const Json& link) {
    for (auto* s : {&firebase_, &parse_, &farse_}) s->set(appPageLinkKey, link);
  }

  app::Settings settings_{io_};
  app::MemoryConfigSource firebase_, parse_, farse_;
  std::mt19937_64 rng_{7};
  app::Device android_ = deviceFor("Pixel 7");
  // Declared after the settings, device, sources and generator it is built from, as members are
  // initialized in declaration order.
  app::Configuration config_{settings_, android_, app::ConfigSources{firebase_, parse_, farse_},
                             app::randomFrom(rng_)};
  platform::ManualWallClock clock_{1800000000};
  engine::HeadlessNative native_;
};

}  // namespace

TEST_F(NotificationsTest, InstalledReleaseByPlatform) {
  EXPECT_EQ(NotificationsHandler::installedReleaseFor(android_, 41), 41.0);
  // On the iPhone the number comes from the version text, so the 41 passed in is ignored. Text
  // with two points, such as 3.2.1, is not one number and gives no value rather than a shortened
  // 3.2.
  EXPECT_EQ(NotificationsHandler::installedReleaseFor(deviceFor("iPhone14,2", "device", "3.2"), 41),
            3.2);
  EXPECT_EQ(
      NotificationsHandler::installedReleaseFor(deviceFor("iPhone14,2", "device", "3.2.1"), 41),
      std::nullopt);
  EXPECT_EQ(NotificationsHandler::installedReleaseFor(deviceFor("Desktop", "simulator"), 41), 0.0);
}

TEST_F(NotificationsTest, ReleaseCheckShowsTheUpdateAlertOnlyForANewerNumber) {
  // 12 is the installed number. The comparison is strict and keeps fractions: 12.5 shows the
  // alert, 12 does not.
  auto n = make(12);
  struct Case {
    Json msg;
    bool shows;
  } cases[] = {
      {{{"type", "new release"}, {"releaseNumber", 13}}, true},
      {{{"type", "new release"}, {"releaseNumber", "13"}}, true},  // text holding a number
      {{{"type", "new release"}, {"releaseNumber", 12.5}}, true},
      {{{"type", "new release"}, {"releaseNumber", 12}}, false},  // the installed one
      {{{"type", "new release"}, {"releaseNumber", 11}}, false},
      {{{"type", "new release"}}, false},                            // missing
      {{{"type", "new release"}, {"releaseNumber", "13a"}}, false},  // not a number
      {{{"type", "new release"}, {"releaseNumber", Json::array()}}, false},
      {{{"type", "promo"}, {"releaseNumber", 99}}, false},  // other types are ignored
      {{{"releaseNumber", 99}}, false},
      {Json("new release"), false},
      {Json(), false},
  };
  for (const Case& c : cases) {
    // Emptied for each row, so the count below belongs to that message alone.
    native_.alerts.clear();
    n->handleMsg(c.msg);
    EXPECT_EQ(native_.alerts.size(), c.shows ? 1u : 0u) << c.msg.dump();
  }
  // Without a known installed number there is nothing to compare.
  native_.alerts.clear();
  make(std::nullopt)->handleMsg({{"type", "new release"}, {"releaseNumber", 99}});
  EXPECT_TRUE(native_.alerts.empty());
}

TEST_F(NotificationsTest, TheAlertTextsAndWhatItsButtonsDo) {
  setLink("https://play.google.com/store/apps/details?id=com.velkoro.wordblocks");
  auto n = make(1);
  n->handleMsg({{"type", "new release"}, {"releaseNumber", 2}});  // answered "لاحقا"
  ASSERT_EQ(native_.alerts.size(), 1u);
  EXPECT_EQ(native_.alerts[0].title, "يتوفر تحديث للتطبيق");
  EXPECT_EQ(native_.alerts[0].message, "يحوي تحسينات وإضافات. هل تريد التحديث الان ؟");
  EXPECT_EQ(native_.alerts[0].buttons, (std::vector<std::string>{"لاحقا", "نعم"}));
  EXPECT_TRUE(native_.openedUrls.empty());

  // The answer has to be queued before the message, since the alert is answered inside handleMsg.
  // Buttons count from 1, so 2 is the second one, which agrees to the update.
  native_.answerNext(2);
  n->handleMsg({{"type", "new release"}, {"releaseNumber", 2}, {"dialogBody", "نسخة جديدة"}});
  EXPECT_EQ(native_.alerts[1].message, "نسخة جديدة");
  EXPECT_EQ(native_.openedUrls,
            (std::vector<std::string>{
                "https://play.google.com/store/apps/details?id=com.velkoro.wordblocks"}));

  // A link that is not set opens nothing.
  setLink("xxx");
  native_.answerNext(2);
  n->handleMsg({{"type", "new release"}, {"releaseNumber", 2}, {"dialogBody", 5}});
  // A dialogBody that is not text is ignored, and the default message is used instead.
  EXPECT_EQ(native_.alerts[2].message, "يحوي تحسينات وإضافات. هل تريد التحديث الان ؟");
  // Still the one link opened earlier. The empty refusedUrls below shows that the unset link was
  // not handed over and then turned down.
  EXPECT_EQ(native_.openedUrls.size(), 1u);
  EXPECT_TRUE(native_.refusedUrls.empty());
}

TEST_F(NotificationsTest, ScheduleIsKeptInItsFileAndCancelled) {
  auto n = make(1);
  Json a = n->scheduleNotification(
      3600, {{"alert", "عد إلى اللعبة"}, {"badge", 1}, {"sound", "notification.wav"}});
  // Fields of the wrong type are left out instead of failing the call, so this entry is stored
  // with just its id and time.
  Json b = n->scheduleNotification(60, {{"alert", 5}, {"badge", "x"}});
  EXPECT_NE(a, b);
  ASSERT_EQ(n->scheduled().size(), 2u);
  // fireAt is an absolute time, the clock plus the delay: 1800000000 + 3600 = 1800003600. That is
  // what lets a later start tell which entries have passed.
  EXPECT_EQ(n->scheduled()[0], (Json{{"id", a},
                                     {"fireAt", 1800003600.0},
                                     {"alert", "عد إلى اللعبة"},
                                     {"badge", 1.0},
                                     {"sound", "notification.wav"}}));
  EXPECT_EQ(n->scheduled()[1], (Json{{"id", b}, {"fireAt", 1800000060.0}}));

  // A restart two minutes later: the second one's time has passed, the first's has not.
  clock_.advance(120);
  // The new handler is built before the assignment destroys the old one, so what it reads was
  // saved by scheduleNotification and not by a destructor. The clock is at 1800000120, past
  // 1800000060 but short of 1800003600.
  n = make(1);
  ASSERT_EQ(n->scheduled().size(), 1u);
  EXPECT_EQ(n->scheduled()[0]["id"], a);
  Json c = n->scheduleNotification(10, Json::object());
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);  // handles are not reused after a restart

  // Called without a handle it clears the whole schedule, and the restart below shows that the
  // file was cleared as well.
  n->cancelNotification();
  EXPECT_TRUE(n->scheduled().empty());
  n = make(1);
  EXPECT_TRUE(n->scheduled().empty());
}

// A schedule file that does not decode, lies beyond the reader's limits or is no object is kept
// aside as the stores are, with a line that says so, and the schedule starts empty; the next
// save writes a fresh file beside the one kept.
TEST_F(NotificationsTest, ADamagedScheduleFileIsKeptAsideAndStartsEmpty) {
  std::vector<std::string> said;
  io_.setReporter([&](std::string_view line) { said.emplace_back(line); });
  // Well-formed JSON, 100 arrays deep, so it is not broken syntax that gets it set aside. The next
  // text is well formed too, but carries 5 MiB of padding.
  const std::string nested = std::string(100, '[') + std::string(100, ']');
  const std::string huge = R"({"scheduled": [], "pad": ")" + std::string(5 << 20, 'x') + "\"}";
  const std::vector<std::string> damaged = {
      R"({"scheduled": [{"id": "x"}, 5, {"id": 2}], "next)", nested, huge, "[1, 2]"};
  for (size_t i = 0; i < damaged.size(); ++i) {
    // Shortened because the padded text would flood a failure message.
    SCOPED_TRACE(damaged[i].substr(0, 40));
    said.clear();
    writeDoc(NotificationsHandler::kFile, damaged[i]);
    auto n = make(1);
    EXPECT_TRUE(n->scheduled().empty());
    // The suffix counts up from 1 because the files kept in earlier rounds are still there; the
    // fourth text ends up under .corrupt-4.
    const std::string aside = std::string(NotificationsHandler::kFile) + ".corrupt-" +
                              std::to_string(i + 1);
    EXPECT_EQ(readDoc(aside), damaged[i]);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("kept as " + aside), std::string::npos) << said[0];
    // The damaged file is moved, not copied, which leaves its name free for the next save.
    EXPECT_FALSE(docExists(NotificationsHandler::kFile));
    n->scheduleNotification(60, Json{{"alert", "hi"}});
    EXPECT_NE(readDoc(NotificationsHandler::kFile).find("hi"), std::string::npos);
  }
}

TEST_F(NotificationsTest, ADamagedScheduleFileStartsEmpty) {
  // This text decodes to an object, so it is sorted entry by entry instead of being set aside. The
  // entry without a time and the bare 5 are dropped; id 2 stays, as 1900000000 is later than the
  // clock's 1800000000. The nextId given as text does not stop the load.
  writeDoc(NotificationsHandler::kFile,
           R"({"nextId": "9", "scheduled": [{"id": "x"}, 5, {"id": 2, "fireAt": 1900000000}]})");
  auto n = make(1);
  ASSERT_EQ(n->scheduled().size(), 1u);
  EXPECT_EQ(n->scheduled()[0]["id"], 2);
}
