/*
 * Turns a text of scene descriptions into pictures and returns each as PNG bytes. Parsing only
 * splits lines into words under their scene heading and collects errors; arguments are checked
 * when the scene is painted. Painting runs the commands in order on one cairo surface in a 512 by
 * 512 coordinate space, so later ones cover earlier ones, and the first failing command ends the
 * scene without a picture. Emoji come as colour bitmaps from a FreeType face and are cached in the
 * font object, which must therefore outlive the painting; clip art is drawn by librsvg.
 */
#include "res/pictures/scene_painter.h"

#include <cairo.h>
#include <ft2build.h>
#include <librsvg/rsvg.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace velkoro::pictures {

namespace {

std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    // Blanks at the end of the line leave i == j here, and no empty word is added.
    if (j > i) out.emplace_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// Channels run from 0 to 1 as cairo wants them; the default is opaque black.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
};

// Reads #RRGGBB or #RRGGBBAA. "#FF800080" gives red 1, green 128 / 255 = 0.502, blue 0 and alpha
// 0.502; with six digits the loop ends after three pairs and alpha stays 255. Other lengths are
// nullopt, which lets the caller try the word as a number.
std::optional<Rgba> colour(const std::string& s) {
  if (s.size() != 7 && s.size() != 9) return std::nullopt;
  if (s[0] != '#') return std::nullopt;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t k = 0; k * 2 + 1 < s.size(); ++k) {
    char* end = nullptr;
    const std::string part = s.substr(1 + k * 2, 2);
    v[k] = static_cast<unsigned>(std::strtoul(part.c_str(), &end, 16));
    // strtoul stops at the first character it cannot use, so a pair such as "1G" leaves `end`
    // short and the word is refused.
    if (end != part.c_str() + 2) return std::nullopt;
  }
  return Rgba{v[0] / 255.0, v[1] / 255.0, v[2] / 255.0, v[3] / 255.0};
}

// The whole word must be a number: "12px" is nullopt because strtod stops at the p. The empty text
// needs its own test, as there `end` equals the end of the string.
std::optional<double> num(const std::string& s) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (s.empty() || end != s.c_str() + s.size()) return std::nullopt;
  return v;
}

// The code points of a UTF-8 text; the emoji presentation selector is dropped.
std::vector<char32_t> codepoints(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // Strips the length bits from the lead byte: the mask is 0x1F, 0x0F or 0x07 for 2, 3 or 4
    // bytes. The bytes E2 98 80 start with 2, become 0x98 and end as 0x2600.
    char32_t cp = len == 1 ? b : b & (0xFF >> (len + 1));
    // The second bound stops at the end of the text when a sequence is cut short.
    for (int k = 1; k < len && i + k < s.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    // Callers accept an emoji only if exactly one code point is left, so a sign followed by this
    // selector still passes while joined sequences do not.
    if (cp != 0xFE0F) out.push_back(cp);
    i += len;
  }
  return out;
}

void setColour(cairo_t* cr, const Rgba& c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Cairo hands over the PNG in pieces, so each call appends to the string behind `closure`.
cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Reads line by line; a bad line adds an error with its number and reading goes on, so one run
// reports several mistakes. Scenes are returned even when there are errors, so the caller has to
// look at `errors`.
std::vector<Scene> parseScenes(std::string_view text, std::vector<std::string>& errors) {
  std::vector<Scene> scenes;
  int n = 0;
  size_t start = 0;
  // A last line without a newline is read too: `end` becomes the text's size and `start` then lies
  // one past it, which ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++n;
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      // The shortest heading is three characters, as in "[a]"; "[]" would give a scene without a
      // name.
      if (line.back() != ']' || line.size() < 3) {
        errors.push_back("line " + std::to_string(n) + ": expected [name.png]");
        continue;
      }
      scenes.push_back({.name = std::string(line.substr(1, line.size() - 2)), .line = n});
      continue;
    }
    if (scenes.empty()) {
      errors.push_back("line " + std::to_string(n) + ": a command before the first [name.png]");
      continue;
    }
    auto w = words(line);
    if (w[0] == "grid") {
      auto g = w.size() == 2 ? num(w[1]) : std::nullopt;
      if (!g || *g < 1 || *g > 16) {
        errors.push_back("line " + std::to_string(n) + ": grid N");
      } else {
        // The fraction is cut off: "grid 3.5" passes the range test and sets 3.
        scenes.back().grid = static_cast<int>(*g);
      }
      continue;
    }
    // These lines are accepted but not kept; in the command list paintScene would refuse them as
    // unknown.
    if (w[0] == "title" || w[0] == "blocks" || w[0] == "seed" || w[0] == "picture-only") continue;
    scenes.back().commands.push_back(std::move(w));
  }
  return scenes;
}

