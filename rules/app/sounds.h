#pragma once
// The game's sound effects and the one way to play them, which honours the player's sound switch.
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/settings.h"
#include "engine/core/backend.h"
#include "engine/core/display.h"

namespace velkoro::app::sounds {

// Paths inside the resource folder.
inline constexpr std::string_view tap = "res/sounds/tap10.mp3";
inline constexpr std::string_view levelFinished = "res/sounds/niceGame.mp3";
inline constexpr std::string_view blockUp = "res/sounds/partCorrect5.mp3";
inline constexpr std::string_view correct = "res/sounds/correct3.mp3";
inline constexpr std::string_view partCorrect = "res/sounds/partCorrect9.mp3";
inline constexpr std::string_view almostCorrect = "res/sounds/almost.mp3";
inline constexpr std::string_view blockDown = "res/sounds/block_down.mp3";
inline constexpr std::string_view coinCollect = "res/sounds/correct_coin.mp3";
inline constexpr std::string_view start = "res/sounds/showQImg.mp3";
inline constexpr std::string_view showTitle = "res/sounds/showQTxt.mp3";
inline constexpr std::string_view showTitleTimed = "res/sounds/timed-open.mp3";
inline constexpr std::string_view hintAreaShow = "res/sounds/for_hint.mp3";
inline constexpr std::string_view hintAreaHide = "res/sounds/whoosh.mp3";
inline constexpr std::string_view logo = "res/sounds/logo2.mp3";
inline constexpr std::string_view tada = "res/sounds/tada.mp3";
inline constexpr std::string_view hint = "res/sounds/hint.mp3";
inline constexpr std::string_view tick = "res/sounds/tick_down.mp3";
inline constexpr std::string_view dialogAppear = "res/sounds/popup.mp3";
inline constexpr std::string_view pickAward = "res/sounds/pickItem.mp3";

// What a level plays as its blocks are moved and joined and as it ends: loaded before it starts,
// so that no move waits for a sound to be decoded.
inline constexpr std::string_view level[] = {blockUp,       blockDown,     correct,     partCorrect,
                                             almostCorrect, levelFinished, coinCollect, tick};

}  // namespace velkoro::app::sounds

namespace velkoro::app {

class Sounds {
 public:
  // resourceRoot: the folder the paths above are relative to. All three must outlive this.
  Sounds(const Settings& settings, engine::SoundPlayer& player, std::string resourceRoot);

  // Plays the sound once when the setting soundOn is true (read on every call, so the toggle
  // takes effect at once); otherwise neither loads nor plays. Each file is loaded on its first
  // play (or preload) and kept for the run; a file that fails to load is not tried again and plays
  // nothing.
  void play(std::string_view path);
  // Every tap on the object plays `tap` (the tap is not consumed). This Sounds must outlive the
  // object's listeners.
  void setTapSound(engine::DisplayObject& object);
  // Loads these sounds now, when the setting soundOn is true (a sound switched on later is loaded
  // on its first play), so that their first play costs no decoding.
  void preload(std::span<const std::string_view> paths);
  // Nothing to do; kept for callers that call it at start.
  void init() {}

 private:
  std::string fullPath(std::string_view path) const;
  bool load(const std::string& fullPath);

  const Settings& settings_;
  engine::SoundPlayer& player_;
  std::string root_;
  std::unordered_map<std::string, bool> loaded_;  // full path -> loaded fine
};

}  // namespace velkoro::app
