// What a busy level screen costs to draw: a full-screen background, 40 three-tile blocks with
// their shadows and letters, 20 texts and one masked group, at 900 × 1600 pixels in the headless
// opengles2 renderer.
//
// BM_DisplayTree draws it through the display tree and the SDL backend. BM_PlainSdlFloor draws
// the same textures with the same SDL calls from a list made once, with no tree to walk and no
// caches to ask: what any renderer of this scene on SDL must spend, the floor we compare against.
// Both wait for the renderer to finish each frame (one pixel read back).
//
//   LP_NUM_THREADS=2 build/bench/velkoro_sdl_bench
//
// LP_NUM_THREADS (llvmpipe's rendering threads) is 2 unless set; SDL_VIDEODRIVER is offscreen.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/display.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/text/text_layout.h"

namespace {

using namespace velkoro;
using engine::Affine;
using engine::Color;

// Two sets of units run through the bench: pixels for the output and content units for the scene.
// The ratios are 900 / 800 = 1.125 and 1600 / 1422 = about 1.1252, so the content fills the output
// almost exactly.
constexpr int kPixelW = 900, kPixelH = 1600;
constexpr double kContentW = 800, kContentH = 1422;
constexpr double kTile = 72;
constexpr int kTileImage = 76;  // outlines overlap their neighbours by 2 units a side
constexpr const char* kFont = "DroidArabicKufi-Bold";

// ---- the scene, described once for both drawings ----

struct TileSpec {
  double x, y;  // centre, in the block's coordinates
  std::string letter;
};
struct BlockSpec {
  // Where the tiles' offsets start from. The first tile of a block has offset (0, 0), so this is
  // also that tile's centre.
  double x, y;
  std::vector<TileSpec> tiles;
};
struct TextSpec {
  // The centre of the text in content units: textQuad() steps back half the layout's width and
  // height from it.
  double x, y, size;
  std::string text;
};
struct SceneSpec {
  std::vector<BlockSpec> blocks;
  std::vector<TextSpec> texts;
  // Centre and side of the masked picture in content units. The round mask is fitted to the same
  // square, and the masked tiles' offsets count from the same centre.
  double maskedX = 400, maskedY = 1100, picture = 300;
  std::vector<TileSpec> maskedTiles;
};

const Color kTileTint{1, 0.97f, 0.9f, 1};
const Color kLetter{0x23 / 255.f, 0x3c / 255.f, 0x5d / 255.f, 1};
const Color kTextColour{0.2f, 0.2f, 0.25f, 1};

// Builds the same scene on every call, which lets both drawings be compared pixel by pixel. The
// counter n runs on through all blocks: 40 blocks use 120 letters, so the masked tiles start at
// letters[120 % 28], which is letters[8].
SceneSpec sceneSpec() {
  const char* letters[] = {"ا", "ب", "ت", "ث", "ج", "ح", "خ", "د", "ذ", "ر", "ز", "س", "ش", "ص",
                           "ض", "ط", "ظ", "ع", "غ", "ف", "ق", "ك", "ل", "م", "ن", "ه", "و", "ي"};
  const char* lines[] = {"مرحلة 12",   "لغز يومي: 5/3",   "مقابل 30 قطعة ذهبية",
                         "3 Feb 2017", "حيوانات المزرعة", "كلمات: 4/7",
                         "تلميح",      "برنقوز"};
  SceneSpec s;
  int n = 0;
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 5; ++col) {
      // Two cells with their overlapping images span 72 + 76 = 148 units, so a step of 150 leaves
      // 2 between blocks. A shadow reaches further: the first block's ends at 70 + 3 + 72 + 38 =
      // 183, while the next block's tile begins at 220 - 38 = 182. The order of the blocks
      // therefore shows in the picture and must be the same in both drawings.
      BlockSpec b{70 + col * 150.0, 190 + row * 150.0, {}};
      // An L of three cells.
      for (auto [cx, cy] : {std::pair{0, 0}, {1, 0}, {0, 1}})
        b.tiles.push_back({cx * kTile, cy * kTile, letters[n++ % 28]});
      s.blocks.push_back(b);
    }
  for (int i = 0; i < 20; ++i)
    s.texts.push_back({i % 2 ? 250.0 : 550.0, 60 + i * 68.0, 30 + (i % 3) * 4.0, lines[i % 8]});
  // Offsets of 40 put the centres 80 apart, so these 76-unit tiles do not touch, unlike the tiles
  // within a block.
  for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}})
    s.maskedTiles.push_back({dx * 40.0, dy * 40.0, letters[n++ % 28]});
  return s;
}

