#include "tools/piece_detail.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velkoro::tool {

bool PieceDetail::plain() const {
  return spread < kPlainSpread && edges < kPlainEdges;
}

bool PieceDetail::lookAlike() const {
  return distinct < kDistinctThreshold;
}

namespace {

// A step between two neighbouring pixels larger than this, in any channel, is an edge; a
// gradient across the whole picture moves by a level or two a pixel and is not.
constexpr int kEdgeStep = 24;
// A piece is looked at shrunk to kSamples x kSamples cells (each one cell's mean colour), the
// way a small piece reads at arm's length: fine patterns blur into their mean colour.
constexpr int kSamples = 12;
constexpr int kCells = kSamples * kSamples;
// An edge share of 1 against 0 weighs as a colour difference of this much.
constexpr double kEdgeWeight = 100.0;
// How much where things lie in the piece (its four quarters' colours) weighs against what
// colours it holds, which counts most: a small figure that falls elsewhere in the piece, or a
// large one moved a little, is the same figure; a large one on the other side is not.
constexpr double kLayoutWeight = 0.5;
// A cell this far (in colour difference) from the piece's ground colour belongs to a figure.
constexpr double kFigureStep = 12.0;
constexpr int kFigureSteps = 16;
constexpr int kDirections = 8;
// The outline's weight: a piece whose edges all run one way against one whose edges all run
// another differs by this much.
constexpr double kOutlineWeight = 40.0;
// A figure covering this share of a piece or more is compared at its full weight; a smaller
// one by its share (a speck is no figure to place a piece by).
constexpr double kFullFigure = 0.25;

struct Lab {
  double l = 0, a = 0, b = 0;
};

// An sRGB colour (over white by its opacity, as the game draws it) in CIELAB, D65 white.
Lab toLab(const unsigned char* p) {
  const double alpha = p[3] / 255.0;
  auto linear = [&](unsigned char ch) {
    const double c = (ch * alpha + 255 * (1 - alpha)) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double r = linear(p[0]), g = linear(p[1]), b = linear(p[2]);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  auto f = [](double t) {
    return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
  };
  const double fx = f(x), fy = f(y), fz = f(z);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// What of a piece is compared: the colours it holds, each channel's cell values sorted (so
// that a figure counts wherever it lies), its quarters' mean colours and its edge share.
struct Look {
  std::array<std::array<double, kCells>, 3> sorted{};
  std::array<Lab, 4> quarters{};
  double edges = 0;
  // The figure: the cells that stand out from the piece's ground (its median colour), their
  // share of the piece and their colours at kFigureSteps even steps of each sorted channel.
  double figureShare = 0;
  std::array<std::array<double, kFigureSteps>, 3> figure{};
  // The figure's outline: how strongly the brightness changes along each of kDirections
  // directions, summed over the piece wherever it lies (a shape, not a place).
  std::array<double, kDirections> outline{};
};

Look makeLook(const std::array<Lab, kCells>& cells, double edges) {
  Look look{.edges = edges};
  std::array<int, 4> count{};
  for (int i = 0; i < kCells; ++i) {
    const Lab& c = cells[i];
    look.sorted[0][i] = c.l;
    look.sorted[1][i] = c.a;
    look.sorted[2][i] = c.b;
    const int q = (i / kSamples) * 2 / kSamples * 2 + (i % kSamples) * 2 / kSamples;
    look.quarters[q].l += c.l;
    look.quarters[q].a += c.a;
    look.quarters[q].b += c.b;
    ++count[q];
  }
  for (auto& channel : look.sorted) std::sort(channel.begin(), channel.end());
  const Lab ground{look.sorted[0][kCells / 2], look.sorted[1][kCells / 2],
                   look.sorted[2][kCells / 2]};
  std::array<std::vector<double>, 3> figure;
  for (const Lab& c : cells) {
    const double dl = c.l - ground.l, da = c.a - ground.a, db = c.b - ground.b;
    if (dl * dl + da * da + db * db < kFigureStep * kFigureStep) continue;
    figure[0].push_back(c.l);
    figure[1].push_back(c.a);
    figure[2].push_back(c.b);
  }
  look.figureShare = double(figure[0].size()) / kCells;
  if (!figure[0].empty()) {
    for (int ch = 0; ch < 3; ++ch) {
      std::sort(figure[ch].begin(), figure[ch].end());
      for (int k = 0; k < kFigureSteps; ++k)
        look.figure[ch][k] = figure[ch][k * figure[ch].size() / kFigureSteps];
    }
  }
  for (int q = 0; q < 4; ++q) {
    look.quarters[q].l /= count[q];
    look.quarters[q].a /= count[q];
    look.quarters[q].b /= count[q];
  }
  return look;
}

// How far apart two looks are, in colour-difference units: the distance between the colours
// they hold (for each channel the mean gap between their sorted values, the least change that
// turns one set of values into the other), the quarters' colour differences and the edge
// shares.
double lookDistance(const Look& p, const Look& q) {
  double held = 0;
  for (int ch = 0; ch < 3; ++ch) {
    double gap = 0;
    for (int i = 0; i < kCells; ++i) gap += std::abs(p.sorted[ch][i] - q.sorted[ch][i]);
    gap /= kCells;
    held += gap * gap;
  }
  double layout = 0;
  for (int i = 0; i < 4; ++i) {
    const double dl = p.quarters[i].l - q.quarters[i].l, da = p.quarters[i].a - q.quarters[i].a,
                 db = p.quarters[i].b - q.quarters[i].b;
    layout += dl * dl + da * da + db * db;
  }
  layout = kLayoutWeight * kLayoutWeight * layout / 4;
  const double de = kEdgeWeight * (p.edges - q.edges);
  // The figures' colours, when both have one, weighed by the smaller one's size.
  double figures = 0;
  if (p.figureShare > 0 && q.figureShare > 0) {
    for (int ch = 0; ch < 3; ++ch) {
      double gap = 0;
      for (int k = 0; k < kFigureSteps; ++k) gap += std::abs(p.figure[ch][k] - q.figure[ch][k]);
      gap /= kFigureSteps;
      figures += gap * gap;
    }
    const double weight = std::min(1.0, std::min(p.figureShare, q.figureShare) / kFullFigure);
    figures *= weight * weight;
  }
  // The outlines, when both pieces have edges enough to show one.
  double turn = 0;
  for (int k = 0; k < kDirections; ++k) turn += std::abs(p.outline[k] - q.outline[k]);
  const double shown = std::min(1.0, std::min(p.edges, q.edges) / kPlainEdges / 2);
  const double outline = kOutlineWeight * turn / 2 * shown;
  return std::sqrt(held + layout + de * de + figures + outline * outline);
}

}  // namespace

std::vector<PieceDetail> measurePieces(const Rgba8& image, int rows, int cols) {
  std::vector<PieceDetail> out;
  if (rows < 1 || cols < 1 || image.width < cols * kSamples || image.height < rows * kSamples)
    return out;
  const int fw = image.width / cols, fh = image.height / rows;
  auto px = [&](int x, int y) {
    return &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
  };
  auto luma = [](const unsigned char* p) {
    // Transparent pixels read as the white the game draws them over.
    const double a = p[3] / 255.0;
    const double r = p[0] * a + 255 * (1 - a), g = p[1] * a + 255 * (1 - a),
                 b = p[2] * a + 255 * (1 - a);
    return 0.299 * r + 0.587 * g + 0.114 * b;
  };
  auto step = [](const unsigned char* p, const unsigned char* q) {
    int d = 0;
    for (int k = 0; k < 4; ++k) d = std::max(d, std::abs(int(p[k]) - int(q[k])));
    return d;
  };
  std::vector<Look> looks;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      double sum = 0, sum2 = 0;
      int edges = 0;
      std::array<Lab, kCells> cells{};
      std::array<int, kCells> count{};
      std::array<double, kDirections> outline{};
      const int x0 = c * fw, y0 = r * fh;
      for (int y = y0; y < y0 + fh; ++y) {
        const int cy = (y - y0) * kSamples / fh;
        for (int x = x0; x < x0 + fw; ++x) {
          const int cell = cy * kSamples + (x - x0) * kSamples / fw;
          const unsigned char* p = px(x, y);
          const double l = luma(p);
          sum += l;
          sum2 += l * l;
          const bool right = x + 1 < x0 + fw && step(p, px(x + 1, y)) > kEdgeStep;
          const bool down = y + 1 < y0 + fh && step(p, px(x, y + 1)) > kEdgeStep;
          edges += right || down;
          if (x > x0 && x + 1 < x0 + fw && y > y0 && y + 1 < y0 + fh) {
            const double gx = luma(px(x + 1, y)) - luma(px(x - 1, y));
            const double gy = luma(px(x, y + 1)) - luma(px(x, y - 1));
            const double m = std::hypot(gx, gy);
            if (m > 2 * kEdgeStep) {
              double angle = std::atan2(gy, gx);
              if (angle < 0) angle += M_PI;
              outline[std::min(kDirections - 1, int(angle / M_PI * kDirections))] += m;
            }
          }
          const Lab lab = toLab(p);
          cells[cell].l += lab.l;
          cells[cell].a += lab.a;
          cells[cell].b += lab.b;
          ++count[cell];
        }
      }
      for (int cell = 0; cell < kCells; ++cell) {
        cells[cell].l /= count[cell];
        cells[cell].a /= count[cell];
        cells[cell].b /= count[cell];
      }
      const double n = double(fw) * fh;
      const double mean = sum / n;
      out.push_back({.frame = r * cols + c + 1,
                     .spread = std::sqrt(std::max(0.0, sum2 / n - mean * mean)),
                     .edges = edges / n});
      looks.push_back(makeLook(cells, edges / n));
      double total = 0;
      for (double v : outline) total += v;
      for (int k = 0; k < kDirections && total > 0; ++k)
        looks.back().outline[k] = outline[k] / total;
    }
  }
  for (size_t i = 0; i < out.size(); ++i) {
    for (size_t j = 0; j < out.size(); ++j) {
      if (i == j) continue;
      const double d = lookDistance(looks[i], looks[j]);
      if (out[i].nearest == 0 || d < out[i].distinct) {
        out[i].distinct = d;
        out[i].nearest = out[j].frame;
      }
    }
  }
  return out;
}

