/*
 * Builds a draggable tile, an animated title and a button that opens a second scene as a modal
 * overlay. Each create lays out its objects back to front and hangs the listeners on them; from
 * then on touches and taps drive everything. The listeners capture the engine, not the scene, and
 * keep no scene state: the drag offset lives inside the tile's own listener.
 */
#include "desktop/demo_scene.h"

#include "engine/core/engine.h"

namespace velkoro::desktop {

using namespace velkoro::engine;

namespace {
text::TextStyle style(double size, double box = 0) {
  text::TextStyle s;
  s.family = "DroidArabicKufi-Bold";
  s.size = size;
  s.boxWidth = box;
  s.align = text::Align::Center;
  return s;
}

const Color kGreen{0x4e / 255.f, 0xce / 255.f, 0x75 / 255.f, 1};
const Color kBlue{0x23 / 255.f, 0x73 / 255.f, 0x9d / 255.f, 1};
const Color kYellow{1, 0xde / 255.f, 0x46 / 255.f, 1};
}  // namespace

void DemoScene::create(const nlohmann::json&) {
  Display& d = engine().display();
  const ContentArea& a = d.area();
  Group* v = &view();
  auto bg = d.newRect(v, a.centerX(), a.centerY(), a.actualWidth(), a.actualHeight());
  bg->fill = kYellow;
  bg->name = "background";

  auto title = d.newText(v, "برنقوز", a.centerX(), 200, style(110));
  title->fill = kBlue;
  title->name = "title";
  auto hint = d.newText(v, "اسحب المربع، ثم اضغط الزر", a.centerX(), 330, style(40, 600));
  hint->fill = Color{0x48 / 255.f, 0x48 / 255.f, 0x48 / 255.f, 1};

  // A letter tile that follows the finger.
  auto tile = d.newGroup(v);
  tile->name = "tile";
  tile->x = a.centerX();
  tile->y = a.centerY();
  auto body = d.newRoundedRect(tile.get(), 0, 0, 144, 144, 24);
  body->fill = kGreen;
  auto letter = d.newText(tile.get(), "ب", 0, -8, style(90));
  Engine* eng = &engine();
  Group* tileRaw = tile.get();
  // dx and dy belong to the closure and last from one event to the next, hence mutable. The tile
  // is captured as a raw pointer because a shared_ptr held by its own listener would keep it alive
  // for good.
  tile->addTouchListener([eng, tileRaw, dx = 0.0, dy = 0.0](TouchEvent& e) mutable {
    if (e.phase == TouchPhase::Began) {
      // With the focus set, moves of this touch keep coming to the tile even when the finger
      // outruns it.
      eng->input().setFocus(tileRaw, e.id);
      // The offset keeps the tile from jumping its centre to the finger: tile at x = 400 pressed
      // at 430 gives dx = -30, so a move to 500 puts it at 470.
      dx = tileRaw->x - e.x;
      dy = tileRaw->y - e.y;
      eng->tweens().to(tileRaw->shared_from_this(),
                       {.props = {{Prop::XScale, 1.15}, {Prop::YScale, 1.15}}, .time = 80});
    } else if (e.phase == TouchPhase::Moved) {
      tileRaw->x = e.x + dx;
      tileRaw->y = e.y + dy;
    } else {
      // Every phase other than Began and Moved lands here, so the focus is released and the scale
      // restored however the touch finishes.
      eng->input().setFocus(nullptr, e.id);
      eng->tweens().to(tileRaw->shared_from_this(),
                       {.props = {{Prop::XScale, 1}, {Prop::YScale, 1}}, .time = 120});
    }
    return true;
  });

  // A button that opens the dialog.
  auto button = d.newGroup(v);
  button->name = "button";
  button->x = a.centerX();
  button->y = a.height - 220;
  auto face = d.newRoundedRect(button.get(), 0, 0, 360, 110, 55);
  face->fill = kBlue;
  d.newText(button.get(), "افتح النافذة", 0, -6, style(44));
  button->addTapListener([eng](TapEvent&) {
    // The name must match the one DemoDialog is registered under in main.cpp.
    eng->scenes().showOverlay("demo_dialog",
                              {.isModal = true, .effect = Effect::Fade, .time = 200});
    return true;
  });
}

void DemoScene::show(Phase phase, const nlohmann::json&) {
  if (phase != Phase::Did) return;
  // The title grows in with a slight overshoot.
  for (auto& c : view().children()) {
    if (c->name != "title") continue;
    // from animates out of the given values into those the title already has, so create must leave
    // it at its final scale and opacity.
    engine().tweens().from(c,
                           {.props = {{Prop::XScale, 0.2}, {Prop::YScale, 0.2}, {Prop::Alpha, 0}},
                            .time = 450,
                            .easing = easing::outBack});
  }
}

void DemoScene::hide(Phase phase) {
  if (phase == Phase::Will) engine().tweens().cancel(&view());
}

void DemoDialog::create(const nlohmann::json&) {
  Display& d = engine().display();
  const ContentArea& a = d.area();
  Group* v = &view();
  auto dim = d.newRect(v, a.centerX(), a.centerY(), a.actualWidth(), a.actualHeight());
  dim->fill = Color{0, 0, 0, 0.35f};
  auto box = d.newRoundedRect(v, a.centerX(), a.centerY(), 600, 400, 40);
  box->fill = Color{1, 1, 1, 1};
  auto msg =
      d.newText(v, "أحسنت! هذه نافذة فوق المشهد", a.centerX(), a.centerY() - 60, style(40, 520));
  msg->fill = kBlue;
  auto ok = d.newRoundedRect(v, a.centerX(), a.centerY() + 100, 240, 90, 45);
  ok->fill = kGreen;
  ok->name = "ok";
  // The label is a sibling drawn over the button and has no listener; the tap handler sits on the
  // rectangle.
  d.newText(v, "حسناً", a.centerX(), a.centerY() + 94, style(40));
  Engine* eng = &engine();
  ok->addTapListener([eng](TapEvent&) {
    eng->scenes().hideOverlay(Effect::Fade, 200);
    return true;
  });
}

}  // namespace velkoro::desktop
