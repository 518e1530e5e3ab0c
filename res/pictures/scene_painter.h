#pragma once
// Paints the game's puzzle pictures from short text descriptions: gradients and simple shapes
// with colour emoji on top, in a 512 x 512 design square scaled to the picture's size.
//
// A description file holds sections, each headed by the picture's file name:
//     [x01.png]
//     title ...                    (read by the authoring tool, ignored here)
//     grid 3                       (the picture is cut into 3 x 3 frames: its side is the
//                                   largest size up to 512 that divides into whole frames)
//     sky #87ceeb #fdebd0          vertical gradient over the whole picture, top to bottom
//     glow X Y R #color            radial glow fading out at radius R
//     circle X Y R #color
//     ellipse X Y RX RY #color
//     rect X Y W H #color [RADIUS]
//     ground Y #color [AMPLITUDE WAVES]   fill below a (wavy) line at height Y
//     stars N #color SEED          N small dots scattered over the upper half
//     stripes Y H #c1 #c2 ...      horizontal bands of height H from Y down
//     arc X Y R WIDTH #c1 #c2 ...  concentric half rings (a rainbow), outermost first
//     emoji 🐪 X Y SIZE [ANGLE]    the emoji centred at (X, Y), SIZE units tall, turned ANGLE
//                                  degrees
//     scatter 🌼 SIZE STEP SEED [Y0 Y1]   the emoji once in every STEP x STEP square of the band
//                                  from Y0 to Y1 (default the whole picture), shifted, sized and
//                                  turned a little at random, so every piece gets some
//     pattern KIND #color SIZE [Y0 Y1]    a repeating pattern over the band: dots, checks,
//                                  diagonal, waves, bricks, grass, scales or ripples, SIZE its
//                                  pitch
//     corners #tl #tr #bl #br [Y0 Y1]   the band shaded between four corner colours
//     objects SIZE SEED Y0 Y1 🌴 ⛺ ...  the emoji in turn, one in each square of the picture's
//                                  grid that lies in the band, shifted, sized and turned a little
//     clipart PATH X Y SIZE [ANGLE]       a clip-art drawing (an SVG file under the clip-art
//                                  folder) fitted into a SIZE square centred at (X, Y)
// '#' at the start of a line is a comment; colours are #rrggbb or #rrggbbaa.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkoro::pictures {

struct Scene {
  std::string name;
  int grid = 0;                                    // 0: not cut (a picture clue)
  int line = 0;                                    // where the section starts
  std::vector<std::vector<std::string>> commands;  // each split into words
  int size() const { return grid > 0 ? 512 - 512 % grid : 512; }
};

// Sections in file order; malformed lines go to `errors` as "line N: ...".
std::vector<Scene> parseScenes(std::string_view text, std::vector<std::string>& errors);

// Draws colour emoji from a font with a single bitmap strike (Noto Color Emoji).
class EmojiFont {
 public:
  // nullptr, with the reason in `error`, when the font cannot be opened.
  static std::unique_ptr<EmojiFont> open(const std::string& path, std::string& error);
  ~EmojiFont();
  EmojiFont(const EmojiFont&) = delete;
  EmojiFont& operator=(const EmojiFont&) = delete;

  struct Bitmap {
    int width = 0, height = 0, stride = 0;
    std::vector<unsigned char> bgra;  // premultiplied, as cairo's ARGB32 wants it
  };
  // The emoji of one code point, or nullptr when the font has none.
  const Bitmap* glyph(char32_t codepoint);

 private:
  EmojiFont() = default;
  struct Impl;
  Impl* impl_ = nullptr;
  std::map<char32_t, std::optional<Bitmap>> cache_;
};

// The scene as PNG file bytes, or nullopt with the reason in `error` (an unknown command, an
// emoji the font lacks, a sequence of several emoji, a clip-art file that does not load).
// `clipartDir` is the folder clip-art paths are read from (the system's clip-art collection).
std::optional<std::string> paintScene(const Scene& scene, EmojiFont& font, std::string& error,
                                      const std::string& clipartDir = "");

}  // namespace velkoro::pictures
