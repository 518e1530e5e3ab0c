/*
 * Answers lookups from a JSON table in memory; set first replaces a table that is not an object
 * with an empty one, dropping what it held.
 */
#include "app/config_source.h"

#include <string>

namespace velkoro::app {

using platform::Json;

Json MemoryConfigSource::getVal(std::string_view key, const Json& def) {
  const Json* v = platform::member(table, key);
  return v && !v->is_null() ? *v : def;
}

void MemoryConfigSource::set(std::string_view key, Json value) {
  if (!table.is_object()) table = Json::object();
  table[std::string(key)] = std::move(value);
}

}  // namespace velkoro::app
