#pragma once
// The built catalogue, read once from the repository's content/puzzles.json (the catalogue the
// game ships), for targets that check saved or downloaded records against real puzzles.
#include <fstream>
#include <sstream>
#include <string>

#include "puzzle/puzzles.h"

namespace velkoro::fuzz {

inline const puzzle::Catalogue& shippedCatalogue() {
  static const puzzle::Catalogue catalogue = [] {
    std::ifstream in(std::string(VELKORO_SOURCE_DIR) + "/content/puzzles.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto value = platform::parse(text.str());
    if (!value) std::abort();
    return puzzle::Catalogue(puzzle::sourceListsFromJson(*value), puzzle::CatalogueInputs{});
  }();
  return catalogue;
}

}  // namespace velkoro::fuzz
