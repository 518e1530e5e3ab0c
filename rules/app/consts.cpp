/*
 * Fills one JSON table at construction and answers every lookup from it; text and allOpen both go
 * through get, so an unknown name or a value of another type ends as an empty text or false rather
 * than an error.
 */
#include "app/consts.h"

namespace velkoro::app {

using platform::Json;

Consts::Consts(const Device& device) {
  auto put = [&](std::string_view name, Json v) { table_[std::string(name)] = std::move(v); };
  put(consts::font, "DroidArabicKufi-Bold");
  put(consts::questionText, "DroidArabicKufi-Bold");
  put(consts::bold, "Frutiger LT Arabic");
  put(consts::levelTitleFont, "Boahmed Alhour Thin");
  put(consts::rounded1, "Boahmed Alhour Thin");
  put(consts::rounded2, "AGA Mishmish");
  put(consts::dialogText, "Ara Hamah Homs");
  put(consts::numFont, "Fredoka One");
  put(consts::appShortKey, device.isiOS ? "velkoroIos_" : "velkoroAnd_");
  put(consts::appName, "velkoro");
  put(consts::allOpen, false);
}

Json Consts::get(std::string_view name) const {
  const Json* v = platform::member(table_, name);
  // The caller gets a copy, so changing it leaves the table as it was.
  return v ? *v : Json();
}

std::string Consts::text(std::string_view name) const {
  return platform::asString(get(name)).value_or("");
}

bool Consts::allOpen() const {
  return platform::asBool(get(consts::allOpen)).value_or(false);
}

}  // namespace velkoro::app
