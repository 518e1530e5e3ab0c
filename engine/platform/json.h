#pragma once
// JSON comes from files a player can edit and from servers we do not control, so reads never
// throw: a value of the wrong type is the same as a missing one.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velkoro::platform {

using Json = nlohmann::json;

// The limits of what parse() accepts. They stand far above any real file of the game (a store,
// a progress record, the catalogue, a downloaded puzzle or configuration) and below what would
// hurt: a text nested deeper than maxDepth would make every later copy, comparison or dump of
// the value recurse until the stack runs out, and a text of more than maxValues values or
// maxBytes bytes would take hundreds of megabytes once decoded.
struct JsonLimits {
  std::size_t maxBytes = 4u << 20;
  int maxDepth = 64;
  std::size_t maxValues = 1'000'000;
};

// THE reader for JSON from outside the program: saved files, downloads, anything a player or a
// server could have written. Never throws; nullopt for anything that is not one complete JSON
// text within the limits, so a caller treats a file beyond them exactly like one that does not
// decode. Every loader of outside data calls this (or IoUtils::readObjFromFile, which does),
// never nlohmann's own parse, so that no file can crash the game by its shape.
std::optional<Json> parse(std::string_view text, const JsonLimits& limits = {});

// The same readers on a value itself, for array elements.
inline std::optional<double> asNumber(const Json& v) {
  if (!v.is_number()) return std::nullopt;
  return v.get<double>();
}

// Whole numbers only; 3.0 counts (some writers emit it), 3.5 or 1e300 does not.
inline std::optional<std::int64_t> asInt(const Json& v) {
  if (v.is_number_integer()) {
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
      return std::nullopt;
    }
    return v.get<std::int64_t>();
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // 2^63 itself does not fit, hence the strict upper bound.
    if (std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

inline std::optional<bool> asBool(const Json& v) {
  if (!v.is_boolean()) return std::nullopt;
  return v.get<bool>();
}

inline std::optional<std::string> asString(const Json& v) {
  if (!v.is_string()) return std::nullopt;
  return v.get<std::string>();
}

// The member `key` of `obj`, or nullptr when obj is not an object or has no such member.
inline const Json* member(const Json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

inline std::optional<double> getNumber(const Json& obj, std::string_view key) {
  const Json* v = member(obj, key);
  return v ? asNumber(*v) : std::nullopt;
}

inline std::optional<std::int64_t> getInt(const Json& obj, std::string_view key) {
  const Json* v = member(obj, key);
  return v ? asInt(*v) : std::nullopt;
}

inline std::optional<bool> getBool(const Json& obj, std::string_view key) {
  const Json* v = member(obj, key);
  return v ? asBool(*v) : std::nullopt;
}

inline std::optional<std::string> getString(const Json& obj, std::string_view key) {
  const Json* v = member(obj, key);
  return v ? asString(*v) : std::nullopt;
}

inline const Json* getObject(const Json& obj, std::string_view key) {
  const Json* v = member(obj, key);
  return v && v->is_object() ? v : nullptr;
}

inline const Json* getArray(const Json& obj, std::string_view key) {
  const Json* v = member(obj, key);
  return v && v->is_array() ? v : nullptr;
}

}  // namespace velkoro::platform
