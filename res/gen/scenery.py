"""Backgrounds, pages, buttons, cards, bubbles, badges, the timer dial and the game's logo."""

import math
import random

from svgkit import (
    CYAN,
    DARK_BLUE,
    GREEN,
    ORANGE,
    PURPLE,
    RED,
    SHADE,
    SOFT,
    WHITE,
    YELLOW,
    arc,
    button_disc,
    button_pill,
    circle,
    darker,
    doc,
    f,
    group,
    lighter,
    path,
    polygon,
    rect,
    rounded_polygon,
    star_points,
    stroke,
    text,
    wedge,
)
from tiles import MARGIN, RADIUS, SHAPES, outline, tile_svg

BG_W, BG_H = 1600, 2844


def confetti_tiles(w, h, seed, count, colors, opacity, size=(60, 170)):
    """Scattered rounded squares, the game's tile motif, at a low opacity."""
    rng = random.Random(seed)
    out = []
    for _ in range(count):
        s = rng.uniform(*size)
        x, y = rng.uniform(-s, w), rng.uniform(-s, h)
        a = rng.uniform(-30, 30)
        c = colors[rng.randrange(len(colors))]
        out.append(
            group(
                rect(-s / 2, -s / 2, s, s, s * 0.22, fill=c),
                transform="translate(%s,%s) rotate(%s)" % (f(x + s / 2), f(y + s / 2), f(a)),
                opacity=f(rng.uniform(opacity * 0.5, opacity)),
            )
        )
    return "".join(out)


# The backgrounds are also made smaller, for screens whose size class draws them magnified
# anyway (the engine picks "name@50.png" or "name@75.png" where it has them): a soft picture
# loses nothing to it, and a phone's memory keeps a quarter of the pixels.
BG_VARIANTS = (50, 75)


def background(color, seed, percent=100):
    top, bottom = lighter(color, 0.18), darker(color, 0.06)
    defs = (
        '<linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
        '<radialGradient id="glow" cx="0.5" cy="0.42" r="0.55">'
        '<stop offset="0" stop-color="#ffffff" stop-opacity="0.22"/>'
        '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>' % (top, bottom)
    )
    body = rect(0, 0, BG_W, BG_H, fill="url(#g)")
    body += rect(0, 0, BG_W, BG_H, fill="url(#glow)")
    body += confetti_tiles(BG_W, BG_H, seed, 70, [WHITE, WHITE, darker(color, 0.25)], 0.16)
    w, h = round(BG_W * percent / 100), round(BG_H * percent / 100)
    return doc(w, h, body, view="0 0 %d %d" % (BG_W, BG_H), defs=defs)


def white_page(percent=100):
    colors = [GREEN, YELLOW, CYAN, PURPLE, ORANGE, RED]
    body = rect(0, 0, 800, 1422)
    body += confetti_tiles(800, 1422, 7, 36, colors, 0.10, size=(26, 70))
    w, h = round(800 * percent / 100), round(1422 * percent / 100)
    return doc(w, h, body, view="0 0 800 1422")


def bg_circle(color):
    return doc(
        220, 220, circle(110, 110, 108) + circle(110, 110, 96, fill=darker(color, 0.12))
    )


def dialog_corner():
    # The frame's top-left corner: a quarter disc of the corner's side, filling the square
    # except outside the curve; the frame turns copies of it into the other corners.
    c = 40
    return doc(c, c, path("M0,%d A%d,%d 0 0,1 %d,0 H%d V%d H0 Z" % (c, c, c, c, c, c)))


def row_cap():
    # The left end of a pack or level row; the right end is the same picture turned round.
    w, h = 42, 165
    return doc(w, h, path("M%d,0 V%d H30 A30,30 0 0,1 0,%d V30 A30,30 0 0,1 30,0 Z"
                          % (w, h, h - 30)))


def bubble(w, h, tail_x, tail_share):
    """A speech bubble with its tail at the bottom, tail_x across (0..1).

    The tail takes tail_share of the height: the screens place a bubble's text off its centre
    by half that share, and the text then stands in the middle of the body.
    """
    bh = h * (1 - tail_share)
    tx = w * tail_x
    body = rect(4, 4, w - 8, bh - 4, 36, fill=SHADE)
    body += rect(4, 2, w - 8, bh - 9, 36)
    half = max(24, 0.4 * (h - bh))
    tail = rounded_polygon([(tx - half, bh - 14), (tx + half, bh - 14), (tx, h - 6)], 4)
    return doc(w, h, body + tail)