std::vector<std::string> pieceFaults(const std::string& name,
                                     const std::vector<PieceDetail>& pieces) {
  std::vector<std::string> faults;
  std::vector<const PieceDetail*> alike;
  for (const auto& d : pieces) {
    if (d.lookAlike()) alike.push_back(&d);
    if (!d.plain()) continue;
    char figures[96];
    std::snprintf(figures, sizeof figures, "spread %.1f, edges %.1f%%", d.spread, d.edges * 100);
    faults.push_back(name + ": piece " + std::to_string(d.frame) + " has nothing to match (" +
                     figures + ")");
  }
  if (!pieces.empty() && alike.size() > kMostLookAlikes * pieces.size()) {
    std::string list;
    for (const PieceDetail* d : alike) {
      char one[48];
      std::snprintf(one, sizeof one, "%s%d~%d (%.1f)", list.empty() ? "" : ", ", d->frame,
                    d->nearest, d->distinct);
      list += one;
    }
    faults.push_back(name + ": " + std::to_string(alike.size()) + " of " +
                     std::to_string(pieces.size()) +
                     " pieces pass for another piece of the picture (piece~look-alike "
                     "(distance)): " +
                     list);
  }
  return faults;
}

void tally(GridTable& table, int rows, int cols, const std::vector<PieceDetail>& pieces) {
  GridTally& t = table[{rows, cols}];
  ++t.pictures;
  for (const auto& d : pieces) {
    ++t.pieces;
    t.lookAlike += d.lookAlike();
    t.plain += d.plain();
  }
}

