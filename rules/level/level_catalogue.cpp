/*
 * Builds the puzzle catalogue on the first get() and returns a reference to that same object from
 * then on. catalogueInputs wraps settings and configuration in callbacks, so the build can look up
 * values by pack or by key as it needs them.
 */
#include "level/level_catalogue.h"

#include <cstdio>

#include "app/configuration.h"
#include "app/data_saver.h"
#include "app/device.h"
#include "app/settings.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"

namespace velkoro::level {

puzzle::CatalogueInputs catalogueInputs(app::Context& ctx) {
  puzzle::CatalogueInputs in;
  in.isiOS = ctx.device->isiOS;
  app::Settings* settings = &*ctx.settings;
  app::Configuration* config = &*ctx.config;
  if (settings) {
    in.lastPlayedLevel = static_cast<int>(settings->getInt(app::settings::lastPlayedLevel));
    // Captures a pointer, not a copy of the settings, so they must outlive the inputs; the same
    // holds for the configuration below.
    in.packImages = [settings](int pack) -> std::optional<double> {
      // Kept in a local because the entry found points into this map.
      const platform::Json map = settings->get(app::settings::packImages);
      const platform::Json* v = app::atIntKey(map, pack);
      return v ? platform::asNumber(*v) : std::nullopt;
    };
  }
  if (config) {
    in.config = [config](std::string_view key) { return config->get(key); };
  }
  return in;
}

const puzzle::Catalogue& LevelCatalogue::get() {
  if (catalogue_) return *catalogue_;
  const std::string& dir = ctx_.engine->files().root(platform::Folder::Resource);
  std::optional<puzzle::SourceLists> lists = puzzle::loadSourceLists(dir);
  if (!lists) {
    platform::log::error("velkoro: no puzzle catalogue in %s/data/puzzles.json", dir.c_str());
    // Empty lists stand in for the missing ones, and the catalogue made from them is kept: the
    // file is not tried again and the error is logged once.
    lists.emplace();
  }
  catalogue_.emplace(std::move(*lists), catalogueInputs(ctx_));
  return *catalogue_;
}

}  // namespace velkoro::level
