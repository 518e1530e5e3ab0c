#pragma once
// Reads an image's pixel size from its header, without decoding it, so that layout works the same
// with or without a renderer.
#include <optional>
#include <string>

namespace velkoro::engine {

struct ImageSize {
  int width = 0, height = 0;
};

// PNG and JPEG; nullopt when the file is missing or not an image of those kinds.
std::optional<ImageSize> readImageSize(const std::string& path);

}  // namespace velkoro::engine
