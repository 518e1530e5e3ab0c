#pragma once
// Decoding a picture file through to its last pixel, to tell an image that draws from one whose
// header and layout are sound but whose pixel data is damaged (a cut or corrupted compressed
// stream). Only a backend that draws can decode; the rules that keep downloaded pictures use it
// through this interface, never a drawing library of their own.
#include <optional>
#include <string>

#include "engine/core/image_info.h"

namespace velkoro::engine {

class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;
  // The size of the PNG or JPEG image in the file at `path` when it is a whole file of at most
  // `maxSide` pixels each way (readWholeImage) and every pixel of it decodes; nullopt otherwise.
  // A picture larger than `maxSide` is refused from its header, before anything is decoded.
  virtual std::optional<ImageSize> decode(const std::string& path, int maxSide) const = 0;
};

}  // namespace velkoro::engine
