// A saved store read at start-up: settings1 (every setting through its typed reader), the event
// recorder, the coins and the crash log's breadcrumbs; then a change written back and read
// again, as the next start would.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/data_saver.h"
#include "app/event_recorder.h"
#include "app/settings.h"
#include "comm/crash_report.h"
#include "engine/platform/wall_clock.h"
#include "tests/fuzz/fuzz_docs.h"

using namespace velkoro;
using platform::Json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Docs docs;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  docs.put("settings1", text);
  {
    app::Settings s(docs.io());
    for (auto it = app::settings::defaults().begin(); it != app::settings::defaults().end(); ++it) {
      const std::string& key = it.key();
      (void)s.getInt(key);
      (void)s.getNumber(key);
      (void)s.getBool(key);
      (void)s.getString(key);
      (void)s.get(key);
    }
    (void)s.get(app::settings::hintWord);
    (void)s.get(app::settings::playVersion);
    // Lists and maps are changed in place and set back, as their callers do.
    Json packs = s.get(app::settings::packImages);
    if (packs.is_object()) packs[app::intKey(3)] = 2;
    s.set(app::settings::packImages, packs);
    s.set(app::settings::lastOpenedDay, s.getInt(app::settings::lastOpenedDay) + 1);
  }
  {
    app::Settings again(docs.io());
    if (again.getInt(app::settings::lastOpenedDay) < 0) __builtin_trap();
  }

  docs.put("EventRecorder", text);
  {
    platform::ManualWallClock clock;
    app::EventRecorder rec(docs.io(), clock);
    for (auto it = rec.store().data().begin(); it != rec.store().data().end(); ++it) {
      (void)rec.lastOccur(it.key());
      (void)rec.hasOccurredRecently(it.key(), 100);
      if (rec.timesOccurred(it.key()) < 0) __builtin_trap();
    }
    rec.record("appSuspended");
    rec.incTimesOccurred("backExitApp");
  }

  docs.put("coins", text);
  {
    app::DataSaver coins(docs.io(), "coins");
    for (auto it = coins.data().begin(); it != coins.data().end(); ++it) (void)coins.find(it.key());
    coins.set("D201I", 1, true);
    coins.save();
  }

  docs.put(comm::CrashReport::kLogFile, text);
  {
    comm::CrashReport crash(docs.files(), /*enabled=*/true, /*catchSignals=*/false);
    crash.log("app event applicationStart");
    if (crash.breadcrumbs().size() > comm::CrashReport::kKeep) __builtin_trap();
  }
  return 0;
}
