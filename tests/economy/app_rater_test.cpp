// The app-rating question: who is asked, and what the answers do.
#include "economy/app_rater.h"

#include <gtest/gtest.h>

#include "screens/popup_dialog.h"
#include "tests/level/framing_fixture.h"

namespace velkoro::economy {
namespace {

class AppRaterTest : public level::testing::FramingTest {
 protected:
  void SetUp() override {
    FramingTest::SetUp();
    start();
  }
  // A rating moment; the answer given when the question comes, or false when it does not.
  bool moment(const std::string& answer) {
    AppRater(ctx(), screens::Popup(ctx()).asker()).ratingMomentHappened();
    eng().advance(500);
    screens::PopupScene* p = popup();
    if (!p) return false;
    EXPECT_EQ(popupTitle(), app_rater::title);
    EXPECT_EQ(p->buttons().size(), 2u);
    EXPECT_EQ(p->closeIcon(), nullptr);
    p->answer(answer, {});
    eng().advance(1000);
    EXPECT_EQ(popup(), nullptr);
    return true;
  }
};

TEST_F(AppRaterTest, ThreeRefusalsAreTheLast) {
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(moment("negative")) << i;
  EXPECT_EQ(ctx().recorder->timesOccurred(app_rater::rejectEvent), 3);
  EXPECT_FALSE(moment("negative"));
  EXPECT_TRUE(native_.openedUrls.empty());
}

TEST_F(AppRaterTest, AgreementOpensTheRatingPageOnceAndForAll) {
  const long coinsBefore = coins();
  EXPECT_TRUE(moment("negative"));
  EXPECT_TRUE(moment("positive"));
  ASSERT_EQ(native_.openedUrls.size(), 1u);
  EXPECT_EQ(native_.openedUrls[0], ctx().config->getString(app::conf::appRatingPageKey));
  EXPECT_FALSE(moment("negative"));
  EXPECT_EQ(coins(), coinsBefore);
  EXPECT_EQ(ctx().settings->getInt(app::settings::rateTimes), 0);
}

TEST_F(AppRaterTest, OnlyTheTwoButtonsAnswer) {
  // Whatever else closes the question (the back key's empty answer, a name no button has)
  // counts as neither: nothing is recorded or opened, and the question comes again.
  struct Case {
    const char* answer;
    int rejects, accepts;
    bool opened;
  } cases[] = {{"", 0, 0, false},
               {"close", 0, 0, false},
               {"negative", 1, 0, false},
               {"positive", 0, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const auto rejects = ctx().recorder->timesOccurred(app_rater::rejectEvent);
    const auto accepts = ctx().recorder->timesOccurred(app_rater::acceptEvent);
    const std::size_t urls = native_.openedUrls.size();
    AppRater(ctx(), screens::Popup(ctx()).asker()).answered(c.answer);
    EXPECT_EQ(ctx().recorder->timesOccurred(app_rater::rejectEvent) - rejects, c.rejects);
    EXPECT_EQ(ctx().recorder->timesOccurred(app_rater::acceptEvent) - accepts, c.accepts);
    EXPECT_EQ(native_.openedUrls.size() - urls, c.opened ? 1u : 0u);
  }
}

}  // namespace
}  // namespace velkoro::economy
