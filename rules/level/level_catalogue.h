#pragma once
// The puzzle catalogue the level screen plays: built from the resources' "data/puzzles.json"
// the first time a level asks for it, with the player's settings and the configuration as they
// are then, and kept for the rest of the run (its records carry what the screen adds to them).
#include <memory>
#include <optional>

#include "app/context.h"
#include "puzzle/puzzles.h"

namespace velkoro::level {

class LevelCatalogue {
 public:
  // Uses the context's engine (its resource folder), device, settings and configuration.
  explicit LevelCatalogue(app::Context& ctx) : ctx_(ctx) {}

  // The catalogue; empty when the file is missing or unreadable.
  const puzzle::Catalogue& get();
  bool built() const { return catalogue_.has_value(); }

 private:
  app::Context& ctx_;
  std::optional<puzzle::Catalogue> catalogue_;
};

// What the catalogue build reads, taken from the context.
puzzle::CatalogueInputs catalogueInputs(app::Context& ctx);

}  // namespace velkoro::level
