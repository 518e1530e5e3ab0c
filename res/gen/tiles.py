"""Letter tile outlines, their masks, and the other masks of the game.

A block is drawn one tile per cell, and each tile's outline depends on which of its four
neighbours belong to the same block: open sides run to the cell's edge so that neighbouring
tiles join into one piece, closed sides stand a small margin inside the cell with rounded
corners. Each outline is drawn as its rotation-0 configuration; the view rotates it clockwise
for the other neighbour codes:

    piece_alone-2          closed on all four sides
    piece_end-2            open on the left
    piece_corner-2         open on the left and at the bottom
    piece_sides-2          open on the left and on the right
    piece_sides_and_top-2  open above, on the left and on the right
    piece_cross-2          open on all four sides

A corner between two open sides is notched so that the inner corner of an L-shaped block stays
clean; where the diagonal cell belongs to the block as well, the view takes the variant
<name>_c<four digits> whose digits (top-left, top-right, bottom-right, bottom-left, in the
outline's own rotation-0 frame) mark the corners that run out to the cell's corner instead.

Masks of picture tiles are the same outlines in white on transparent. The view scales a mask by
MASK_SCALE about its centre, so the outline is drawn shrunk by that factor: once scaled it lies
exactly on the tile's outline, and its open sides reach past the cell's edge so neighbouring
picture pieces meet without a seam.
"""

from svgkit import SHADE, doc, f, path, circle, rect

CELL = 72  # pixels of a tile image, one board cell
MARGIN = 4  # a closed side stands this far inside the cell (where picture edge bars begin)
RADIUS = 14  # corner radius where two closed sides meet
RIM = 2.5  # width of the light grey rim along closed sides
MASK_SCALE = (72 + 4) / 69.5

# Open sides, in the order top, right, bottom, left.
SHAPES = {
    "piece_alone-2": (False, False, False, False),
    "piece_end-2": (False, False, False, True),
    "piece_corner-2": (False, False, True, True),
    "piece_sides-2": (False, True, False, True),
    "piece_sides_and_top-2": (True, True, False, True),
    "piece_cross-2": (True, True, True, True),
}


def _rotate(p, k):
    """Turns a point of the cell by k quarter turns clockwise about the cell's centre."""
    x, y = p
    for _ in range(k % 4):
        x, y = CELL - y, x
    return x, y


def open_corners(open_sides):
    """The corners that lie between two open sides: 0 top-left, 1 top-right, 2 bottom-right,
    3 bottom-left (corner k lies between side k-1 and side k)."""
    return [k for k in range(4) if open_sides[(k - 1) % 4] and open_sides[k]]


def corner_variants(open_sides):
    """Every non-empty set of a shape's open corners, as a text of four digits (one a corner,
    in the order above, 1 where the corner is filled)."""
    corners = open_corners(open_sides)
    out = []
    for bits in range(1, 1 << len(corners)):
        filled = {c for i, c in enumerate(corners) if bits & (1 << i)}
        out.append("".join("1" if k in filled else "0" for k in range(4)))
    return out


def outline(open_sides, inset, radius, edge=0.0, filled_corners=()):
    """The outline path of a tile.

    open_sides: top, right, bottom, left. inset: where closed sides stand. radius: of corners
    between two closed sides. edge: where open sides end (0 is the cell's edge; negative values
    reach past it, the same distance on every side). A corner between two open sides is notched
    by the inset, so that an inner corner of an L-shaped block stays clean; a corner listed in
    filled_corners runs out to the cell's corner instead, so that four pieces meeting at a point
    leave no hole between them.
    """
    a = inset
    parts = []
    # Corner k lies between side k-1 (coming in) and side k (going out), clockwise from the
    # top-left; each is worked out in the top-left frame and turned into place.
    for k in range(4):
        came_open = open_sides[(k - 1) % 4]
        goes_open = open_sides[k]
        if not came_open and not goes_open:
            p0 = _rotate((a, a + radius), k)
            p1 = _rotate((a + radius, a), k)
            parts.append(("L", p0))
            parts.append(("A", p1))
        elif goes_open and not came_open:
            parts.append(("L", _rotate((a, edge), k)))
        elif came_open and not goes_open:
            parts.append(("L", _rotate((edge, a), k)))
        elif k in filled_corners:
            parts.append(("L", _rotate((edge, edge), k)))
        else:
            parts.append(("L", _rotate((edge, a), k)))
            parts.append(("L", _rotate((a, a), k)))
            parts.append(("L", _rotate((a, edge), k)))
    d = []
    for i, (op, p) in enumerate(parts):
        if i == 0:
            d.append("M%s,%s" % (f(p[0]), f(p[1])))
        elif op == "L":
            d.append("L%s,%s" % (f(p[0]), f(p[1])))
        else:
            d.append("A%s,%s 0 0,1 %s,%s" % (f(radius), f(radius), f(p[0]), f(p[1])))
    d.append("Z")
    return "".join(d)


def tile_svg(open_sides, filled_corners=()):
    """The white tile: a light grey rim along its closed sides around a white face."""
    body = path(outline(open_sides, MARGIN, RADIUS, filled_corners=filled_corners), fill=SHADE)
    body += path(outline(open_sides, MARGIN + RIM, RADIUS - RIM, filled_corners=filled_corners))
    return doc(CELL, CELL, body)


def mask_svg(open_sides):
    c = CELL / 2.0
    # Open sides run out to the mask image's own edge once shrunk.
    edge = c - c * MASK_SCALE
    # Picture pieces: a solved picture is a full rectangle, where every inner point is met by
    # four pieces; a notch there would show the board through the picture.
    body = path(outline(open_sides, MARGIN, RADIUS, edge, filled_corners=(0, 1, 2, 3)))
    t = "translate(%s,%s) scale(%s) translate(%s,%s)" % (
        f(c), f(c), "%.6f" % (1 / MASK_SCALE), f(-c), f(-c))
    return doc(CELL, CELL, '<g transform="%s">%s</g>' % (t, body))


def images():
    out = {}
    for name, sides in SHAPES.items():
        out["res/ui/%s.png" % name] = tile_svg(sides)
        # Where the cell across an open corner belongs to the block too (a 2 x 2 square of
        # cells), the view takes the variant with that corner filled: four notches meeting at
        # a point would leave a hole in the block.
        for digits in corner_variants(sides):
            filled = [k for k in range(4) if digits[k] == "1"]
            out["res/ui/%s_c%s.png" % (name, digits)] = tile_svg(sides, filled)
        out["res/mask/%s.png" % name] = mask_svg(sides)
    # The completion's round window onto the board, scaled by the code to the circle's size.
    out["res/mask/circle_600.png"] = doc(600, 600, circle(300, 300, 298))
    # The round window of a pack's picture (the code scales it to the picture: 111 is its width).
    out["res/mask/pack_picture_mask_111.png"] = doc(111, 111, circle(55.5, 55.5, 54.5))
    # The hint drawer's window above the footer.
    out["res/mask/rect_200_600.png"] = doc(200, 600, rect(0, 0, 200, 600))
    return out
