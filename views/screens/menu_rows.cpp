#include "screens/menu_rows.h"

#include "app/colors.h"
#include "app/consts.h"
#include "app/device.h"
#include "engine/core/engine.h"

namespace velkoro::screens {

namespace {

text::TextStyle style(app::Context& ctx, std::string_view family, double size,
                      double boxWidth = 0, text::Align align = text::Align::Center) {
  return {ctx.consts->text(family), size, boxWidth, 0, align};
}

}  // namespace

text::Align boxAlign(const app::Device& device) {
  return device.isAndroid && !device.isSimulator ? text::Align::Left : text::Align::Right;
}

std::shared_ptr<engine::Group> rowBackground(app::Context& ctx, engine::Group& parent, double x,
                                             double y, double width, double alpha) {
  engine::Display& d = ctx.engine->display();
  auto g = d.newGroup(&parent);
  g->name = "rowBackground";
  g->x = x;
  g->y = y;
  g->alpha = alpha;
  auto left = d.newImage(g.get(), kRowCapImage);
  const double capW = left ? left->width() : 40, capH = left ? left->height() : 165;
  auto band = d.newRect(g.get(), 0, 0, width, capH);
  band->fill = ctx.colors->toRGB(app::colors::white);
  if (left) {
    left->x = -width / 2 - capW / 2;
    left->toFront();
  }
  if (auto right = d.newImage(g.get(), kRowCapImage)) {
    right->x = width / 2 + capW / 2;
    right->rotation = 180;
  }
  return g;
}

std::shared_ptr<engine::Group> renderPackRow(app::Context& ctx, puzzle::PackInfo& packs,
                                             const puzzle::Pack& pack, engine::Group& row,
                                             double y) {
  engine::Display& d = ctx.engine->display();
  const double W = d.area().width, s = W / 800, w = 0.9 * W;
  const engine::Color blue = ctx.colors->toRGB(app::colors::darkBlue);
  auto g = d.newGroup(&row);
  g->name = "pack" + std::to_string(pack.num);
  g->x = W / 2;
  g->y = y;
  rowBackground(ctx, *g, 0, 0, w);

  const bool open = packs.isOpen(pack);
  const double picX = -w / 2 + 74 * s;
  if (open) {
    const double size = 120 * s;
    if (auto pic = d.newImageRect(g.get(), packs.getImage(pack), size, size)) {
      pic->name = "packPicture";
      pic->x = picX;
      if (auto m = d.newMask(kPackMask)) {
        pic->mask = *m;
        pic->mask->xScale = pic->mask->yScale = size / kPackMaskSize;
      }
      // Seen clearly only once the pack is solved.
      if (!packs.isSolved(pack)) pic->scatter = kPackScatter;
    }
  } else if (auto lock = d.newImageRect(g.get(), kLockImage, 57 * s, 77 * s)) {
    lock->name = "lock";
    lock->x = picX;
    lock->fill = blue;
  }

  if (pack.numericName) {
    auto word = d.newText(g.get(), kPackWord, 0, 0, style(ctx, app::consts::rounded1, 52));
    word->name = "packWord";
    word->fill = blue;
    const double ww = word->width();
    word->x = w / 2 - ww / 2;
    auto num = d.newText(
        g.get(), pack.name, -ww / 2, 0,
        style(ctx, app::consts::dialogText, 68, w - 30 * s - ww, text::Align::Right));
    num->name = "packTitle";
    num->fill = blue;
  } else {
    auto title =
        d.newText(g.get(), std::string(kPackWord) + pack.name, 0, 0,
                  style(ctx, app::consts::rounded1, 52, w - 30 * s, boxAlign(*ctx.device)));
    title->name = "packTitle";
    title->fill = blue;
  }

  if (open) {
    auto count = d.newText(
        g.get(), std::to_string(packs.getNumOfSolved(pack)) + "/" +
                     std::to_string(puzzle::levelsInPack),
        0, 0, style(ctx, app::consts::numFont, 42, w - 322 * s, text::Align::Left));
    count->name = "packProgress";
    count->fill = blue;
  } else {
    g->alpha = 0.8;
  }
  return g;
}

std::shared_ptr<engine::Group> renderPromotionRow(app::Context& ctx, const PromotedGame& game,
                                                  engine::Group& row, double y) {
  if (game.getName().empty()) return nullptr;
  engine::Display& d = ctx.engine->display();
  const double W = d.area().width, s = W / 800, w = 0.9 * W;
  auto g = d.newGroup(&row);
  g->name = "promotion";
  g->x = W / 2;
  g->y = y;
  rowBackground(ctx, *g, 0, 0, w, 0.8);
  const double size = 0.76 * 165;
  auto icon = ctx.gamesBanner->getGameIcon(*g, game, size);
  icon->name = "promotionIcon";
  icon->x = -w / 2 + 74 * s;
  // The round mask goes on the picture itself.
  for (const auto& child : icon->children()) {
    if (child->kind() != engine::Kind::Image) continue;
    if (auto m = d.newMask(kPackMask)) {
      child->mask = *m;
      child->mask->xScale = child->mask->yScale = size / kPackMaskSize;
    }
  }
  auto name = d.newText(g.get(), game.getName(), 0, 0,
                        style(ctx, app::consts::rounded1, 52, w - 30 * s, boxAlign(*ctx.device)));
  name->name = "promotionName";
  name->fill = ctx.colors->toRGB(app::colors::darkBlue);
  return g;
}

std::shared_ptr<engine::TextObject> renderBannerTitle(app::Context& ctx, engine::Group& row,
                                                      double y) {
  engine::Display& d = ctx.engine->display();
  auto t = d.newText(&row, kBannerRowText, d.area().width / 2, y,
                     style(ctx, app::consts::bold, 70));
  t->name = "bannerTitle";
  t->fill = ctx.colors->headerTextColor();
  return t;
}

}  // namespace velkoro::screens