// ---- images, made on the spot ----

struct Images {
  // Named after the process id, so that two runs at once do not share files. main() removes it at
  // the end.
  std::filesystem::path dir;
  std::string background, tile, shadow, picture, circle;
};

// Calls pixel(x, y, p) for each pixel, row by row, with p at its four RGBA bytes, then writes the
// PNG and returns its path. A failed write ends the program, so callers need not check the path.
std::string png(const std::filesystem::path& dir, const char* name, int w, int h, auto&& pixel) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixel(x, y, &px[(static_cast<size_t>(y) * w + x) * 4]);
  std::string path = (dir / name).string();
  if (!engine::sdl::writePng(path, px.data(), w, h)) std::exit(1);
  return path;
}

// Coverage of a rounded square of side n and corner radius r at pixel (x, y).
double roundedCover(int x, int y, int n, double r) {
  double px = x + 0.5, py = y + 0.5;
  // The nearest point of the square shrunk by r on each side; the distance to it, taken from r,
  // gives an edge one pixel soft. With n = 76 and r = 12, pixel (0, 38) is 11.5 away and gets 12 -
  // 11.5 + 0.5 = 1, while the corner pixel (0, 0) is about 16.3 away and gets 0. r must not exceed
  // n / 2, or the bounds given to clamp would cross.
  double cx = std::clamp(px, r, n - r), cy = std::clamp(py, r, n - r);
  return std::clamp(r - std::hypot(px - cx, py - cy) + 0.5, 0.0, 1.0);
}

const Images& images() {
  // Made on the first call and kept for the whole run, so every drawing loads the same files and
  // no benchmark writes them again.
  static Images im = [] {
    Images i;
    i.dir =
        std::filesystem::temp_directory_path() / ("velkoro-sdl-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(i.dir);
    // Twice the content size in each direction. Green climbs from 200 to 239 down the picture, and
    // blue alternates between 60 and 72 in squares of 80 pixels.
    i.background = png(i.dir, "bg.png", 1600, 2844, [](int x, int y, uint8_t* p) {
      p[0] = 255;
      p[1] = static_cast<uint8_t>(200 + 40 * y / 2844);
      p[2] = static_cast<uint8_t>(60 + ((x / 80 + y / 80) % 2) * 12);
      p[3] = 255;
    });
    // White with a darker band, 215, in the bottom nine rows (67 to 75). The drawings tint it with
    // kTileTint, and only alpha carries the rounded outline.
    i.tile = png(i.dir, "tile.png", kTileImage, kTileImage, [](int x, int y, uint8_t* p) {
      p[0] = p[1] = p[2] = static_cast<uint8_t>(255 - (y > 66) * 40);
      p[3] = static_cast<uint8_t>(std::lround(255 * roundedCover(x, y, kTileImage, 12)));
    });
    i.shadow = png(i.dir, "shadow.png", kTileImage, kTileImage, [](int x, int y, uint8_t* p) {
      p[0] = p[1] = p[2] = 0;
      p[3] = static_cast<uint8_t>(std::lround(80 * roundedCover(x, y, kTileImage, 12)));
    });
    i.picture = png(i.dir, "picture.png", 512, 512, [](int x, int y, uint8_t* p) {
      p[0] = static_cast<uint8_t>(x / 2);
      p[1] = static_cast<uint8_t>(y / 2);
      p[2] = static_cast<uint8_t>(((x / 64 + y / 64) % 2) * 200);
      p[3] = 255;
    });
    // Coverage is stored as grey with full alpha, because this picture is used as a mask by its
    // luminance. load() turns the grey into alpha for the plain drawing.
    i.circle = png(i.dir, "circle.png", 600, 600, [](int x, int y, uint8_t* p) {
      double c = std::clamp(299.5 - std::hypot(x + 0.5 - 300, y + 0.5 - 300) + 0.5, 0.0, 1.0);
      p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(255 * c));
      p[3] = 255;
    });
    return i;
  }();
  return im;
}