def card(w, h, radius=26):
    shadow = rect(6, 10, w - 12, h - 14, radius, fill="#000000", opacity="0.10")
    return doc(w, h, shadow + rect(4, 2, w - 8, h - 12, radius))


def coin(size, face=YELLOW, rim=ORANGE):
    c = size / 2.0
    r = c - 1
    body = circle(c, c, r, fill=rim) + circle(c, c - r * 0.06, r * 0.9, fill=face)
    body += stroke(arc(c, c - r * 0.06, r * 0.68, 0, 359.9), r * 0.09, color=lighter(rim, 0.3))
    body += polygon(star_points(c, c - r * 0.04, r * 0.4, r * 0.17), fill=lighter(rim, 0.25))
    return body


def plus_badge(size, color):
    c = size / 2.0
    return doc(
        size,
        size,
        circle(c, c, c - 0.5)
        + circle(c, c, c - size * 0.12, fill=color)
        + stroke("M%s,%s V%s M%s,%s H%s" % (f(c), f(size * 0.3), f(size * 0.7), f(size * 0.3),
                                             f(c), f(size * 0.7)), size * 0.13),
    )


def number_tag():
    return doc(64, 64, circle(32, 32, 31) + circle(32, 32, 27, fill=RED))


def seal(size, points, fill, edge):
    c = size / 2.0
    outer = star_points(c, c, c - 2, c * 0.82, n=points)
    return doc(size, size, rounded_polygon(outer, 3, fill=edge)
               + rounded_polygon(star_points(c, c, c - 9, c * 0.72, n=points), 3, fill=fill))


def rays(size, count, color, inner, opacity):
    c = size / 2.0
    defs = ('<radialGradient id="fade" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0.15" stop-color="%s" stop-opacity="%s"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>'
            % (color, opacity, color))
    half = 180.0 / count / 2
    body = ""
    for i in range(count):
        a0 = math.radians(i * 360.0 / count - half - 90)
        a1 = math.radians(i * 360.0 / count + half - 90)
        body += polygon([(c, c), (c + c * math.cos(a0), c + c * math.sin(a0)),
                         (c + c * math.cos(a1), c + c * math.sin(a1))], fill="url(#fade)")
    body += circle(c, c, size * inner, fill=color, opacity=opacity)
    return doc(size, size, body, defs=defs)


def timer_sheet():
    """Nine dial frames of 87 x 87 at x = 1 + 89 k, y = 1: frame 1 empty, frame 9 full."""
    body = ""
    for k in range(9):
        x = 1 + 89 * k
        cx, cy = x + 43.5, 1 + 43.5
        body += circle(cx, cy, 42.5, fill=DARK_BLUE)
        body += circle(cx, cy, 36.5)
        if k:
            body += path(wedge(cx, cy, 32, k / 8.0), fill=GREEN)
        for t in range(8):
            x0, y0 = cx + 36.5 * math.sin(math.radians(45 * t)), cy - 36.5 * math.cos(math.radians(45 * t))
            x1, y1 = cx + 31 * math.sin(math.radians(45 * t)), cy - 31 * math.cos(math.radians(45 * t))
            body += stroke("M%s,%s L%s,%s" % (f(x0), f(y0), f(x1), f(y1)), 3, color=DARK_BLUE)
        # No hub in the middle: the widget writes the seconds there.
    return doc(801, 89, body)


def stopwatch():
    w, h = 140, 160
    cx, cy = 70, 92
    body = rect(56, 4, 28, 16, 6, fill=GREEN) + rect(64, 14, 12, 14, fill=GREEN)
    body += group(rect(-7, -10, 14, 20, 5, fill=GREEN), transform="translate(116,42) rotate(45)")
    body += circle(cx, cy, 66, fill=GREEN) + circle(cx, cy, 52)
    body += path(wedge(cx, cy, 44, 0.7), fill=lighter(GREEN, 0.55))
    body += stroke("M70,92 L70,54", 9, color=DARK_BLUE) + circle(cx, cy, 9, fill=DARK_BLUE)
    return doc(w, h, body)


