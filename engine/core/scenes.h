#pragma once
// Scenes and the one modal overlay. Going to a scene is a request: it is carried out between the
// steps of a frame, never inside the listener that asked for it. The order of events on going
// from A to B: B create (when new), A hide will, B show will, the transition, A hide did,
// B show did. A hidden scene keeps its view until removeHidden() or removeScene() destroys it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/back_keys.h"
#include "engine/core/display.h"

namespace velkoro::engine {

class Engine;

enum class Phase { Will, Did };
enum class Effect { None, Fade, CrossFade, SlideLeft, SlideRight, SlideUp, SlideDown };

class Scene {
 public:
  virtual ~Scene() = default;
  virtual void create(const nlohmann::json& /*params*/) {}
  virtual void show(Phase /*phase*/, const nlohmann::json& /*params*/) {}
  virtual void hide(Phase /*phase*/) {}
  virtual void destroy() {}

  Group& view() { return *view_; }
  const std::shared_ptr<Group>& viewPtr() const { return view_; }
  const std::string& sceneName() const { return name_; }
  Engine& engine() { return *engine_; }
  // Counts the scenes its manager has made, from 1: tells a scene from one made in its place
  // after it was destroyed, which may well sit at the same address.
  std::uint64_t serial() const { return serial_; }

 private:
  friend class SceneManager;
  std::shared_ptr<Group> view_;
  std::string name_;
  Engine* engine_ = nullptr;
  std::uint64_t serial_ = 0;
};

struct GotoOptions {
  Effect effect = Effect::None;
  int64_t time = 500;
  nlohmann::json params = nlohmann::json::object();
};

struct OverlayOptions {
  bool isModal = true;
  Effect effect = Effect::Fade;
  int64_t time = 300;
  nlohmann::json params = nlohmann::json::object();
};

class SceneManager {
 public:
  using Factory = std::function<std::unique_ptr<Scene>()>;
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void registerScene(const std::string& name, Factory make);
  bool registered(const std::string& name) const { return factories_.count(name) > 0; }

  // Returns false (with a console line) when the scene is not registered.
  bool gotoScene(const std::string& name, GotoOptions opts = {});
  bool showOverlay(const std::string& name, OverlayOptions opts = {});
  void hideOverlay(Effect effect = Effect::Fade, int64_t time = 300);

  std::string currentName() const { return current_ ? current_->sceneName() : std::string(); }
  std::string overlayName() const { return overlay_ ? overlay_->sceneName() : std::string(); }
  Scene* current() const { return current_; }
  Scene* overlay() const { return overlay_.get(); }
  Scene* find(const std::string& name) const;
  bool inTransition() const { return transitioning_; }
  bool pending() const { return pendingGoto_.has_value(); }

  // Destroys every scene but the current one; a scene being transitioned stays.
  void removeHidden();
  void removeScene(const std::string& name);
  // Destroys the overlay and every scene, the current one too (at the end of the program,
  // while the services the screens use still exist).
  void destroyAll();

  // Carries out a requested change; the engine calls it between the steps of a frame.
  void applyPending();

  // Navigation shared by every screen and dialog: where back leads when no handler takes the
  // key (empty: back leaves the game), and the back-key handlers of the screen and its dialogs
  // and of the overlay in front.
  const std::string& returnTo() const { return returnTo_; }
  void setReturnTo(std::string name) { returnTo_ = std::move(name); }
  BackKeys& backKeys() { return backKeys_; }
  const BackKeys& backKeys() const { return backKeys_; }

  Group& sceneLayer() { return *sceneLayer_; }
  Group& overlayLayer() { return *overlayLayer_; }

 private:
  struct PendingGoto {
    std::string name;
    GotoOptions opts;
  };
  void doGoto(const std::string& name, const GotoOptions& opts);
  void finishTransition();
  void destroyScene(const std::string& name);
  void closeOverlayNow();

  Engine& engine_;
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::unique_ptr<Scene>> scenes_;
  std::uint64_t made_ = 0;  // scenes made so far, for their serial numbers
  Scene* current_ = nullptr;
  Scene* leaving_ = nullptr;
  Scene* arriving_ = nullptr;
  nlohmann::json arrivingParams_;
  bool transitioning_ = false;
  std::optional<PendingGoto> pendingGoto_;
  std::shared_ptr<Group> sceneLayer_, overlayLayer_;
  std::unique_ptr<Scene> overlay_;
  std::shared_ptr<DisplayObject> blocker_;
  bool overlayClosing_ = false;
  uint64_t transitionTag_ = 0;
  std::string returnTo_;
  BackKeys backKeys_;
};

}  // namespace velkoro::engine
