/*
 * Decides from plain values whether a promotion is waiting, whether to announce it and what its
 * card says and opens. The functions keep no state: the caller stores the serial numbers last
 * opened and last announced.
 */
#include "screens/promotion_rules.h"
#include "engine/platform/number_text.h"

#include <charconv>
#include <cmath>

namespace velkoro::screens::promo {

double contentNumber(std::string_view content) {
  while (!content.empty() && content.front() == ' ') content.remove_prefix(1);
  while (!content.empty() && content.back() == ' ') content.remove_suffix(1);
  // Blank, unreadable and non-finite content all count as 0, which is not above any release number
  // from 0 up.
  if (content.empty()) return 0;
  const auto v = platform::wholeNumber(content);
  if (!v || !std::isfinite(*v)) return 0;
  return *v;
}

bool pending(const Facts& f) {
  if (f.type == kNewVersion) {
    // A game whose own number is unknown cannot tell an update from its own release.
    return f.release && contentNumber(f.content) > *f.release;
  }
  // With serial number 5 and 4 last opened the promotion is waiting; once 5 is stored as opened it
  // is not.
  return f.maxSolved >= f.levelLimit && f.promosShown < f.updates;
}

bool headerDue(const Facts& f) {
  return f.showHeader && f.updates > f.headersShown;
}

std::string headerText(std::string_view type, std::string_view content) {
  if (type == kNewVersion) return std::string(kNewVersionHeader);
  if (type == kText) return std::string(content);
  return std::string(kOtherHeader);
}

bool headerOpensAppPage(std::string_view type) {
  return type == kNewVersion;
}

bool asksQuestion(std::string_view text) {
  return !text.empty() && text.back() == '?';
}

}  // namespace velkoro::screens::promo