def pointer():
    """The training's hand, its index finger's tip at the top centre (the spot it touches)."""
    shapes = (rect(62, 6, 38, 112, 19) + rect(96, 62, 30, 74, 15) + rect(120, 74, 28, 66, 14)
              + group(rect(-15, -38, 30, 76, 15), transform="translate(44,118) rotate(-38)")
              + rect(34, 92, 112, 90, 34))
    outline = group(shapes, stroke=DARK_BLUE, stroke_width="10", stroke_linejoin="round")
    nail = rect(70, 12, 22, 20, 9, fill=lighter(DARK_BLUE, 0.8))
    knuckles = stroke("M100,96 L100,118 M124,104 L124,124", 5, color=lighter(DARK_BLUE, 0.55))
    return doc(161, 188, outline + shapes + knuckles + nail)


def spinner(size, color, count=12):
    c = size / 2.0
    body = ""
    for i in range(count):
        a = math.radians(i * 360.0 / count - 90)
        r = size * (0.035 + 0.055 * (i + 1) / count)
        body += circle(c + c * 0.72 * math.cos(a), c + c * 0.72 * math.sin(a), r, fill=color,
                       opacity=f(0.25 + 0.75 * (i + 1) / count))
    return doc(size, size, body)


def star_image(fill, edge, outline_only=False):
    pts = star_points(30, 32, 27, 11.5)
    if outline_only:
        return doc(60, 60, stroke("M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in pts) + " Z", 5))
    return doc(60, 60, rounded_polygon(pts, 2.5, fill=edge)
               + rounded_polygon(star_points(30, 32, 21, 9), 2, fill=fill))


def letter_tile(x, y, size, letter, color, angle):
    """A tile with a letter: the logo and the icons are made of the game's own pieces."""
    s = size / 72.0
    tile = tile_svg(SHAPES["piece_alone-2"])
    inner = tile[tile.index(">") + 1 : tile.rindex("</svg>")]
    shadow = path(outline(SHAPES["piece_alone-2"], MARGIN, RADIUS), fill="#000000", opacity="0.2")
    glyph = text(36, 50, letter, 40, fill=DARK_BLUE if color in (WHITE, YELLOW) else WHITE)
    face = inner.replace('fill="#ffffff"', 'fill="%s"' % color).replace(
        'fill="%s"' % SHADE, 'fill="%s"' % darker(color, 0.16))
    return group(
        group(shadow, transform="translate(4,5)") + face + glyph,
        transform="translate(%s,%s) rotate(%s) scale(%s) translate(-36,-36)" % (f(x), f(y), f(angle), f(s)),
    )


NAME = ["ب", "ر", "ن", "ق", "و", "ز"]  # the game's name, one tile a letter (read right to left)
NAME_COLORS = [GREEN, ORANGE, PURPLE, RED, DARK_BLUE, CYAN]


def logo():
    w, h = 535, 355
    body = ""
    # Two rows of three tiles, right to left, each slightly turned as if just dropped.
    angles = [-6, 4, -3, 5, -4, 3]
    for i, (ch, col) in enumerate(zip(NAME, NAME_COLORS)):
        row, colpos = divmod(i, 3)
        x = w - 95 - colpos * 165 - row * 20
        y = 95 + row * 165
        body += letter_tile(x, y, 150, ch, col, angles[i])
    return doc(w, h, body)


def game_icon(size, plate=YELLOW, radius=0.22):
    """The game's icon: three letter tiles on a rounded plate (share picture, share dialog)."""
    s = size / 300.0
    body = rect(0, 0, 300, 300, 300 * radius, fill=plate)
    body += confetti_tiles(300, 300, 3, 10, [WHITE], 0.25, size=(20, 50))
    body += letter_tile(212, 112, 118, "ب", GREEN, -6)
    body += letter_tile(92, 120, 118, "ر", ORANGE, 5)
    body += letter_tile(150, 214, 118, "ز", PURPLE, -3)
    return group(body, transform="scale(%s)" % f(s))


def share_picture():
    size = 512
    body = game_icon(size)
    return doc(size, size, body)


def maker_tag():
    # The maker's tag: a rounded tab that sticks out of the screen's left edge.
    body = path("M0,8 H92 A38,38 0 0,1 130,46 V84 A38,38 0 0,1 92,122 H0 Z", fill=PURPLE)
    body += path("M0,8 H92 A38,38 0 0,1 130,46 V52 H0 Z", fill=lighter(PURPLE, 0.12))
    body += letter_tile(76, 65, 64, "س", WHITE, -8)
    return doc(130, 130, body)


def maker_icon():
    body = rect(0, 0, 180, 180, 40, fill=PURPLE)
    body += letter_tile(90, 92, 104, "س", WHITE, -6)
    return doc(180, 180, body)


def promoted_game_icons():
    """The icons of the maker's three other games that the games banner promotes."""
    # Letters of the forest: a green plate, a tree of tiles.
    forest = rect(0, 0, 180, 180, 40, fill=GREEN)
    forest += polygon([(90, 26), (150, 118), (30, 118)], fill=darker(GREEN, 0.18))
    forest += rect(80, 112, 20, 40, 6, fill=darker(ORANGE, 0.2))
    forest += letter_tile(90, 88, 70, "ح", WHITE, -5)
    # Word race: an orange plate, a chequered flag behind a tile.
    race = rect(0, 0, 180, 180, 40, fill=ORANGE)
    for i in range(4):
        for j in range(3):
            if (i + j) % 2 == 0:
                race += rect(28 + 31 * i, 26 + 31 * j, 31, 31, fill=lighter(ORANGE, 0.35))
    race += letter_tile(98, 110, 86, "س", CYAN, 7)
    # Star puzzles: a dark blue plate with stars.
    stars = rect(0, 0, 180, 180, 40, fill=DARK_BLUE)
    for cx, cy, r in ((40, 42, 16), (146, 36, 11), (150, 138, 14), (30, 144, 9)):
        stars += rounded_polygon(star_points(cx, cy, r, r * 0.45), 1.5, fill=YELLOW)
    stars += letter_tile(92, 92, 90, "ن", YELLOW, -6)
    return {
        "res/ui/ad_game_forest.png": doc(180, 180, forest),
        "res/ui/ad_game_race.png": doc(180, 180, race),
        "res/ui/ad_game_stars.png": doc(180, 180, stars),
    }


def daily_card():
    w, h = 210, 250
    body = rect(8, 10, w - 8, h - 14, 30, fill="#000000", opacity="0.12")
    body += rect(2, 2, w - 4, h - 12, 30, fill=ORANGE)
    body += rect(12, 52, w - 24, h - 72, 22)
    # Two calendar rings at the top.
    body += rect(58, 0, 14, 34, 7, fill=WHITE) + rect(138, 0, 14, 34, 7, fill=WHITE)
    return doc(w, h, body)


def glow_band():
    defs = ('<linearGradient id="g" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="0"/>'
            '<stop offset="0.5" stop-color="#ffffff" stop-opacity="1"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient>')
    return doc(120, 300, group(rect(20, -40, 80, 380, fill="url(#g)"), transform="rotate(12 60 150)"),
               defs=defs)


def band():
    # The ask-a-friend band on the square's top edge, under the clue and the small logo.
    return doc(532, 86, rect(0, 0, 532, 86, fill=YELLOW) + rect(0, 72, 532, 14, fill=darker(YELLOW, 0.1)))


def drawer_panel():
    return doc(200, 600, rect(6, 6, 188, 620, 36, fill=SOFT) + rect(10, 10, 180, 620, 32))


def particles():
    soft = ('<radialGradient id="g" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="1"/>'
            '<stop offset="0.35" stop-color="#ffffff" stop-opacity="0.8"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    return {
        "res/ui/particle/dot.png": doc(32, 32, circle(16, 16, 16, fill="url(#g)"), defs=soft),
        "res/ui/particle/spark.png": doc(
            32, 32, rounded_polygon(star_points(16, 16, 15, 3.5, n=4), 1)),
        "res/ui/particle/confetti.png": doc(18, 12, rect(1, 1, 16, 10, 2)),
    }


def images():
    out = {}
    for name, color, seed in (("green", GREEN, 11), ("yellow", YELLOW, 12), ("cyan", CYAN, 13)):
        out["res/ui/bg_%s.png" % name] = background(color, seed)
        for percent in BG_VARIANTS:
            out["res/ui/bg_%s@%d.png" % (name, percent)] = background(color, seed, percent)
        out["res/ui/bg_circle_%s.png" % name] = bg_circle(color)
    # The main menu's page: as soft as the backgrounds (faint tiles on white), and as large.
    out["res/ui/white_overlay_nohole.png"] = white_page()
    for percent in BG_VARIANTS:
        out["res/ui/white_overlay_nohole@%d.png" % percent] = white_page(percent)
    # Circles and pills the screens tint.
    for name, size in (("bttn_circle", 120), ("bttn_circle_sides", 130),
                       ("bttn_circle_ach_leaderboards", 110), ("bttn_circle_play", 340)):
        out["res/ui/%s.png" % name] = doc(size, size, button_disc(size))
    out["res/ui/perfect_circle_512.png"] = doc(512, 512, circle(256, 256, 255))
    out["res/ui/bttn_getc_bg.png"] = doc(200, 140, button_pill(200, 140, radius=34))
    out["res/ui/bttn_skip_level.png"] = doc(520, 120, button_pill(520, 120))
    out["res/ui/bttn_get_coupon.png"] = doc(560, 110, button_pill(560, 110))
    out["res/ui/dialog_bg_corner.png"] = dialog_corner()
    out["res/ui/lvl_bg_left.png"] = row_cap()
    out["res/ui/mask_askfriend.png"] = doc(531, 532, rect(0, 0, 531, 532, 34))
    out["res/ui/sharegame_icon_mask.png"] = doc(300, 300, rect(0, 0, 300, 300, 66))
    out["res/ui/hint_bg_2.png"] = drawer_panel()
    out["res/ui/header_askfriend.png"] = band()
    # Speech bubbles and cards.
    out["res/ui/bubble_L_center.png"] = bubble(620, 360, 0.5, 0.28)
    out["res/ui/bubble_M_center.png"] = bubble(480, 300, 0.5, 0.2)
    out["res/ui/bubble_M_right.png"] = bubble(480, 300, 0.86, 0.2)
    out["res/ui/white_card.png"] = card(760, 150)
    out["res/ui/daily_tag_active2.png"] = daily_card()
    # Coins, badges, plus signs, stars.
    out["res/ui/getc_coin.png"] = doc(44, 43, group(coin(43), transform="translate(0.5,0)"))
    out["res/ui/bttn_addcoins.png"] = plus_badge(36, GREEN)
    out["res/ui/bttn_addcoins2.png"] = plus_badge(40, ORANGE)
    out["res/ui/plus2.png"] = plus_badge(40, GREEN)
    out["res/ui/getc_plus.png"] = plus_badge(40, GREEN)
    out["res/ui/hint_number_tag.png"] = number_tag()
    out["res/ui/badge.png"] = seal(90, 12, YELLOW, ORANGE)
    out["res/ui/ach_bg.png"] = seal(400, 20, YELLOW, ORANGE)
    out["res/ui/rate_star_full.png"] = star_image(YELLOW, ORANGE)
    out["res/ui/rate_star_empty.png"] = star_image(None, None, outline_only=True)
    out["res/ui/TADA_back.png"] = rays(520, 16, YELLOW, 0.16, 1)
    out["res/ui/TADA_front.png"] = rays(520, 12, WHITE, 0.1, 0.9)
    # Timers, spinners.
    out["res/ui/timer.png"] = timer_sheet()
    out["res/ui/timer_big.png"] = stopwatch()
    out["res/ui/pointer.png"] = pointer()
    out["res/ui/loading.png"] = spinner(300, DARK_BLUE)
    out["res/ui/geometry752.png"] = spinner(128, DARK_BLUE, count=10)
    # The game's name and its maker.
    out["res/ui/logo.png"] = logo()
    out["res/ui/sharegame_icon.png"] = doc(300, 300, game_icon(300))
    out["res/ui/sharegame_glow.png"] = glow_band()
    out["res/ui/mirvane_tag.png"] = maker_tag()
    out["res/ui/ad_mirvane.png"] = maker_icon()
    out.update(promoted_game_icons())
    # The picture that goes with a shared text; ".txt" keeps packagers from recompressing it.
    out["share_icon.png.txt"] = share_picture()
    # The desktop's icons of the game, in the sizes its menus and docks ask for (the window's
    # own icon is the 128 one).
    for n in (16, 24, 32, 48, 64, 128, 256, 512):
        out["icons/hicolor/%dx%d/apps/com.velkoro.wordblocks.png" % (n, n)] = doc(n, n, game_icon(n))
    out.update(particles())
    return out

