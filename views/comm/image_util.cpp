/*
 * Scales an image to cover a box or to fit inside one, comparing height-to-width ratios to find
 * the side that decides the scale. scaleFill creates the image at its scaled size, while fitIn
 * puts the scale on an image loaded at its natural size. A zero or negative side gives scale 1.
 */
#include "comm/image_util.h"

namespace velkoro::comm {

namespace {
bool usable(double a, double b, double c, double d) {
  return a > 0 && b > 0 && c > 0 && d > 0;
}
}  // namespace

ScaledImage ImageUtil::scaleFill(std::string_view path, double imageWidth, double imageHeight,
                                 double boxWidth, double boxHeight, engine::Group* parent) {
  double scale = 1;
  if (usable(imageWidth, imageHeight, boxWidth, boxHeight)) {
    const double r = imageHeight / imageWidth, R = boxHeight / boxWidth;
    // A 100x200 image over a 100x100 box has r 2 and R 1: scale 1 leaves 100 of height
    // overhanging.
    scale = R < r ? boxWidth / imageWidth : boxHeight / imageHeight;
  }
  return {display_.newImageRect(parent, path, imageWidth * scale, imageHeight * scale), scale};
}

ScaledImage ImageUtil::fitIn(std::string_view path, engine::Group* parent, double boxWidth,
                             double boxHeight, double x, double y, engine::Folder folder) {
  auto image = display_.newImage(parent, path, folder);
  if (!image) return {nullptr, 1};
  image->x = x;
  image->y = y;
  const double w = image->width(), h = image->height();
  double scale = 1;
  if (usable(w, h, boxWidth, boxHeight)) {
    const double r = h / w, R = boxHeight / boxWidth;
    // A 200x100 picture in a 100x100 box gets 0.5 and shows at 100x50.
    scale = r < R ? boxWidth / w : boxHeight / h;
  }
  image->xScale = image->yScale = scale;
  return {image, scale};
}

double ImageUtil::calcFitScale(double width, double height, double boxWidth, double boxHeight) {
  if (!usable(width, height, boxWidth, boxHeight)) return 1;
  const double r = height / width, R = boxHeight / boxWidth;
  return R < r ? boxHeight / height : boxWidth / width;
}

}  // namespace velkoro::comm
