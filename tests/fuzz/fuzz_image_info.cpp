// A downloaded picture's header, as the game reads it before keeping the picture (is it a whole
// PNG or JPEG, and of what size) and before laying it out (its size alone): any bytes give a
// size of at least one pixel each way, or none, and a whole image is never larger than asked.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/image_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  constexpr int kMaxSide = 4096;
  std::istringstream header(bytes);
  const auto any = velkoro::engine::readImageSize(header);
  if (any && (any->width <= 0 || any->height <= 0)) __builtin_trap();
  std::istringstream whole(bytes);
  const auto checked = velkoro::engine::readWholeImage(whole, kMaxSide);
  if (checked) {
    if (checked->width <= 0 || checked->height <= 0) __builtin_trap();
    if (checked->width > kMaxSide || checked->height > kMaxSide) __builtin_trap();
    // A whole image has the size its header says.
    if (!any || any->width != checked->width || any->height != checked->height) __builtin_trap();
  }
  return 0;
}
