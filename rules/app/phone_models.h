#pragma once
// Phones whose screens are not whole rectangles, as the desktop imitates them: each model's
// screen and the safe insets its platform reports there in portrait with the status bar hidden
// (a notch and a home indicator on an iPhone, a camera cutout on an Android phone).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/device.h"

namespace velkoro::app {

struct PhoneModel {
  std::string model;  // as the platform names it ("iPhone14,2", "Pixel 7" ...)
  bool ios = false;
  int pixelWidth = 0, pixelHeight = 0;
  SafeInsets insets;
};

const std::vector<PhoneModel>& phoneModels();

// The insets of that model on that screen; none for a model not listed or a screen that is not
// its own (a model imitated on another screen has the insets of no real phone).
SafeInsets safeInsetsOf(std::string_view model, int pixelWidth, int pixelHeight);

// The listed phone of that platform with that screen, when there is one.
std::optional<PhoneModel> phoneWithScreen(bool ios, int pixelWidth, int pixelHeight);

}  // namespace velkoro::app
