#pragma once
// Reads an image's pixel size from its header, without decoding it, so that layout works the same
// with or without a renderer; and tells a whole image file from a cut-off or made-up one.
#include <istream>
#include <optional>
#include <string>

namespace velkoro::engine {

struct ImageSize {
  int width = 0, height = 0;
};

// PNG and JPEG; nullopt when the file is missing or not an image of those kinds.
std::optional<ImageSize> readImageSize(const std::string& path);
std::optional<ImageSize> readImageSize(std::istream& in);

// The size of a PNG or JPEG file that holds a whole image: a readable header, at most `maxSide`
// pixels each way, and every part of the file in place up to its end marker (a PNG's chunks,
// image data among them, through IEND; a JPEG's segments through the start of its scan, and the
// end-of-image marker last). Nullopt for anything else, a download cut short included.
std::optional<ImageSize> readWholeImage(const std::string& path, int maxSide);
std::optional<ImageSize> readWholeImage(std::istream& in, int maxSide);

}  // namespace velkoro::engine
