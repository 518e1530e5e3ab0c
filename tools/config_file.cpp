#include "tools/config_file.h"

#include <set>

#include "app/configuration.h"
#include "comm/farse.h"
#include "engine/platform/json.h"
#include "engine/platform/scrambled.h"

namespace velkoro::tool {

using velkoro::platform::Json;

namespace {

// Keys the game reads that have no built-in value.
const std::set<std::string, std::less<>>& keysWithoutDefault() {
  namespace c = velkoro::app::conf;
  static const std::set<std::string, std::less<>> keys = {
      std::string(c::configSrc),      std::string(c::Pz_textMys),      std::string(c::Pz_textTimed),
      std::string(c::Pz_jigsawTimed), std::string(c::Pz_imgClueTimed), std::string(c::parseUrl),
      std::string(c::parseAppId),     std::string(c::parseClKey),      std::string(c::parseRestKey),
      std::string(c::ParseTTL)};
  return keys;
}

const char* kindOf(const Json& v) {
  if (v.is_number()) return "number";
  if (v.is_boolean()) return "boolean";
  if (v.is_string()) return "text";
  if (v.is_array()) return "list";
  if (v.is_object()) return "table";
  return "null";
}

}  // namespace

ConfigFile makeConfigFile(std::string_view plainJson) {
  ConfigFile out;
  std::optional<Json> doc = velkoro::platform::parse(plainJson);
  if (!doc || !doc->is_object()) {
    out.errors.push_back(doc ? "the file holds JSON, but not an object of values"
                             : "the file is not JSON");
    return out;
  }
  // The built-in values of both platforms: a key may be per platform.
  const Json ios = velkoro::app::conf::defaults(true);
  const Json android = velkoro::app::conf::defaults(false);
  for (auto it = doc->begin(); it != doc->end(); ++it) {
    const std::string& key = it.key();
    const Json* def = velkoro::platform::member(android, key);
    if (!def) def = velkoro::platform::member(ios, key);
    if (!def) {
      if (!keysWithoutDefault().count(key)) {
        out.warnings.push_back("\"" + key + "\": not a key the game reads");
      }
      continue;
    }
    // Whole and fractional numbers are one kind; a weighted list stands where a list does.
    if (std::string(kindOf(*it)) != kindOf(*def)) {
      out.warnings.push_back("\"" + key + "\": a " + kindOf(*it) + " where the game expects a " +
                             kindOf(*def) + "; the game reads it as absent");
    }
  }
  std::string text = velkoro::platform::scrambled::encodeEncrypt(doc->dump());
  // What the game will make of it, before anyone serves it.
  if (velkoro::comm::Farse::decodeBody(text) != doc) {
    out.errors.push_back("the scrambled file does not read back");
    return out;
  }
  out.scrambled = std::move(text);
  return out;
}

}  // namespace velkoro::tool