struct EmojiFont::Impl {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
};

// On each failure the half-built font is dropped and its destructor releases what was already
// opened, which is why that one tests every handle. `error` is set only when nullptr is returned.
std::unique_ptr<EmojiFont> EmojiFont::open(const std::string& path, std::string& error) {
  std::unique_ptr<EmojiFont> font(new EmojiFont());
  font->impl_ = new Impl();
  if (FT_Init_FreeType(&font->impl_->lib) != 0) {
    error = "FreeType did not start";
    return nullptr;
  }
  if (FT_New_Face(font->impl_->lib, path.c_str(), 0, &font->impl_->face) != 0) {
    error = "cannot open the emoji font " + path;
    return nullptr;
  }
  // The colour bitmap font has one strike; selecting it is what makes FreeType load its glyphs.
  if (font->impl_->face->num_fixed_sizes < 1 || FT_Select_Size(font->impl_->face, 0) != 0) {
    error = path + " has no bitmap strike";
    return nullptr;
  }
  return font;
}

EmojiFont::~EmojiFont() {
  if (!impl_) return;
  // The face belongs to the library and has to be released before it.
  if (impl_->face) FT_Done_Face(impl_->face);
  if (impl_->lib) FT_Done_FreeType(impl_->lib);
  delete impl_;
}

// Returns the bitmap for a code point, or nullptr if the font cannot supply it in colour. Misses
// are cached as empty entries, so a missing glyph is looked up in the font only once.
const EmojiFont::Bitmap* EmojiFont::glyph(char32_t cp) {
  auto it = cache_.find(cp);
  // The pointer leads into the cache. The "objects" command holds several at once while asking for
  // more, so cache_ must be a container whose entries stay put when others are added.
  if (it != cache_.end()) return it->second ? &*it->second : nullptr;
  std::optional<Bitmap> result;
  FT_Face face = impl_->face;
  const FT_UInt index = FT_Get_Char_Index(face, cp);
  if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_COLOR) == 0 &&
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0 &&
      face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
    const FT_Bitmap& src = face->glyph->bitmap;
    Bitmap b;
    b.width = static_cast<int>(src.width);
    b.height = static_cast<int>(src.rows);
    b.stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, b.width);
    b.bgra.assign(static_cast<size_t>(b.stride) * b.height, 0);
    // Copied row by row because FreeType's pitch and cairo's stride may differ. The pixels need no
    // conversion on a little-endian machine: both sides use premultiplied alpha, and ARGB32 lies
    // in memory as B, G, R, A.
    for (int y = 0; y < b.height; ++y) {
      std::memcpy(&b.bgra[static_cast<size_t>(y) * b.stride], src.buffer + y * src.pitch,
                  static_cast<size_t>(b.width) * 4);
    }
    result = std::move(b);
  }
  auto& slot = cache_[cp] = std::move(result);
  return slot ? &*slot : nullptr;
}

