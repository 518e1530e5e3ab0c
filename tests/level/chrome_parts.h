#pragma once
// The level screen's header, footer and bubbles built in the host scene the way the level
// screen builds them, with a question area of three tiles and callbacks that count their calls.
#include <memory>
#include <optional>

#include "level/ask_friend_view.h"
#include "level/bubbles.h"
#include "level/level_footer.h"
#include "level/level_header.h"
#include "tests/screens/chrome_fixture.h"

namespace velkoro::testing {

class LevelChromeTest : public ChromeTest {
 protected:
  void TearDown() override {
    footer.reset();
    header.reset();
    bubbles.reset();
    ChromeTest::TearDown();
  }

  // Another run of the game on the same folders; the parts of the last one go first.
  void restartGame(const std::string& model = "Desktop",
                   const std::string& environment = "simulator") {
    footer.reset();
    header.reset();
    bubbles.reset();
    start(model, environment);
  }

  // The question area first, then the header and the footer in front of it.
  void build(double bannerAdHeight = 0) {
    footer.reset();
    header.reset();
    bubbles.reset();
    engine::Display& d = eng().display();
    qArea = d.newGroup(&host());
    qArea->name = "qAreaGroup";
    qArea->x = 400;
    qArea->y = 711 - bannerAdHeight;
    qArea->xScale = qArea->yScale = 1.2;  // zoomed in a little
    d.newRect(qArea.get(), 0, 0, 1600, 2844)->name = "background";
    blocks = d.newGroup(qArea.get());
    blocks->name = "blocksGroup";
    blocks->x = -36;
    blocks->y = 10;
    for (int i = 0; i < 3; ++i) d.newRect(blocks.get(), 72 * i, 0, 72, 72);

    bubbles = std::make_unique<level::Bubbles>(ctx());
    header = std::make_unique<level::LevelHeader>(ctx(), host(), *bubbles);
    header->showHeader();
    level::FooterOptions o;
    o.bannerAdHeight = bannerAdHeight;
    o.debug = debug;
    o.level = [this] { return level; };
    o.levelRestart = [this] { ++restarts; };
    o.showSkipLevel = [this] { ++skips; };
    o.onHintButton = [this] { ++hints; };
    o.levelCompleted = [this] { ++completions; };
    o.shareSubject = [this]() -> std::optional<level::ShareSubject> {
      if (!shareable) return std::nullopt;
      level::ShareSubject s{.qAreaGroup = qArea, .blocksGroup = blocks, .box = {72, 0, 216, 72}};
      s.clue = "حيوانات";
      s.isPictureClue = pictureClue;
      if (pictureClue) s.clueImageFile = "y/clue.png";
      return s;
    };
    footer = std::make_unique<level::LevelFooter>(ctx(), host(), *header, *bubbles, o);
  }

  level::FooterLevel level;
  bool debug = false;
  bool shareable = true;
  bool pictureClue = false;
  int restarts = 0, skips = 0, hints = 0, completions = 0;
  std::shared_ptr<engine::Group> qArea, blocks;
  std::unique_ptr<level::Bubbles> bubbles;
  std::unique_ptr<level::LevelHeader> header;
  std::unique_ptr<level::LevelFooter> footer;
};

}  // namespace velkoro::testing
