#pragma once
// The hints of a level: a word puzzle's hint reveals, piece by piece, how a word still to be
// found is put together (the hint strip shows its syllables and the pieces light up on the
// board); a picture puzzle's hint outlines the picture's border edges and then points out two
// pieces that fit. A hint is saved (the hint store) and shown again, free, when the level is
// opened again. The drawer behind the footer's hint button sells hints for coins or a video.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/context.h"
#include "level/hint_drawer.h"
#include "level/hint_header.h"
#include "level/level_hooks.h"

namespace velkoro::level {

namespace hints {
inline constexpr const char* noVideoTitle = "لا يتوفر فيديو الآن";
inline constexpr const char* noVideoText = "حاول لاحقاً";
inline constexpr const char* noVideoButton = "حسناً";
inline constexpr const char* edgeBubble = "الخط الأخضر يشير إلى حافة الصورة";
inline constexpr const char* againBubble = "استعمل المساعدة مرة أخرى لتكشف حافة أخرى من الصورة";
inline constexpr const char* pairBubble = "تم كشف قطعتين متجاورتين, يمكنك شبكهما";
inline constexpr const char* bubbleSubject = "imageHint";
inline constexpr std::int64_t highlightStepMs = 350;
inline constexpr std::int64_t bubbleDelayMs = 500;
// The strip overlaps the footer's upper edge by this much.
inline constexpr double headerOverlap = 30;
}  // namespace hints

class LevelHintsFlow : public LevelHints {
 public:
  explicit LevelHintsFlow(app::Context& ctx) : ctx_(ctx) {}
  ~LevelHintsFlow() override;

  bool applyHint(LevelScreen& scene, bool paid) override;
  void removeHintHeader() override;
  void toggleDrawer(LevelScreen& scene) override;
  void closeDrawer(LevelScreen& scene) override;

  bool applyWordsHint(LevelScreen& scene, bool paid);
  bool applyImageHint(LevelScreen& scene, bool paid);

  // The drawer's buttons.
  void paidTapped(LevelScreen& scene);
  void videoTapped(LevelScreen& scene);

  HintHeader* hintHeader() { return header_.get(); }
  HintDrawer* hintDrawer() { return drawer_.get(); }

 private:
  HintDrawer& drawer(LevelScreen& scene);
  void showHeader(LevelScreen& scene, const std::string& word, std::vector<std::string> syllables,
                  int count);

  app::Context& ctx_;
  std::unique_ptr<HintHeader> header_;
  std::unique_ptr<HintDrawer> drawer_;
};

}  // namespace velkoro::level
