#include "desktop/chrome_demo_scene.h"

#include "app/colors.h"
#include "app/consts.h"
#include "comm/image_util.h"
#include "engine/core/engine.h"
#include "level/bubbles.h"
#include "level/level_footer.h"
#include "level/level_header.h"
#include "level/toast.h"
#include "screens/popup_dialog.h"

namespace velkoro::desktop {

using namespace velkoro::app;

using namespace velkoro::engine;

ChromeDemoScene::ChromeDemoScene(Context& ctx) : ctx_(ctx) {}

// Defined here, where the level classes are complete; the header only forward-declares them, and
// unique_ptr needs the full type to delete. Members go in reverse order, so the footer and header
// die before the bubbles they were given.
ChromeDemoScene::~ChromeDemoScene() = default;

void ChromeDemoScene::create(const nlohmann::json&) {
  buildBoard();
  bubbles_ = std::make_unique<level::Bubbles>(ctx_);
  header_ = std::make_unique<level::LevelHeader>(ctx_, view(), *bubbles_);
  header_->showHeader();
  header_->levelTitle->setText("مرحلة ");
  header_->levelTitleNum->setText("12");
  header_->placeTitleAndNumber(engine().display().area().centerX());

  level::FooterOptions fo;
  fo.level = [] { return level::FooterLevel{.levelIndex = 12}; };
  // The toast does not exist yet at this point. Capturing this rather than the pointer means it is
  // looked up when the button is used.
  fo.levelRestart = [this] { toast_->show("بداية جديدة", level::ToastOptions{}); };
  fo.onHintButton = [this] { bubbles_->showHintBubble(0); };
  fo.shareSubject = [this]() -> std::optional<level::ShareSubject> {
    const Bounds b = blocks_->contentBounds();
    // The centre is converted to the tiles' own space, but width and height are not, so they are
    // divided by the board's scale: at scale 2, a width of 424 becomes 212.
    const Point c = blocks_->contentToLocal({(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2});
    return level::ShareSubject{
        .qAreaGroup = qArea_,
        .blocksGroup = blocks_,
        .box = {c.x, c.y, b.width() / qArea_->xScale, b.height() / qArea_->yScale},
        .clue = "حيوانات"};
  };
  footer_ = std::make_unique<level::LevelFooter>(ctx_, view(), *header_, *bubbles_, fo);
  toast_ = std::make_unique<level::Toast>(engine());
}

void ChromeDemoScene::buildBoard() {
  Display& d = engine().display();
  const ContentArea& a = d.area();
  qArea_ = d.newGroup(&view());
  qArea_->name = "qAreaGroup";
  qArea_->x = a.centerX();
  qArea_->y = a.centerY();
  ctx_.imageUtil->scaleFill("res/ui/bg_yellow.png", 1600, 2844, 2 * a.width, 2 * a.height,
                            qArea_.get());
  blocks_ = d.newGroup(qArea_.get());
  blocks_->name = "blocksGroup";
  text::TextStyle s;
  s.family = ctx_.consts->text(consts::questionText);
  s.size = 52;
  s.align = text::Align::Center;
  // The word reads right to left: the first letter stands rightmost.
  const char* letters[] = {"أ", "س", "د"};
  // Centres fall at 72, 0 and -72, so the 68-wide tiles leave gaps of 4.
  for (int i = 0; i < 3; ++i) {
    auto tile = d.newRoundedRect(blocks_.get(), 72 - 72 * i, 0, 68, 68, 12);
    tile->fill = ctx_.colors->toRGB(colors::green);
    auto t = d.newText(blocks_.get(), letters[i], 72 - 72 * i, -4, s);
    t->fill = ctx_.colors->toRGB(colors::white);
  }
  // A tap on the board opens the popup.
  qArea_->addTapListener([this](TapEvent&) {
    askRestart();
    return true;
  });
}

void ChromeDemoScene::askRestart() {
  screens::Popup(ctx_).show({.title = "بداية جديدة",
                             .text = "ابدأ هذه المرحلة من جديد؟",
                             .height = 400,
                             .positiveText = "طبعاً",
                             .negativeText = "لا",
                             .onComplete = [this](const std::string& answer, const TapEvent&) {
                               // Any answer other than "positive" counts as no.
                               toast_->show(answer == "positive" ? "طبعاً" : "لا");
                             }});
}

void ChromeDemoScene::show(Phase phase, const nlohmann::json&) {
  if (phase != Phase::Did) return;
  footer_->show(200, 500);
  header_->listenForCoins();
  bubbles_->showTitleBubble(400, "الكلمات تقرأ من اليمين إلى اليسار");
  toast_->show("مرحباً بك", level::ToastOptions{.duration = 2000, .yOffset = 0.62 * 1422});
}

void ChromeDemoScene::hide(Phase phase) {
  // Pairs with the Did phase of show, where listening began.
  if (phase != Phase::Will) return;
  header_->stopListeningForCoins();
  engine().tweens().cancel(&view());
}

}  // namespace velkoro::desktop
