// velkoro-picture-gen: paints the puzzle pictures of a description file into a folder. A picture
// whose bytes did not change is left alone, so the build only touches what an edit changed.
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/platform/files.h"
#include "res/pictures/scene_painter.h"

using namespace velkoro::pictures;

int main(int argc, char** argv) {
  std::string font, scenes, out, stamp, clipart;
  // Flags and values are read in pairs. A last flag with no value is ignored, an unknown flag is
  // skipped with its value, and a repeated flag keeps its later value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i];
    if (k == "--font") font = argv[i + 1];
    if (k == "--scenes") scenes = argv[i + 1];
    if (k == "--out") out = argv[i + 1];
    if (k == "--stamp") stamp = argv[i + 1];
    if (k == "--clipart") clipart = argv[i + 1];
  }
  if (font.empty() || scenes.empty() || out.empty()) {
    std::cerr << "usage: velkoro-picture-gen --font FILE --scenes FILE --out DIR [--clipart DIR] "
                 "[--stamp FILE]\n";
    return 2;
  }
  std::ifstream in(scenes, std::ios::binary);
  if (!in) {
    std::cerr << "velkoro-picture-gen: cannot read " << scenes << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> errors;
  const auto list = parseScenes(text.str(), errors);
  std::string error;
  auto emoji = EmojiFont::open(font, error);
  if (!emoji) errors.push_back(error);
  int written = 0;
  for (const auto& scene : list) {
    // Without a font nothing can be painted, but the loop is left rather than the program, so the
    // description's own errors are still printed beside the font's.
    if (!emoji) break;
    auto png = paintScene(scene, *emoji, error, clipart);
    if (!png) {
      errors.push_back(scenes + ":" + std::to_string(scene.line) + ": " + error);
      continue;
    }
    const std::string path = out + "/" + scene.name;
    std::ifstream old(path, std::ios::binary);
    std::stringstream oldBytes;
    if (old) oldBytes << old.rdbuf();
    // Whole files are compared byte for byte. A missing file leaves the stream false and so falls
    // through to the write.
    if (old && oldBytes.str() == *png) continue;
    if (!velkoro::platform::writeFileAtomic(path, *png)) {
      errors.push_back("cannot write " + path);
      continue;
    }
    ++written;
  }
  for (const auto& e : errors) std::cerr << "velkoro-picture-gen: " << e << "\n";
  // Any error ends the run before the stamp is written, so a new stamp means that every picture
  // succeeded. Pictures written before the error stay in place.
  if (!errors.empty()) return 1;
  if (!stamp.empty() &&
      !velkoro::platform::writeFileAtomic(stamp, std::to_string(written) + "\n")) {
    std::cerr << "velkoro-picture-gen: cannot write " << stamp << "\n";
    return 1;
  }
  return 0;
}
