// Level 1 solved by its script, with the process killed at each write, sync and rename of a
// store (the reminders' file and the crash log among them) in turn: every store is afterwards
// absent, as it was before the write, or as it was after it, and the next start of the game finds
// all of them readable and leaves no temporary file behind. Played to its end, the run leaves each
// store with the last content it handed over, and no move waits for the disk: every file synced
// while the level is played is synced on the background writer's thread.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/data_saver.h"
#include "app/scene_names.h"
#include "desktop_services.h"
#include "engine/core/engine.h"
#include "engine/core/input_script.h"
#include "engine/core/native_headless.h"
#include "engine/platform/files.h"
#include "engine/platform/wall_clock.h"
#include "game/scenes.h"
#include "game/services.h"
#include "game/startup.h"
#include "tests/core/engine_fixture.h"

namespace velkoro {
namespace {

namespace fs = std::filesystem;

const char* const kStores[] = {"settings1", "EventRecorder", "progress",           "coins",
                               "daily",     "aches",         "notifications.json", "crashlog.txt"};

bool isStore(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  for (const char* s : kStores) {
    if (name == s) return true;
  }
  return false;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Set while the level is played (from its intro's dismissal to the end of the run).
std::atomic<bool> gPlaying = false;
// The intro of level 1 is dismissed at 3200 ms by the script; its blocks are up a moment later.
constexpr int64_t kPlayFromMs = 3300;

// A run of the game as the desktop program starts it headless with --start scene_level
// --level 1 --input tests/level/level1_solve.script, on the given documents folder, for runMs.
void runGame(const fs::path& dir, const std::string& script, int64_t runMs) {
  platform::Files files(VELKORO_TEST_RES_DIR, (dir / "docs").string(), (dir / "tmp").string());
  engine::Engine eng(std::make_unique<engine::NullBackend>(900, 1600), std::move(files),
                     engine::EngineOptions{800, 1422, 1, true});
  engine::HeadlessNative native;
  platform::ManualWallClock wall{1'800'000'000};
  game::StartupOptions so;
  so.device.model = "Desktop";
  so.device.environment = "simulator";
  so.seed = 1;
  so.firstScene = app::scene::level;
  so.firstSceneParams = {{"level", 1}};
  game::Startup startup(eng, native, wall, so,
                        game::productionServices(desktop::platformServices()));
  game::registerScenes(eng.scenes(), startup.context());
  engine::ScriptParse parsed = engine::parseInputScript(script);
  engine::ScriptPlayer player(eng, std::move(parsed.actions));
  player.attach();
  if (!startup.run()) return;
  eng.advance(std::min(runMs, kPlayFromMs));
  gPlaying = true;
  eng.advance(runMs - std::min(runMs, kPlayFromMs));
  gPlaying = false;
  eng.scenes().destroyAll();
}

// What the hooks see: every store write step that reaches the disk, in order, and each store's
// versions: what it held at each step and every content handed to the background writer (the
// progress store's snapshots are written on the writer's thread, where a newer snapshot may take
// the place of one not yet written, so a run killed early may write one that this run did not).
// The hooks run on both threads: they take a lock.
std::mutex gStepsMutex;
struct Steps {
  std::vector<std::pair<platform::WriteStep, std::string>> list;
  std::map<std::string, std::set<std::string>> versions;  // by file name; "" stands for absent
};
Steps gSteps;
// Each store's last content handed to the background writer.
std::map<std::string, std::string> gLastHandedOver;
// The files synced on the game's thread while the level was played.
std::vector<std::string> gSyncedOnGameThread;
std::thread::id gGameThread;
int gKillAt = -1;
std::atomic<int> gSeen = 0;

void recordStep(platform::WriteStep step, const std::string& target, std::string_view data) {
  std::lock_guard lock(gStepsMutex);
  if (step == platform::WriteStep::Sync && gPlaying && std::this_thread::get_id() == gGameThread)
    gSyncedOnGameThread.push_back(fs::path(target).filename().string());
  if (!isStore(target)) return;
  const std::string name = fs::path(target).filename().string();
  if (step == platform::WriteStep::HandOver) {
    gSteps.versions[name].emplace(data);
    gLastHandedOver[name] = data;
    return;
  }
  gSteps.list.emplace_back(step, target);
  gSteps.versions[name].insert(fs::exists(target) ? readAll(target) : "");
}

void killAtStep(platform::WriteStep step, const std::string& target, std::string_view) {
  if (!isStore(target) || step == platform::WriteStep::HandOver) return;
  if (gSeen++ == gKillAt) ::kill(::getpid(), SIGKILL);
}

// A killed run's child ends with this when it never came to the step it was to be killed at:
// with the snapshots written on their own thread, a run may make fewer steps than another.
constexpr int kNeverKilled = 3;

class KillAtEveryWriteTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::setWriteStepHook(nullptr);
    fs::remove_all(dir_);
  }
  fs::path dir_ = testing::freshDir("kill");
};

TEST_F(KillAtEveryWriteTest, EveryStoreIsOldOrNewAndTheNextStartIsClean) {
  const std::string script =
      readAll(fs::path(VELKORO_SOURCE_DIR) / "tests/level/level1_solve.script");
  ASSERT_FALSE(script.empty());
  constexpr int64_t kSolveMs = 13500;

  // The whole solve, uninterrupted: the steps and every version of every store.
  gGameThread = std::this_thread::get_id();
  platform::setWriteStepHook(recordStep);
  runGame(dir_ / "whole", script, kSolveMs);
  platform::setWriteStepHook(nullptr);
  for (const char* s : kStores) {
    const fs::path p = dir_ / "whole/docs" / s;
    gSteps.versions[s].insert(fs::exists(p) ? readAll(p) : "");
  }
  ASSERT_GE(gSteps.list.size(), 9u) << "a solve saves progress, settings and coins";
  ASSERT_TRUE(fs::exists(dir_ / "whole/docs/settings1"));
  EXPECT_EQ(gSyncedOnGameThread, std::vector<std::string>{}) << "synced while the level was played";
  // The stores a move changes go through the background writer, and the end of the run leaves
  // each with the newest content it handed over, none lost to a newer one taking its place.
  for (const char* s : {"progress", "settings1", "coins", "notifications.json"}) {
    ASSERT_TRUE(gLastHandedOver.count(s)) << s << " was never handed to the background writer";
    EXPECT_EQ(readAll(dir_ / "whole/docs" / s), gLastHandedOver[s]) << s;
  }

  for (std::size_t k = 0; k < gSteps.list.size(); ++k) {
    const auto& [step, target] = gSteps.list[k];
    const char* stepName = step == platform::WriteStep::Write  ? "write"
                           : step == platform::WriteStep::Sync ? "sync"
                                                               : "rename";
    SCOPED_TRACE("killed at step " + std::to_string(k) + ", the " + stepName + " of " +
                 fs::path(target).filename().string());
    const fs::path run = dir_ / ("run-" + std::to_string(k));
    const pid_t pid = ::fork();
    if (pid == 0) {
      gKillAt = static_cast<int>(k);
      gSeen = 0;
      platform::setWriteStepHook(killAtStep);
      runGame(run, script, kSolveMs);
      ::_exit(kNeverKilled);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                (WIFEXITED(status) && WEXITSTATUS(status) == kNeverKilled))
        << "status " << status;

    for (const char* s : kStores) {
      const fs::path p = run / "docs" / s;
      const std::string now = fs::exists(p) ? readAll(p) : "";
      EXPECT_TRUE(gSteps.versions[s].count(now)) << s << " holds " << now;
    }
    // The next start: every store reads back, and no temporary file is left.
    runGame(run, "", 3000);
    platform::Files files(VELKORO_TEST_RES_DIR, (run / "docs").string(), (run / "tmp").string());
    app::IoUtils io(files);
    for (const char* s : kStores) {
      if (std::string_view(s) == "crashlog.txt") {  // lines of text, not a JSON store
        EXPECT_TRUE(io.readFile(s).has_value() || !io.exists(s)) << s;
        continue;
      }
      app::DataSaver store(io, s);
      EXPECT_EQ(store.keptAside(), std::nullopt) << s;
    }
    for (const auto& e : fs::directory_iterator(run / "docs")) {
      const std::string name = e.path().filename().string();
      EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
      EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
    }
    fs::remove_all(run);
  }
}

}  // namespace
}  // namespace velkoro