// Both drawings take their text style from here; a change made in only one of them would show up
// as differing pixels.
text::TextStyle textStyle(double size) {
  text::TextStyle s;
  s.family = kFont;
  s.size = size;
  s.align = text::Align::Center;
  return s;
}

engine::ContentArea area() {
  return engine::ContentArea::fit(kContentW, kContentH, kPixelW, kPixelH);
}

// ---- through the display tree ----

std::shared_ptr<engine::Group> buildTree(text::TextEngine& te, const SceneSpec& s) {
  using namespace engine;
  const Images& im = images();
  auto stage = std::make_shared<Group>();
  auto bg = std::make_shared<ImageObject>(im.background, 1600, 2844);
  bg->x = kContentW / 2;
  bg->y = kContentH / 2;
  bg->setWidth(area().actualWidth());
  bg->setHeight(area().actualHeight());
  stage->insert(bg);

  // Tile image first, letter second, both centred on the cell. tileQuads() adds its quads in the
  // same order.
  auto addTile = [&](Group& tiles, const TileSpec& t) {
    auto cell = std::make_shared<Group>();
    cell->x = t.x;
    cell->y = t.y;
    auto img = std::make_shared<ImageObject>(im.tile, kTileImage, kTileImage);
    img->fill = kTileTint;
    cell->insert(img);
    auto letter = std::make_shared<TextObject>(&te, t.letter, textStyle(46));
    letter->fill = kLetter;
    cell->insert(letter);
    tiles.insert(cell);
  };

  auto board = std::make_shared<Group>();
  stage->insert(board);
  for (const BlockSpec& b : s.blocks) {
    auto block = std::make_shared<Group>();
    block->x = b.x;
    block->y = b.y;
    // All shadows of a block go into one group ahead of its tiles, so a shadow never darkens a
    // tile of its own block. The offset (3, 5) is repeated in PlainSdl::build() and the two must
    // agree.
    auto shadows = std::make_shared<Group>();
    shadows->x = 3;
    shadows->y = 5;
    for (const TileSpec& t : b.tiles) {
      auto sh = std::make_shared<ImageObject>(im.shadow, kTileImage, kTileImage);
      sh->x = t.x;
      sh->y = t.y;
      shadows->insert(sh);
    }
    block->insert(shadows);
    auto tiles = std::make_shared<Group>();
    for (const TileSpec& t : b.tiles) addTile(*tiles, t);
    block->insert(tiles);
    board->insert(block);
  }

  auto header = std::make_shared<Group>();
  for (const TextSpec& t : s.texts) {
    auto txt = std::make_shared<TextObject>(&te, t.text, textStyle(t.size));
    txt->x = t.x;
    txt->y = t.y;
    txt->fill = kTextColour;
    header->insert(txt);
  }
  stage->insert(header);

  auto masked = std::make_shared<Group>();
  masked->x = s.maskedX;
  masked->y = s.maskedY;
  auto pic = std::make_shared<ImageObject>(im.picture, 512, 512);
  pic->setWidth(s.picture);
  pic->setHeight(s.picture);
  masked->insert(pic);
  auto maskedTiles = std::make_shared<Group>();
  for (const TileSpec& t : s.maskedTiles) addTile(*maskedTiles, t);
  masked->insert(maskedTiles);
  Mask m;
  m.path = im.circle;
  m.width = m.height = 600;
  // Brings the 600-pixel circle to the picture's side: 300 / 600 = 0.5.
  m.xScale = m.yScale = s.picture / 600;
  masked->mask = m;
  stage->insert(masked);
  return stage;
}

engine::BackendOptions backendOptions() {
  engine::BackendOptions o;
  o.headless = true;
  o.pixelWidth = kPixelW;
  o.pixelHeight = kPixelH;
  o.renderer = "opengles2";
  return o;
}

