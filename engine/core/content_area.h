#pragma once
// The portrait logical screen in content units, letterboxed into the device's pixels.
#include <algorithm>
#include <cmath>

namespace velkoro::engine {

// The bands along the screen's edges, in pixels, that a phone keeps for its notch or cutout,
// its rounded corners and its home indicator: backgrounds may run under them, texts and buttons
// stay out.
struct Insets {
  double top = 0, bottom = 0, left = 0, right = 0;
};

struct ContentArea {
  double width = 800, height = 1422;  // content units
  int pixelWidth = 900, pixelHeight = 1600;
  double scale = 1;                 // pixels per content unit
  double offsetX = 0, offsetY = 0;  // pixels from the window's corner to the content origin
  Insets insets;                    // the screen's unsafe bands

  // The content area fitted inside the pixels within the insets, centred, bars where the
  // ratios differ (the insets count as bars).
  static ContentArea fit(double w, double h, int pw, int ph, Insets in = {}) {
    ContentArea a;
    a.width = w;
    a.height = h;
    a.pixelWidth = pw;
    a.pixelHeight = ph;
    a.insets = in;
    const double sw = pw - in.left - in.right, sh = ph - in.top - in.bottom;
    a.scale = std::min(sw / w, sh / h);
    a.offsetX = in.left + (sw - w * a.scale) / 2;
    a.offsetY = in.top + (sh - h * a.scale) / 2;
    return a;
  }
  double centerX() const { return width / 2; }
  double centerY() const { return height / 2; }
  // The whole device screen in content units: the letterbox bars are outside 0..width.
  double screenOriginX() const { return -offsetX / scale; }
  double screenOriginY() const { return -offsetY / scale; }
  double actualWidth() const { return pixelWidth / scale; }
  double actualHeight() const { return pixelHeight / scale; }
  // The middle of the whole screen: the content's middle unless insets of unequal sizes move the
  // content off it.
  bool hasInsets() const {
    return insets.top != 0 || insets.bottom != 0 || insets.left != 0 || insets.right != 0;
  }
  double screenCenterX() const {
    return hasInsets() ? screenOriginX() + actualWidth() / 2 : centerX();
  }
  double screenCenterY() const {
    return hasInsets() ? screenOriginY() + actualHeight() / 2 : centerY();
  }
  // How far the screen reaches above the content's top and below its bottom where insets push
  // the content in (0 without insets): a bar along an edge runs that much further.
  double bandAbove() const { return hasInsets() ? std::max(0.0, -screenOriginY()) : 0; }
  double bandBelow() const {
    return hasInsets() ? std::max(0.0, screenOriginY() + actualHeight() - height) : 0;
  }
  // The safe area in content units: the screen without its insets (the whole screen where
  // there are none).
  double safeOriginX() const { return (insets.left - offsetX) / scale; }
  double safeOriginY() const { return (insets.top - offsetY) / scale; }
  double safeWidth() const { return (pixelWidth - insets.left - insets.right) / scale; }
  double safeHeight() const { return (pixelHeight - insets.top - insets.bottom) / scale; }
  double toContentX(double px) const { return (px - offsetX) / scale; }
  double toContentY(double py) const { return (py - offsetY) / scale; }
};

}  // namespace velkoro::engine
