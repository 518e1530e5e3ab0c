/*
 * Holds the achievement tables and builds the lookup data from them. The one-offs get their iOS
 * identifiers filled in, each ladder of rungs becomes a track, and allAchievements() joins the
 * one-offs with both ladders. Each table is built on its first use and then kept for the rest of
 * the run, so the references and pointers handed out stay valid.
 */
#include "achievements/achievement_table.h"

#include <cstddef>

namespace velkoro::achievements {

namespace {

constexpr std::string_view kIosPrefix = "velkoro_";

// The identifiers the Android service issued for the game's project, in the table's order.
std::vector<AchievementDef> makeOneOffs() {
  // The second field, the iOS identifier, stays empty here; oneOffAchievements() fills it in from
  // the key.
  return {
      {"share", "", "CgkIvelkoro01EAIQBA", "ناشر الخير", "شارك اللعبة مع أصدقائك"},
      {"follower", "", "CgkIvelkoro01EAIQBQ", "متابع وفي", "تابعنا على صفحاتنا ثلاث مرات"},
      {"askFriend", "", "CgkIvelkoro01EAIQBg", "اسأل صديقك", "اطلب من صديق أن يساعدك في لغز"},
      {"picture", "", "CgkIvelkoro01EAIQBw", "عين الفنان", "أكمل أول لغز من قطع الصور"},
      {"time", "", "CgkIvelkoro01EAIQCA", "سباق مع الزمن", "حل أول مرحلة موقوتة"},
      {"addicted", "", "CgkIvelkoro01EAIQCQ", "ساهر الليل",
       "حل مرحلة بين منتصف الليل والرابعة فجراً"},
      {"addicted7", "", "CgkIvelkoro01EAIQCg", "أسبوع كامل", "افتح اللعبة سبعة أيام متتالية"},
      {"smart", "", "CgkIvelkoro01EAIQCw", "ضربة ذكية", "كوّن ثلاث كلمات بحركة واحدة"},
      {"3words", "", "CgkIvelkoro01EAIQDA", "ثلاث على التوالي",
       "اعثر على كلمات في ثلاث حركات متتالية"},
      {"restart", "", "CgkIvelkoro01EAIQDQ", "بداية جديدة", "أعد المرحلة وقد بقيت فيها قطعتان"},
      {"coupon", "", "CgkIvelkoro01EAIQDg", "صاحب القسيمة", "استعمل رمز قسيمة"},
      {"coins100", "", "CgkIvelkoro01EAIQDw", "مئة عملة", "اجمع 100 عملة"},
      {"coins1000", "", "CgkIvelkoro01EAIQEA", "ألف عملة", "اجمع 1000 عملة"},
      {"daily7Row", "", "CgkIvelkoro01EAIQEQ", "أسبوع الألغاز",
       "حل اللغز اليومي سبعة أيام متتالية"},
  };
}

// The threshold also forms the end of the rung's key and iOS identifier, so changing it renames
// both.
struct Rung {
  int threshold;
  const char* name;
  const char* description;
  const char* androidId;
};

// Thresholds rise from row to row, and the track keeps this order.
const Rung kLevelRungs[] = {
    {10, "المبتدئ", "حل 10 مراحل", "CgkIvelkoro01EAIQEg"},
    {20, "المتمرس", "حل 20 مرحلة", "CgkIvelkoro01EAIQEw"},
    {50, "الخبير", "حل 50 مرحلة", "CgkIvelkoro01EAIQFA"},
    {100, "المحترف", "حل 100 مرحلة", "CgkIvelkoro01EAIQFQ"},
    {200, "البطل", "حل 200 مرحلة", "CgkIvelkoro01EAIQFg"},
    {400, "الأسطورة", "حل 400 مرحلة", "CgkIvelkoro01EAIQFw"},
};
const Rung kDailyRungs[] = {
    {1, "أول يوم", "حل أول لغز يومي", "CgkIvelkoro01EAIQGA"},
    {3, "ثلاثة أيام", "حل 3 ألغاز يومية", "CgkIvelkoro01EAIQGQ"},
    {7, "أسبوع من الألغاز", "حل 7 ألغاز يومية", "CgkIvelkoro01EAIQGg"},
    {30, "شهر من الألغاز", "حل 30 لغزاً يومياً", "CgkIvelkoro01EAIQGw"},
    {365, "عام من الألغاز", "حل 365 لغزاً يومياً", "CgkIvelkoro01EAIQHA"},
};

// Fills three parallel vectors, where index i is the same rung in each. Threshold 10 with stem
// "lvl" gives the iOS identifier "velkoro_lvl10".
template <std::size_t N>
MilestoneTrack makeTrack(const Rung (&rungs)[N], std::string_view stem) {
  MilestoneTrack t;
  for (const Rung& r : rungs) {
    t.thresholds.push_back(r.threshold);
    t.iosIds.push_back(std::string(kIosPrefix) + std::string(stem) + std::to_string(r.threshold));
    t.androidIds.push_back(r.androidId);
  }
  return t;
}

// Needs the track made from these same rungs with the same stem, since identifiers are taken from
// it by index. The threshold is also passed as the step count, so rung 10 becomes key "lvl10" with
// 10 steps.
template <std::size_t N>
void addRungs(std::vector<AchievementDef>& all, const Rung (&rungs)[N], const MilestoneTrack& t,
              std::string_view stem) {
  for (std::size_t i = 0; i < N; ++i) {
    all.push_back({std::string(stem) + std::to_string(rungs[i].threshold), t.iosIds[i],
                   t.androidIds[i], rungs[i].name, rungs[i].description, rungs[i].threshold});
  }
}

}  // namespace

const std::vector<AchievementDef>& oneOffAchievements() {
  static const std::vector<AchievementDef> table = [] {
    std::vector<AchievementDef> t = makeOneOffs();
    // For example, "share" gets "velkoro_share".
    for (AchievementDef& d : t) d.iosId = std::string(kIosPrefix) + d.key;
    return t;
  }();
  return table;
}

const MilestoneTrack& levelsTrack() {
  static const MilestoneTrack t = makeTrack(kLevelRungs, "lvl");
  return t;
}

const MilestoneTrack& dailyTrack() {
  static const MilestoneTrack t = makeTrack(kDailyRungs, "daily");
  return t;
}

const std::vector<AchievementDef>& allAchievements() {
  static const std::vector<AchievementDef> all = [] {
    // Works on a copy, so adding the rungs leaves the one-off table as it was.
    std::vector<AchievementDef> a = oneOffAchievements();
    addRungs(a, kLevelRungs, levelsTrack(), "lvl");
    addRungs(a, kDailyRungs, dailyTrack(), "daily");
    return a;
  }();
  return all;
}

// On iOS any key gets an identifier, even one no table holds. Elsewhere only the one-offs are
// searched, so "lvl10" gives nothing there; ladder identifiers come from the tracks.
std::optional<std::string> serviceId(std::string_view key, bool ios) {
  if (ios) return std::string(kIosPrefix) + std::string(key);
  for (const AchievementDef& d : oneOffAchievements()) {
    if (d.key == key) return d.androidId;
  }
  return std::nullopt;
}

const AchievementDef* findById(std::string_view id) {
  for (const AchievementDef& d : allAchievements()) {
    if (d.iosId == id || d.androidId == id) return &d;
  }
  return nullptr;
}

}  // namespace velkoro::achievements