void BM_DisplayTree(benchmark::State& state) {
  engine::sdl::SdlBackend backend(backendOptions());
  // The renderer's name is checked too, so that times from some other renderer are never reported
  // as opengles2 times.
  if (!backend.ok() || backend.rendererName() != "opengles2") {
    state.SkipWithError("no headless opengles2 renderer");
    return;
  }
  // Declared before the tree because the text objects are given its address; locals are destroyed
  // in reverse order, so it outlives them.
  text::TextEngine te;
  auto stage = buildTree(te, sceneSpec());
  backend.render(*stage, area());  // uploads the images and the texts' pictures
  backend.finish();
  for (auto _ : state) {
    // The same tree again would not be drawn again: each frame is drawn as if it had changed.
    backend.drawNextFrame();
    backend.render(*stage, area());
    backend.finish();
  }
}
// Real time is measured because the renderer works on threads of its own, whose work the main
// thread's CPU time would leave out.
BENCHMARK(BM_DisplayTree)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// A picture puzzle's board: 40 tiles cut from one picture, each under its own outline mask (the
// background and texts as above are left out, to see what the masks cost).
void BM_MaskedPictureTiles(benchmark::State& state) {
  using namespace engine;
  sdl::SdlBackend backend(backendOptions());
  if (!backend.ok() || backend.rendererName() != "opengles2") {
    state.SkipWithError("no headless opengles2 renderer");
    return;
  }
  const Images& im = images();
  auto stage = std::make_shared<Group>();
  auto sheet = std::make_shared<ImageSheet>();
  sheet->path = im.picture;
  sheet->width = sheet->height = 512;
  // A 7 by 7 grid of 72-pixel frames, one pixel apart. The last one starts at 6 * 73 = 438 and
  // ends at 510, inside the 512-pixel picture.
  for (int i = 0; i < 49; ++i) sheet->frames.push_back({(i % 7) * 73, (i / 7) * 73, 72, 72});
  for (int i = 0; i < 40; ++i) {
    auto tile = std::make_shared<ImageObject>(sheet, i + 1);
    tile->x = 80 + (i % 8) * 85;
    tile->y = 200 + (i / 8) * 85;
    Mask m;
    m.path = im.tile;
    m.width = m.height = kTileImage;
    // The outline is turned by 0, 90, 180 and 270 degrees in rotation, so neighbouring tiles in a
    // row have differently turned masks.
    m.rotation = 90 * (i % 4);
    tile->mask = m;
    stage->insert(tile);
  }
  backend.render(*stage, area());
  backend.finish();
  for (auto _ : state) {
    // The same tree again would not be drawn again: each frame is drawn as if it had changed.
    backend.drawNextFrame();
    backend.render(*stage, area());
    backend.finish();
  }
}
BENCHMARK(BM_MaskedPictureTiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// ---- the floor: the same calls from a list ----

class PlainSdl {
 public:
  // Each failed step returns early and leaves r_ null, which is what ok() reports. The destructor
  // still runs on such a half-made object, hence its null checks.
  PlainSdl() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    // SDL 2 leaves batching off by default when a program asks for a particular driver. Without
    // this hint the floor could pay for draw calls that a batching renderer joins together.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    window_ = SDL_CreateWindow("floor", 0, 0, kPixelW, kPixelH, SDL_WINDOW_HIDDEN);
    if (!window_) return;
    // Picks the driver by name and passes its index. An index of -1 would let SDL fall back to
    // another driver, and the times would then mean something else.
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
      SDL_RendererInfo info;
      if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == "opengles2")
        r_ = SDL_CreateRenderer(window_, i, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!r_) return;
    // All three layers have the size of the output, so one rectangle, maskArea_, serves as both
    // source and destination when one is copied onto another.
    frame_ = target(kPixelW, kPixelH);
    content_ = target(kPixelW, kPixelH);
    coverage_ = target(kPixelW, kPixelH);
    // Result = source + destination * (1 - source alpha). Drawing with normal blending onto a
    // transparent layer already multiplies colour by alpha: red 200 at half alpha is stored as
    // 100. Blending that layer normally again would halve it to 50.
    premultiplied_ = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Result = destination * source alpha, for colour and alpha alike. The source's own colour is
    // ignored, so only the alpha of the coverage layer matters.
    multiply_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA,
                                           SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                           SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    build(sceneSpec());
  }
  // Textures go before the renderer they belong to, and the renderer before its window. SDL is
  // shut down too, so only one such object should live at a time.
  ~PlainSdl() {
    for (SDL_Texture* t : owned_) SDL_DestroyTexture(t);
    if (r_) SDL_DestroyRenderer(r_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  bool ok() const { return r_ != nullptr; }

  // Draws the whole scene into frame_ and leaves it as the render target, which finish() relies
  // on. Nothing is presented to the window.
  void drawFrame() {
    SDL_SetRenderTarget(r_, frame_);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    for (const Quad& q : main_) draw(q);
    // The masked group: drawn alone into a layer, the mask's coverage multiplied in, composited.
    SDL_SetRenderTarget(r_, content_);
    // Set again after each change of target, since SDL does not carry the clip rectangle over to
    // the newly set one.
    SDL_RenderSetClipRect(r_, &maskArea_);
    clearArea();
    for (const Quad& q : masked_) draw(q);
    SDL_SetRenderTarget(r_, coverage_);
    SDL_RenderSetClipRect(r_, &maskArea_);
    clearArea();
    // The circle replaces what is there instead of blending, so its alpha lands in the layer
    // unchanged. Pixels at the rim of maskArea_ that the quad misses keep the 0 from clearArea().
    SDL_SetTextureBlendMode(maskQuad_.tex, SDL_BLENDMODE_NONE);
    draw(maskQuad_);
    SDL_SetRenderTarget(r_, content_);
    SDL_RenderSetClipRect(r_, &maskArea_);
    SDL_SetTextureBlendMode(coverage_, multiply_);
    SDL_RenderCopy(r_, coverage_, &maskArea_, &maskArea_);
    SDL_SetRenderTarget(r_, frame_);
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetTextureBlendMode(content_, premultiplied_);
    SDL_RenderCopy(r_, content_, &maskArea_, &maskArea_);
  }
  // Reading a pixel makes SDL send its queued draws and wait for their result. Without it the
  // timed loop would measure little more than the queuing of commands.
  void finish() {
    uint8_t px[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r_, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
  }
  std::vector<uint8_t> pixels() {
    std::vector<uint8_t> px(static_cast<size_t>(kPixelW) * kPixelH * 4);
    SDL_SetRenderTarget(r_, frame_);
    SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), kPixelW * 4);
    return px;
  }

 private:
  // Corners run top left, top right, bottom right, bottom left; the indices in draw() depend on
  // this order. The texture is only borrowed, as owned_ keeps it for the destructor.
  struct Quad {
    SDL_Texture* tex;
    SDL_Vertex v[4];
  };

  SDL_Texture* target(int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    owned_.push_back(t);
    return t;
  }
  // Expects rows packed without padding, w * 4 bytes each, with alpha not yet multiplied into the
  // colours, as normal blending needs.
  SDL_Texture* upload(const uint8_t* rgba, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(t, nullptr, rgba, w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    owned_.push_back(t);
    return t;
  }
  // An image file as a texture; as a mask, white with the luminance as alpha.
  SDL_Texture* load(const std::string& path, bool mask = false) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    std::vector<uint8_t> px(static_cast<size_t>(s->w) * s->h * 4);
    for (int y = 0; y < s->h; ++y) {
      // A surface's rows may be padded, so pitch can exceed w * 4. Copying row by row gives the
      // packed pixels upload() expects.
      const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
      std::memcpy(&px[static_cast<size_t>(y) * s->w * 4], row, static_cast<size_t>(s->w) * 4);
    }
    if (mask)
      for (size_t i = 0; i < px.size(); i += 4) {
        // The weights add up to 256, so after the shift white stays 255 and black 0. The next line
        // multiplies in the file's own alpha, with 127 added to round to nearest.
        int lum = (px[i] * 54 + px[i + 1] * 183 + px[i + 2] * 19) >> 8;
        px[i + 3] = static_cast<uint8_t>((lum * px[i + 3] + 127) / 255);
        px[i] = px[i + 1] = px[i + 2] = 255;
      }
    SDL_Texture* t = upload(px.data(), s->w, s->h);
    SDL_FreeSurface(s);
    return t;
  }

  static SDL_Color colour(const Color& c) {
    auto b = [](float v) {
      return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
  }
  // A quad over a box in content units, mapped to pixels; texts are put on whole pixels.
  Quad quad(SDL_Texture* tex, double x0, double y0, double x1, double y1, SDL_Color c,
            bool snap = false) {
    const engine::ContentArea a = area();
    double px0 = x0 * a.scale + a.offsetX, py0 = y0 * a.scale + a.offsetY;
    double px1 = x1 * a.scale + a.offsetX, py1 = y1 * a.scale + a.offsetY;
    // Moves the whole box by the rounding of its top left corner rather than rounding each edge,
    // so its size stays the same. A text from 100.3 to 150.3 goes to 100 to 150, and its texels
    // fall on whole pixels.
    if (snap) {
      double dx = std::round(px0) - px0, dy = std::round(py0) - py0;
      px0 += dx, px1 += dx, py0 += dy, py1 += dy;
    }
    auto f = [](double v) { return static_cast<float>(v); };
    return {tex,
            {{{f(px0), f(py0)}, c, {0, 0}},
             {{f(px1), f(py0)}, c, {1, 0}},
             {{f(px1), f(py1)}, c, {1, 1}},
             {{f(px0), f(py1)}, c, {0, 1}}}};
  }
  // Rasterizes at the output's scale, then divides the bitmap's size by that scale to get its box,
  // so quad() maps it back one texel to one pixel: at 1.125, 90 texels are 80 units and again 90
  // pixels. Centring uses the layout's size, not the bitmap's. Each call makes a texture of its
  // own, even for a repeated letter, but only while the scene is built.
  Quad textQuad(const std::string& s, double size, double x, double y, const Color& c) {
    auto layout = te_.layout(s, textStyle(size));
    text::Bitmap bmp = te_.rasterize(*layout, area().scale);
    SDL_Texture* t = upload(bmp.rgba.data(), bmp.width, bmp.height);
    double x0 = x - layout->width / 2, y0 = y - layout->height / 2;
    return quad(t, x0, y0, x0 + bmp.width / area().scale, y0 + bmp.height / area().scale, colour(c),
                true);
  }
  void tileQuads(std::vector<Quad>& out, double x, double y, const std::string& letter) {
    double h = kTileImage / 2.0;
    out.push_back(quad(tile_, x - h, y - h, x + h, y + h, colour(kTileTint)));
    out.push_back(textQuad(letter, 46, x, y, kLetter));
  }

  // Turns the scene into flat lists whose order is the drawing order, so it has to follow
  // buildTree(). Groups become plain sums of offsets here. tile_ must be loaded before the first
  // tileQuads(), which reads it.
  void build(const SceneSpec& s) {
    const Images& im = images();
    SDL_Texture* bg = load(im.background);
    // An opaque picture needs no blending; any program that knows its background is opaque says so.
    SDL_SetTextureBlendMode(bg, SDL_BLENDMODE_NONE);
    tile_ = load(im.tile);
    SDL_Texture* shadow = load(im.shadow);
    SDL_Texture* picture = load(im.picture);
    SDL_Texture* circle = load(im.circle, /*mask=*/true);
    const engine::ContentArea a = area();
    SDL_Color white{255, 255, 255, 255};
    main_.push_back(quad(bg, a.screenOriginX(), a.screenOriginY(),
                         a.screenOriginX() + a.actualWidth(), a.screenOriginY() + a.actualHeight(),
                         white));
    double h = kTileImage / 2.0;
    for (const BlockSpec& b : s.blocks) {
      for (const TileSpec& t : b.tiles) {
        double x = b.x + 3 + t.x, y = b.y + 5 + t.y;
        main_.push_back(quad(shadow, x - h, y - h, x + h, y + h, white));
      }
      for (const TileSpec& t : b.tiles) tileQuads(main_, b.x + t.x, b.y + t.y, t.letter);
    }
    for (const TextSpec& t : s.texts)
      main_.push_back(textQuad(t.text, t.size, t.x, t.y, kTextColour));
    double p = s.picture / 2;
    masked_.push_back(
        quad(picture, s.maskedX - p, s.maskedY - p, s.maskedX + p, s.maskedY + p, white));
    for (const TileSpec& t : s.maskedTiles)
      tileQuads(masked_, s.maskedX + t.x, s.maskedY + t.y, t.letter);
    maskQuad_ = quad(circle, s.maskedX - p, s.maskedY - p, s.maskedX + p, s.maskedY + p, white);
    // The pixels the mask covers, whole.
    double x0 = (s.maskedX - p) * a.scale + a.offsetX, y0 = (s.maskedY - p) * a.scale + a.offsetY;
    double x1 = (s.maskedX + p) * a.scale + a.offsetX, y1 = (s.maskedY + p) * a.scale + a.offsetY;
    // Rounded outwards so that partly covered edge pixels are included. At a scale of 1.125 with
    // no offset, 250 to 550 becomes 281.25 to 618.75, which gives x = 281 and a width of 619 - 281
    // = 338.
    maskArea_ = {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                 static_cast<int>(std::ceil(x1)) - static_cast<int>(std::floor(x0)),
                 static_cast<int>(std::ceil(y1)) - static_cast<int>(std::floor(y0))};
  }

  void draw(const Quad& q) {
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r_, q.tex, q.v, 4, kIdx, 6);
  }
  // Fills just the mask's rectangle, since SDL_RenderClear ignores the clip and would clear the
  // whole layer. Blending must be off: transparent black blended over old pixels would leave them
  // as they were.
  void clearArea() {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderFillRect(r_, &maskArea_);
  }

  text::TextEngine te_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* r_ = nullptr;
  SDL_Texture *frame_ = nullptr, *content_ = nullptr, *coverage_ = nullptr, *tile_ = nullptr;
  SDL_BlendMode premultiplied_{}, multiply_{};
  std::vector<SDL_Texture*> owned_;
  std::vector<Quad> main_, masked_;
  Quad maskQuad_{};
  SDL_Rect maskArea_{};
};

