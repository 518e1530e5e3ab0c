#pragma once
// The desktop's and the browser's picture decoding, as the texture cache decodes what it draws:
// PNG files row by row through libpng (strictly: a wrong check value of the image data is damage
// too), without ever holding the whole picture; JPEG files, and PNG files that can only be read
// whole (interlaced ones), through SDL_image.
#include "engine/core/image_decoder.h"

namespace velkoro::engine::sdl {

class SdlImageDecoder : public ImageDecoder {
 public:
  std::optional<ImageSize> decode(const std::string& path, int maxSide) const override;
};

}  // namespace velkoro::engine::sdl
