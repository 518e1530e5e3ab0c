#pragma once
// Scaling an image to cover a box (backgrounds) or to fit inside one (pictures).
#include <memory>
#include <string_view>

#include "engine/core/display_factory.h"

namespace velkoro::comm {

struct ScaledImage {
  std::shared_ptr<engine::ImageObject> image;  // null when the image cannot be loaded
  double scale = 1;
};

class ImageUtil {
 public:
  explicit ImageUtil(engine::Display& display) : display_(display) {}

  // The image made at its size times the scale that makes it cover the box (in `parent`, the
  // stage when null).
  ScaledImage scaleFill(std::string_view path, double imageWidth, double imageHeight,
                        double boxWidth, double boxHeight, engine::Group* parent = nullptr);
  // The image at (x, y) in `parent`, loaded at its natural size and scaled to fit inside the box;
  // no image and scale 1 when it cannot be loaded.
  ScaledImage fitIn(std::string_view path, engine::Group* parent, double boxWidth, double boxHeight,
                    double x, double y, engine::Folder folder = engine::Folder::Resource);
  // The scale that fits a width x height inside the box.
  static double calcFitScale(double width, double height, double boxWidth, double boxHeight);

 private:
  engine::Display& display_;
};

}  // namespace velkoro::comm
