#include "app/phone_models.h"

namespace velkoro::app {

const std::vector<PhoneModel>& phoneModels() {
  // iPhones at three pixels a point: 47 or 44 points for the notch, 34 for the home indicator.
  // Android phones: the cutout's band only (the navigation bar hides with the status bar).
  static const std::vector<PhoneModel> models = {
      {"iPhone14,2", true, 1170, 2532, {.top = 141, .bottom = 102}},
      {"iPhone13,2", true, 1170, 2532, {.top = 141, .bottom = 102}},
      {"iPhone11,6", true, 1242, 2688, {.top = 132, .bottom = 102}},
      {"iPhone11,2", true, 1125, 2436, {.top = 132, .bottom = 102}},
      {"Pixel 7", false, 1080, 2400, {.top = 118}},
      {"SM-A505F", false, 1080, 2340, {.top = 80}},
  };
  return models;
}

SafeInsets safeInsetsOf(std::string_view model, int pixelWidth, int pixelHeight) {
  for (const PhoneModel& m : phoneModels())
    if (m.model == model && m.pixelWidth == pixelWidth && m.pixelHeight == pixelHeight)
      return m.insets;
  return {};
}

std::optional<PhoneModel> phoneWithScreen(bool ios, int pixelWidth, int pixelHeight) {
  for (const PhoneModel& m : phoneModels())
    if (m.ios == ios && m.pixelWidth == pixelWidth && m.pixelHeight == pixelHeight) return m;
  return std::nullopt;
}

}  // namespace velkoro::app
