#pragma once
// The portrait logical screen in content units, letterboxed into the device's pixels.
#include <algorithm>
#include <cmath>

namespace velkoro::engine {

struct ContentArea {
  double width = 800, height = 1422;  // content units
  int pixelWidth = 900, pixelHeight = 1600;
  double scale = 1;                 // pixels per content unit
  double offsetX = 0, offsetY = 0;  // pixels from the window's corner to the content origin

  // The content area fitted inside the pixels, centred, bars where the ratios differ.
  static ContentArea fit(double w, double h, int pw, int ph) {
    ContentArea a;
    a.width = w;
    a.height = h;
    a.pixelWidth = pw;
    a.pixelHeight = ph;
    a.scale = std::min(pw / w, ph / h);
    a.offsetX = (pw - w * a.scale) / 2;
    a.offsetY = (ph - h * a.scale) / 2;
    return a;
  }
  double centerX() const { return width / 2; }
  double centerY() const { return height / 2; }
  // The whole device screen in content units: the letterbox bars are outside 0..width.
  double screenOriginX() const { return -offsetX / scale; }
  double screenOriginY() const { return -offsetY / scale; }
  double actualWidth() const { return pixelWidth / scale; }
  double actualHeight() const { return pixelHeight / scale; }
  double toContentX(double px) const { return (px - offsetX) / scale; }
  double toContentY(double py) const { return (py - offsetY) / scale; }
};

}  // namespace velkoro::engine
