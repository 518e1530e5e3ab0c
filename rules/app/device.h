#pragma once
// Facts about the device the game runs on, computed once from what the platform reports. The
// desktop build imitates a platform: see deviceFacts() in app/launch_options.h.
#include <optional>
#include <string>

namespace velkoro::app {

// The bands along the screen's edges, in pixels, that the platform keeps clear of texts and
// buttons: a notch or a camera cutout, rounded corners, a home indicator.
struct SafeInsets {
  int top = 0, bottom = 0, left = 0, right = 0;
  bool operator==(const SafeInsets&) const = default;
};

// What the platform reports.
struct DeviceFacts {
  std::string model;                   // "iPhone14,2", "iPad13,4", "Pixel 7" ...
  std::string environment = "device";  // "simulator" on the desktop simulator, else "device"
  int pixelWidth = 900, pixelHeight = 1600;
  double displayWidthInches = 0, displayHeightInches = 0;
  std::string version = "1.0";  // the application's version text
  SafeInsets safeInsets;        // none on most screens
};

// The logical screen in content units.
struct ContentSize {
  double width = 800, height = 1422;
};

class Device {
 public:
  explicit Device(const DeviceFacts& facts);

  bool isSimulator = false;
  bool isiOS = false;          // the model name begins with "iP"
  bool is_iPad = false;        // the model name begins with "iPad"
  bool isAndroid = false;      // every other model name, the simulator's included
  bool isIphone4Size = false;  // exactly 640 x 960 pixels
  // Android devices only (not the simulator): the display height in inches; 0 elsewhere.
  double androidHeightInches = 0;
  // Android devices only: the display diagonal exceeds 6.5 inches.
  bool isAndroidTablet = false;

  // 1 in the simulator; otherwise the version text as a number, nothing when it is not a plain
  // number ("2", "2.5"; not "2.5.1").
  std::optional<double> getMyReleaseNumber() const;

  // The content area: 1422 units high (and 1422 / r wide, rounded, r = pixel height / pixel
  // width) on an iPad, in the simulator and on an Android device at least 3.9 inches high;
  // 800 units wide and 800 * r high everywhere else. The pixels are those of the safe area.
  ContentSize contentSize() const;
  // The screen's pixels inside its safe insets.
  int safePixelWidth() const;
  int safePixelHeight() const;

  const DeviceFacts& facts() const { return facts_; }

 private:
  DeviceFacts facts_;
};

// The content-area rule on its own, for a given pixel size.
ContentSize contentSizeFor(const Device& device, int pixelWidth, int pixelHeight);

}  // namespace velkoro::app
