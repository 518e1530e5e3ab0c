#include "screens/front_layer.h"

namespace velkoro::screens {

namespace {
constexpr const char* kLayerName = "promotions";
}

engine::Group& frontLayer(engine::Engine& engine) {
  engine::Group& stage = engine.display().stage();
  for (const auto& child : stage.children())
    if (child->name == kLayerName && child->kind() == engine::Kind::Group)
      return static_cast<engine::Group&>(*child);
  auto layer = engine.display().newGroup(&stage);
  layer->name = kLayerName;
  // Just above the screens, so the dialogs' overlay layer stays in front.
  const int scenes = stage.indexOf(&engine.scenes().sceneLayer());
  if (scenes >= 0) stage.insert(scenes + 2, layer);
  return *layer;
}

}  // namespace velkoro::screens
