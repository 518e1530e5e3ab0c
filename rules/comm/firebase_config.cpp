#include "comm/firebase_config.h"

#include "app/configuration.h"

namespace velkoro::comm {

using platform::Json;

namespace {

// Whether a JSON text may begin with this character: blanks, then a value's first character.
// A text whose first character is none of these fails to decode right there.
bool mayStartJson(char c) {
  switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\r':
    case '{':
    case '[':
    case '"':
    case '-':
    case 't':
    case 'f':
    case 'n':
      return true;
    default:
      return c >= '0' && c <= '9';
  }
}

}  // namespace

FirebaseConfig::FirebaseConfig(platform::RemoteConfigService& service, app::Settings& settings,
                               bool isAndroid)
    : service_(service), settings_(settings), isAndroid_(isAndroid) {}

void FirebaseConfig::init() {
  service_.configure(/*developerMode=*/false);
}

Json FirebaseConfig::decode(const std::string& text, const Json& def) {
  if (text.empty()) return def;
  if (std::optional<Json> value = platform::parse(text)) return *value;
  return mayStartJson(text.front()) ? def : Json(text);
}

Json FirebaseConfig::getVal(std::string_view key, const Json& def) {
  return decode(service_.getString(key), def);
}

void FirebaseConfig::refresh() {
  const double hours =
      platform::asNumber(getVal(app::conf::ParseTTL, kDefaultTtlHours)).value_or(kDefaultTtlHours);
  service_.fetch(hours * 3600, [this](bool fetched) {
    if (!isAndroid_ && !fetched) return;
    Json choice = getVal(app::conf::configSrc, "firebase");
    settings_.set(app::settings::configSrc, choice.is_string() ? choice : Json("firebase"));
  });
}

}  // namespace velkoro::comm