std::vector<std::string> formatGridTable(const GridTable& table) {
  std::vector<std::string> lines;
  char line[160];
  std::snprintf(line, sizeof line, "grid  pictures  pieces  look-alike (distance < %.0f)  plain",
                kDistinctThreshold);
  lines.push_back(line);
  for (const auto& [grid, t] : table) {
    std::snprintf(line, sizeof line, "%dx%-3d %8d  %6d  %5d (%4.1f %%)                %5d",
                  grid.first, grid.second, t.pictures, t.pieces, t.lookAlike,
                  t.pieces ? 100.0 * t.lookAlike / t.pieces : 0.0, t.plain);
    lines.push_back(line);
  }
  return lines;
}

std::optional<Rgba8> readPng(const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  // Cairo reports failure through the surface's status rather than a null pointer, and the error
  // surface is destroyed like any other.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return std::nullopt;
  }
  cairo_surface_flush(s);
  Rgba8 img{.width = cairo_image_surface_get_width(s), .height = cairo_image_surface_get_height(s)};
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const cairo_format_t format = cairo_image_surface_get_format(s);
  img.pixels.resize(static_cast<size_t>(img.width) * img.height * 4);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      unsigned char* out = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
      if (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24) {
        // Cairo stores a pixel as one 32-bit word in the machine's byte order, so it is read whole
        // and split by shifts, not byte by byte.
        uint32_t v;
        std::memcpy(&v, data + y * stride + x * 4, 4);
        const unsigned a = format == CAIRO_FORMAT_ARGB32 ? v >> 24 : 255;
        // Cairo keeps colours premultiplied by their opacity.
        auto un = [&](unsigned ch) {
          // A stored 64 at opacity 128 becomes 64 * 255 / 128 = 127. At opacity 0 the colour is
          // lost, so it becomes 0 without dividing.
          return a ? static_cast<unsigned char>(std::min(255u, ch * 255 / a)) : 0;
        };
        out[0] = un((v >> 16) & 0xFF);
        out[1] = un((v >> 8) & 0xFF);
        out[2] = un(v & 0xFF);
        out[3] = static_cast<unsigned char>(a);
      } else {
        out[0] = out[1] = out[2] = 0;
        out[3] = 255;
      }
    }
  }
  cairo_surface_destroy(s);
  return img;
}

}  // namespace velkoro::tool