void BM_PlainSdlFloor(benchmark::State& state) {
  PlainSdl floor;
  if (!floor.ok()) {
    state.SkipWithError("no headless opengles2 renderer");
    return;
  }
  // One frame outside the timing, as in the other benchmarks, so that first-use costs do not
  // count.
  floor.drawFrame();
  floor.finish();
  for (auto _ : state) {
    floor.drawFrame();
    floor.finish();
  }
}
BENCHMARK(BM_PlainSdlFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// How many pixels the two drawings disagree on (by more than one unit in some channel): the floor
// must draw the same picture for the comparison to mean anything.
long differingPixels() {
  std::vector<uint8_t> floorPx, treePx;
  {
    // The inner scope closes this renderer and shuts SDL down before the backend below starts its
    // own. A result of -1 means the pictures could not be compared, not that they differ.
    PlainSdl floor;
    if (!floor.ok()) return -1;
    floor.drawFrame();
    floorPx = floor.pixels();
  }
  {
    engine::sdl::SdlBackend backend(backendOptions());
    if (!backend.ok()) return -1;
    text::TextEngine te;
    auto stage = buildTree(te, sceneSpec());
    backend.render(*stage, area());
    treePx = backend.readFrame();
  }
  if (floorPx.size() != treePx.size()) return -1;
  // VELKORO_BENCH_SHOTS=DIR keeps both pictures, to look at what is measured.
  if (const char* dir = std::getenv("VELKORO_BENCH_SHOTS")) {
    engine::sdl::writePng(std::string(dir) + "/tree.png", treePx.data(), kPixelW, kPixelH);
    engine::sdl::writePng(std::string(dir) + "/floor.png", floorPx.data(), kPixelW, kPixelH);
  }
  long n = 0;
  // The break counts a pixel once, however many channels differ. Values 100 and 101 pass as equal,
  // 100 and 102 do not.
  for (size_t i = 0; i < floorPx.size(); i += 4)
    for (int c = 0; c < 4; ++c)
      if (std::abs(floorPx[i + c] - treePx[i + c]) > 1) {
        ++n;
        break;
      }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a value the user has already set. These calls come first because
  // differingPixels() below already starts SDL and the renderer, which read them.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  benchmark::AddCustomContext("LP_NUM_THREADS", std::getenv("LP_NUM_THREADS"));
  // Runs before any benchmark, so the count stands in the report's heading beside the times it
  // qualifies. A high count means the two drawings are not doing the same work.
  benchmark::AddCustomContext("differing pixels (tree vs floor)",
                              std::to_string(differingPixels()));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(images().dir);
  return 0;
}