namespace {

// A fixed little generator, so the same seed gives the same picture everywhere.
struct Dice {
  unsigned s;
  // The seed's fraction is dropped, so 7 and 7.9 give the same sequence. The unsigned product
  // wraps around and spreads neighbouring seeds far apart.
  explicit Dice(double seed) : s(static_cast<unsigned>(seed) * 2654435761u + 1) {}
  double next() {
    s = s * 1103515245u + 12345u;
    // Uses the upper 24 bits, since the low bits of such a generator repeat quickly. The result is
    // at least 0 and below 1, so multiplying it by a count gives a valid index.
    return (s >> 8) / double(1 << 24);
  }
};

// Draws the bitmap centred at (x, y) with `size` as its height; the width follows in proportion. A
// bitmap 128 high drawn at size 64 is scaled by 0.5. The angle is in degrees, clockwise on the
// picture.
bool drawEmoji(cairo_t* cr, const EmojiFont::Bitmap& g, double x, double y, double size,
               double angle) {
  // The surface borrows the glyph's pixels without copying them, so the bitmap has to stay alive
  // until the surface is destroyed. The cast only satisfies cairo's signature; the image is just
  // read.
  cairo_surface_t* img = cairo_image_surface_create_for_data(
      const_cast<unsigned char*>(g.bgra.data()), CAIRO_FORMAT_ARGB32, g.width, g.height, g.stride);
  const double scale = size / g.height;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle * M_PI / 180);
  cairo_scale(cr, scale, scale);
  // The offset is in bitmap pixels, as the scale is already in force; it puts the bitmap's middle
  // on the translated origin, around which the rotation turns.
  cairo_set_source_surface(cr, img, -g.width / 2.0, -g.height / 2.0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(img);
  return true;
}

// A repeating pattern in one colour over the band [y0, y1]; false for an unknown kind.
bool drawPattern(cairo_t* cr, const std::string& kind, const Rgba& c, double pitch, double y0,
                 double y1) {
  // The loops below step by the pitch or part of it, so zero or a negative value would never end.
  if (pitch < 4) return false;
  cairo_save(cr);
  // The shapes are laid out past the band's edges so that it fills completely; the clip cuts off
  // the surplus.
  cairo_rectangle(cr, 0, y0, 512, y1 - y0);
  cairo_clip(cr);
  setColour(cr, c);
  cairo_set_line_width(cr, std::max(1.5, pitch / 8));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  bool ok = true;
  if (kind == "dots") {
    int row = 0;
    for (double y = y0 + pitch / 2; y < y1 + pitch; y += pitch, ++row) {
      for (double x = (row % 2) * pitch / 2; x < 512 + pitch; x += pitch) {
        cairo_arc(cr, x, y, pitch / 6, 0, 2 * M_PI);
        cairo_fill(cr);
      }
    }
  } else if (kind == "checks") {
    int row = 0;
    for (double y = y0; y < y1; y += pitch, ++row) {
      // Odd rows start one pitch further in and squares come every two pitches, which gives the
      // chessboard. All squares are gathered in one path and filled together.
      for (double x = (row % 2) * pitch; x < 512; x += 2 * pitch) {
        cairo_rectangle(cr, x, y, pitch, pitch);
      }
    }
    cairo_fill(cr);
  } else if (kind == "diagonal") {
    // The lines run at 45 degrees down to the right, so those that fill the lower left of the band
    // must start left of the picture.
    for (double x = -512; x < 512 + 512; x += pitch) {
      cairo_move_to(cr, x, y0);
      cairo_line_to(cr, x + (y1 - y0), y1);
    }
    cairo_stroke(cr);
  } else if (kind == "waves" || kind == "ripples") {
    const double amp = kind == "waves" ? pitch / 4 : pitch / 8;
    int row = 0;
    for (double y = y0 + pitch / 2; y < y1 + pitch;
         y += pitch / (kind == "waves" ? 1 : 1.6), ++row) {
      // Shifts each row by about a third of a wave against the last, so crests do not line up in
      // columns. One wave is one pitch long.
      const double shift = row * pitch * 0.37;
      cairo_move_to(cr, -pitch, y);
      for (double x = -pitch; x <= 512 + pitch; x += 4) {
        cairo_line_to(cr, x, y + amp * std::sin((x + shift) / pitch * 2 * M_PI));
      }
      cairo_stroke(cr);
    }
  } else if (kind == "bricks") {
    int row = 0;
    for (double y = y0; y < y1; y += pitch / 2, ++row) {
      cairo_move_to(cr, 0, y);
      cairo_line_to(cr, 512, y);
      // Courses are half a pitch high and odd ones are offset by half a brick: at pitch 40 the
      // joints stand at 0, 40, 80 and in the next course at 20, 60, 100.
      for (double x = (row % 2) * pitch / 2; x < 512; x += pitch) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y + pitch / 2);
      }
    }
    cairo_stroke(cr);
  } else if (kind == "grass") {
    // Seeded from the band itself, so the same command draws the same tufts again. Each tuft has
    // three blades from one root, the middle one tallest, at 0.35 to 0.65 of the pitch.
    Dice dice(pitch + y0);
    int row = 0;
    for (double y = y0 + pitch / 2; y < y1 + pitch; y += pitch / 2, ++row) {
      for (double x = (row % 2) * pitch / 2; x < 512 + pitch; x += pitch) {
        const double h = pitch * (0.35 + 0.3 * dice.next());
        const double bx = x + (dice.next() - 0.5) * pitch * 0.4;
        for (int k = -1; k <= 1; ++k) {
          cairo_move_to(cr, bx, y);
          cairo_line_to(cr, bx + k * h * 0.35, y - h * (k == 0 ? 1 : 0.7));
        }
      }
    }
    cairo_stroke(cr);
  } else if (kind == "scales") {
    int row = 0;
    for (double y = y0; y < y1 + pitch; y += pitch / 2, ++row) {
      for (double x = (row % 2) * pitch / 2; x < 512 + pitch; x += pitch) {
        // Without a new sub-path cairo would join each arc to the end of the last with a straight
        // line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, pitch / 2, 0, M_PI);
      }
    }
    cairo_stroke(cr);
  } else {
    // Falls through to the restore, so the clip and line settings are undone for an unknown kind
    // as well.
    ok = false;
  }
  cairo_restore(cr);
  return ok;
}

