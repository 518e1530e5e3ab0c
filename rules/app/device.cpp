/*
 * Derives platform flags from the reported model and environment, then uses them to choose the
 * logical screen size. The constructor must set the flags first, since contentSizeFor reads them;
 * contentSize feeds it the pixels left inside the safe insets.
 */
#include "app/device.h"
#include "engine/platform/number_text.h"

#include <charconv>
#include <cmath>

namespace velkoro::app {

namespace {
bool startsWith(const std::string& s, std::string_view prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

Device::Device(const DeviceFacts& facts) : facts_(facts) {
  isSimulator = facts.environment == "simulator";
  isIphone4Size = facts.pixelWidth == 640 && facts.pixelHeight == 960;
  if (startsWith(facts.model, "iP")) {
    isiOS = true;
    is_iPad = startsWith(facts.model, "iPad");
  } else {
    isAndroid = true;
    if (!isSimulator) {
      androidHeightInches = facts.displayHeightInches;
      const double w = facts.displayWidthInches, h = facts.displayHeightInches;
      // The diagonal by Pythagoras: 5 by 8 inches gives about 9.4, a tablet; 2.7 by 5.8 gives
      // about 6.4, not one.
      isAndroidTablet = std::sqrt(w * w + h * h) > 6.5;
    }
  }
}

std::optional<double> Device::getMyReleaseNumber() const {
  if (isSimulator) return 1.0;
  const std::string& v = facts_.version;
  const auto n = platform::wholeNumber(v);
  if (!n || !std::isfinite(*n)) return std::nullopt;
  return n;
}

ContentSize Device::contentSize() const {
  return contentSizeFor(*this, safePixelWidth(), safePixelHeight());
}

int Device::safePixelWidth() const {
  return facts_.pixelWidth - facts_.safeInsets.left - facts_.safeInsets.right;
}

int Device::safePixelHeight() const {
  return facts_.pixelHeight - facts_.safeInsets.top - facts_.safeInsets.bottom;
}

ContentSize contentSizeFor(const Device& device, int pixelWidth, int pixelHeight) {
  // Guards the division below; the default 800 by 1422 is returned.
  if (pixelWidth <= 0 || pixelHeight <= 0) return {};
  const double r = static_cast<double>(pixelHeight) / pixelWidth;
  const bool tall = device.is_iPad || device.isSimulator ||
                    (device.isAndroid && device.androidHeightInches >= 3.9);
  // For 1080 by 1920 pixels r is about 1.778, and 1422 / r is 799.9, rounded to 800.
  if (tall) return {std::round(1422 / r), 1422};
  return {800, 800 * r};
}

}  // namespace velkoro::app