// The SVG drawn fitted into a square of `size` centred at (x, y); false when it does not load.
bool drawClipart(cairo_t* cr, const std::string& path, double x, double y, double size,
                 double angle, std::string& why) {
  GError* err = nullptr;
  RsvgHandle* svg = rsvg_handle_new_from_file(path.c_str(), &err);
  if (!svg) {
    why = err ? err->message : "it does not load";
    if (err) g_error_free(err);
    return false;
  }
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle * M_PI / 180);
  // The origin is already at the centre, so the box reaches half the size to each side and the
  // rotation turns the drawing about its own middle.
  const RsvgRectangle box{-size / 2, -size / 2, size, size};
  const bool ok = rsvg_handle_render_document(svg, cr, &box, &err);
  cairo_restore(cr);
  if (!ok) {
    why = err ? err->message : "it does not draw";
    if (err) g_error_free(err);
  }
  // Reached whether or not the drawing worked, so the handle is released on both ways.
  g_object_unref(svg);
  return ok;
}

}  // namespace

// Commands fail through `bad`, which only records the error and clears `ok`; nothing returns from
// inside the loop, so the context and surface are released at the end in every case. A failed
// scene gives nullopt with `error` set.
std::optional<std::string> paintScene(const Scene& scene, EmojiFont& font, std::string& error,
                                      const std::string& clipartDir) {
  const int size = scene.size();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  // Commands use coordinates from 0 to 512 whatever the picture's size: at 1024 pixels the factor
  // is 2 and a radius of 50 covers 100 pixels.
  cairo_scale(cr, size / 512.0, size / 512.0);
  setColour(cr, {1, 1, 1, 1});
  cairo_paint(cr);
  bool ok = true;
  for (const auto& w : scene.commands) {
    if (!ok) break;
    const std::string& cmd = w[0];
    auto bad = [&](const std::string& why) {
      error = scene.name + ": " + cmd + ": " + why;
      ok = false;
    };
    std::vector<double> n;
    std::vector<Rgba> colours;
    // Sorts the arguments by kind, so colours and numbers may be mixed: "circle 100 100 50
    // #FF0000" equals "circle #FF0000 100 100 50". Words that are neither are passed over here;
    // commands that need them read `w` by position.
    for (size_t i = 1; i < w.size(); ++i) {
      if (auto c = colour(w[i])) {
        colours.push_back(*c);
      } else if (auto v = num(w[i])) {
        n.push_back(*v);
      }
    }
    if (cmd == "sky" && colours.size() >= 2) {
      cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 512);
      for (size_t k = 0; k < colours.size(); ++k) {
        const auto& c = colours[k];
        // Spreads the colours evenly from top to bottom, three of them at 0, 0.5 and 1. Requiring
        // two colours keeps the divisor from being zero.
        cairo_pattern_add_color_stop_rgba(p, k / double(colours.size() - 1), c.r, c.g, c.b, c.a);
      }
      cairo_set_source(cr, p);
      cairo_paint(cr);
      cairo_pattern_destroy(p);
    } else if (cmd == "glow" && n.size() == 3 && colours.size() == 1) {
      const auto& c = colours[0];
      cairo_pattern_t* p = cairo_pattern_create_radial(n[0], n[1], 0, n[0], n[1], n[2]);
      cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
      // Fades to the same colour at alpha 0, so the rim blends into what is beneath without a tint
      // of its own.
      cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
      cairo_set_source(cr, p);
      cairo_arc(cr, n[0], n[1], n[2], 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    } else if (cmd == "circle" && n.size() == 3 && colours.size() == 1) {
      setColour(cr, colours[0]);
      cairo_arc(cr, n[0], n[1], n[2], 0, 2 * M_PI);
      cairo_fill(cr);
    } else if (cmd == "ellipse" && n.size() == 4 && colours.size() == 1) {
      cairo_save(cr);
      cairo_translate(cr, n[0], n[1]);
      cairo_scale(cr, n[2], n[3]);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      // Restored before filling: the path keeps its stretched shape, while the scale no longer
      // affects what follows.
      cairo_restore(cr);
      setColour(cr, colours[0]);
      cairo_fill(cr);
    } else if (cmd == "rect" && (n.size() == 4 || n.size() == 5) && colours.size() == 1) {
      const double r = n.size() == 5 ? n[4] : 0;
      const double x = n[0], y = n[1], ww = n[2], h = n[3];
      // Four quarter circles, joined by the straight lines cairo adds between them. With radius 0
      // they shrink to points and a plain rectangle is left.
      cairo_new_sub_path(cr);
      cairo_arc(cr, x + ww - r, y + r, r, -M_PI / 2, 0);
      cairo_arc(cr, x + ww - r, y + h - r, r, 0, M_PI / 2);
      cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
      cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
      cairo_close_path(cr);
      setColour(cr, colours[0]);
      cairo_fill(cr);
    } else if (cmd == "ground" && (n.size() == 1 || n.size() == 3) && colours.size() == 1) {
      const double amp = n.size() == 3 ? n[1] : 0, waves = n.size() == 3 ? n[2] : 0;
      cairo_move_to(cr, 0, 512);
      for (int x = 0; x <= 512; x += 4) {
        // The numbers are level, amplitude and wave count: 400, 20 and 2 give an edge between 380
        // and 420 with two full waves across. A single number gives a flat edge.
        cairo_line_to(cr, x, n[0] + amp * std::sin(x / 512.0 * waves * 2 * M_PI));
      }
      cairo_line_to(cr, 512, 512);
      cairo_close_path(cr);
      setColour(cr, colours[0]);
      cairo_fill(cr);
    } else if (cmd == "stars" && n.size() == 2 && colours.size() == 1) {
      // A fixed little generator, so the same seed gives the same sky everywhere.
      unsigned s = static_cast<unsigned>(n[1]) * 2654435761u + 1;
      auto next = [&]() {
        s = s * 1103515245u + 12345u;
        return (s >> 8) / double(1 << 24);
      };
      setColour(cr, colours[0]);
      for (int k = 0; k < static_cast<int>(n[0]); ++k) {
        // The order of the draws decides the sky, so swapping or adding one moves every later
        // star. Stars keep to the upper 300 units and have radii from 1.5 to 4.
        const double x = next() * 512, y = next() * 300, r = 1.5 + next() * 2.5;
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
      }
    } else if (cmd == "stripes" && n.size() == 2 && !colours.empty()) {
      for (size_t k = 0; k < colours.size(); ++k) {
        setColour(cr, colours[k]);
        cairo_rectangle(cr, 0, n[0] + k * n[1], 512, n[1]);
        cairo_fill(cr);
      }
    } else if (cmd == "arc" && n.size() == 4 && !colours.empty()) {
      cairo_set_line_width(cr, n[3]);
      for (size_t k = 0; k < colours.size(); ++k) {
        setColour(cr, colours[k]);
        // Upper half circles from the outside in: radius 200 and width 20 put the colours at 200,
        // 180 and 160, each touching the next.
        cairo_arc(cr, n[0], n[1], n[2] - k * n[3], M_PI, 2 * M_PI);
        cairo_stroke(cr);
      }
    } else if (cmd == "scatter" && w.size() >= 5 && (n.size() == 3 || n.size() == 5)) {
      const auto cps = codepoints(w[1]);
      const EmojiFont::Bitmap* g = cps.size() == 1 ? font.glyph(cps[0]) : nullptr;
      if (!g) {
        bad("\"" + w[1] + "\" is not a single emoji the font has");
        break;
      }
      // Shadows the picture's pixel size; in this branch `size` is the height of one emoji.
      const double size = n[0], stepSize = n[1];
      const double y0 = n.size() == 5 ? n[3] : 0, y1 = n.size() == 5 ? n[4] : 512;
      if (stepSize < 8 || y1 <= y0) {
        bad("STEP below 8 or an empty band");
        break;
      }
      Dice dice(n[2]);
      for (double y = y0; y < y1; y += stepSize) {
        for (double x = 0; x < 512; x += stepSize) {
          const double cx = x + stepSize * (0.2 + 0.6 * dice.next());
          // The last row may be lower than a full step, and the limit keeps its centres in the
          // band: for a band from 0 to 100 and step 40 it starts at 80 and the centres fall
          // between 84 and 96.
          const double cy = y + std::min(stepSize, y1 - y) * (0.2 + 0.6 * dice.next());
          drawEmoji(cr, *g, cx, cy, size * (0.75 + 0.4 * dice.next()), (dice.next() - 0.5) * 40);
        }
      }
    } else if (cmd == "corners" && colours.size() == 4 && (n.empty() || n.size() == 2)) {
      // Each corner its own colour, blended across the band: a sky that warms towards the sun
      // and a ground that darkens away from it, so no two places of the picture share a shade.
      const double y0 = n.size() == 2 ? n[0] : 0, y1 = n.size() == 2 ? n[1] : 512;
      cairo_pattern_t* p = cairo_pattern_create_mesh();
      cairo_mesh_pattern_begin_patch(p);
      cairo_mesh_pattern_move_to(p, 0, y0);
      cairo_mesh_pattern_line_to(p, 512, y0);
      cairo_mesh_pattern_line_to(p, 512, y1);
      cairo_mesh_pattern_line_to(p, 0, y1);
      // The command lists the colours row by row, whereas the patch's corners go round, so the
      // last two change places.
      const int order[4] = {0, 1, 3, 2};  // top left, top right, bottom right, bottom left
      for (int k = 0; k < 4; ++k) {
        const Rgba& c = colours[order[k]];
        cairo_mesh_pattern_set_corner_color_rgba(p, k, c.r, c.g, c.b, c.a);
      }
      cairo_mesh_pattern_end_patch(p);
      cairo_set_source(cr, p);
      cairo_rectangle(cr, 0, y0, 512, y1 - y0);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    } else if (cmd == "objects" && w.size() >= 6 && n.size() >= 4) {
      // Different things, one in each piece's square of the band in turn (the grid the picture
      // is cut into), so that every piece shows something of its own.
      const double size = n[0], y0 = n[2], y1 = n[3];
      std::vector<const EmojiFont::Bitmap*> glyphs;
      // Size, seed and band must be the first four words after the command, as the emoji are read
      // from the sixth word on. The length test guarantees at least one, which the modulo below
      // needs.
      for (size_t k = 5; k < w.size() && ok; ++k) {
        const auto cps = codepoints(w[k]);
        const EmojiFont::Bitmap* g = cps.size() == 1 ? font.glyph(cps[0]) : nullptr;
        if (!g) bad("\"" + w[k] + "\" is not a single emoji the font has");
        glyphs.push_back(g);
      }
      // A missing glyph was stored as nullptr, so the branch must be left before any is drawn.
      if (!ok) break;
      const int cells = scene.grid > 0 ? scene.grid : 4;
      const double cell = 512.0 / cells;
      if (y1 <= y0) {
        bad("an empty band");
        break;
      }
      Dice dice(n[1]);
      size_t next = static_cast<size_t>(dice.next() * glyphs.size());
      // A row is drawn if at least half of it fits the band, with 0.5 of tolerance. With grid 4 a
      // cell is 128: a band from 200 to 512 gets rows at 200 and 328, but not at 456, since 456 +
      // 64 = 520.
      for (double y = y0; y + cell / 2 <= y1 + 0.5; y += cell) {
        for (int col = 0; col < cells; ++col) {
          const double cx = (col + 0.3 + 0.4 * dice.next()) * cell;
          const double cy = y + cell * (0.3 + 0.4 * dice.next());
          // The emoji are taken in turn from a random start, so neighbours in a row differ if the
          // list's entries do.
          drawEmoji(cr, *glyphs[next++ % glyphs.size()], cx, cy, size * (0.8 + 0.3 * dice.next()),
                    (dice.next() - 0.5) * 30);
        }
      }
    } else if (cmd == "pattern" && w.size() >= 4 && colours.size() == 1 &&
               (n.size() == 1 || n.size() == 3)) {
      const double y0 = n.size() == 3 ? n[1] : 0, y1 = n.size() == 3 ? n[2] : 512;
      if (!drawPattern(cr, w[1], colours[0], n[0], y0, y1)) bad("unknown pattern or pitch below 4");
    } else if (cmd == "clipart" && w.size() >= 5 && (n.size() == 3 || n.size() == 4)) {
      std::string why;
      // Any name containing ".." is refused, even "a..b.svg", as is all clip art when no folder
      // was passed.
      if (w[1].find("..") != std::string::npos || clipartDir.empty()) {
        bad("no clip-art folder given, or a path out of it");
        break;
      }
      if (!drawClipart(cr, clipartDir + "/" + w[1], n[0], n[1], n[2], n.size() == 4 ? n[3] : 0,
                       why)) {
        bad(w[1] + ": " + why);
      }
    } else if (cmd == "emoji" && w.size() >= 5 && (n.size() == 3 || n.size() == 4)) {
      const auto cps = codepoints(w[1]);
      if (cps.size() != 1) {
        bad("\"" + w[1] + "\" is not a single emoji");
        break;
      }
      const EmojiFont::Bitmap* g = font.glyph(cps[0]);
      if (!g) {
        bad("the font has no \"" + w[1] + "\"");
        break;
      }
      cairo_surface_t* img =
          cairo_image_surface_create_for_data(const_cast<unsigned char*>(g->bgra.data()),
                                              CAIRO_FORMAT_ARGB32, g->width, g->height, g->stride);
      // The third number is the emoji's height, and the width keeps its proportion; an optional
      // fourth turns it by that many degrees.
      const double scale = n[2] / g->height;
      cairo_save(cr);
      cairo_translate(cr, n[0], n[1]);
      if (n.size() == 4) cairo_rotate(cr, n[3] * M_PI / 180);
      cairo_scale(cr, scale, scale);
      cairo_set_source_surface(cr, img, -g->width / 2.0, -g->height / 2.0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
      cairo_paint(cr);
      cairo_restore(cr);
      cairo_surface_destroy(img);
    } else {
      // A known command with the wrong count of numbers or colours ends here too, because the
      // counts are part of each branch's condition.
      bad("unknown command or wrong arguments");
    }
  }
  std::optional<std::string> png;
  if (ok) {
    // Finishes pending drawing before the pixels are read for the PNG.
    cairo_surface_flush(surface);
    std::string bytes;
    if (cairo_surface_write_to_png_stream(surface, appendPng, &bytes) == CAIRO_STATUS_SUCCESS) {
      png = std::move(bytes);
    } else {
      error = scene.name + ": the PNG could not be written";
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return png;
}

}  // namespace velkoro::pictures
