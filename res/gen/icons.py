"""White glyphs for the buttons. Each is drawn in a 100 x 100 box and placed on its own canvas;
the screens tint them or set them on a tinted circle."""

from svgkit import (
    SHADE,
    WHITE,
    arc,
    arc_point,
    circle,
    doc,
    f,
    group,
    path,
    polygon,
    rect,
    rounded_polygon,
    star_points,
    stroke,
)

W = 12  # stroke width of line glyphs, in the 100-unit box


def cutout(shape, holes, name):
    """A white shape with transparent holes (a mask drawn black where the holes are)."""
    defs = '<mask id="%s" maskUnits="userSpaceOnUse" x="-20" y="-20" width="140" height="140">' % name
    defs += rect(-20, -20, 140, 140) + holes.replace(WHITE, "#000000") + "</mask>"
    return defs, group(shape, mask="url(#%s)" % name)


def check():
    return stroke("M22,53 L42,73 L79,31", 14)


def cross():
    return stroke("M27,27 L73,73 M73,27 L27,73", 14)


def plus():
    return stroke("M50,24 L50,76 M24,50 L76,50", 14)


def back_arrow():
    return stroke("M80,50 L24,50 M48,25 L23,50 L48,75", W + 2)


def forward():
    # Skip ahead: two triangles and a bar.
    return (
        rounded_polygon([(16, 28), (46, 50), (16, 72)], 4)
        + rounded_polygon([(46, 28), (76, 50), (46, 72)], 4)
        + rect(78, 26, 10, 48, 5)
    )


def restart():
    return stroke(arc(50, 52, 27, 40, 320), W) + rounded_polygon(
        [(57, 13), (76, 27), (56, 39)], 3
    )


def refresh():
    # Two arrows chasing each other round a circle.
    out = ""
    for turn in (0, 180):
        arrow = stroke(arc(50, 50, 28, 20, 150), W) + rounded_polygon(
            [(64, 71), (44, 82), (66, 93)], 2)
        out += group(arrow, transform="rotate(%d 50 50)" % turn)
    return out


def person(cx, top, scale=1.0):
    r = 13 * scale
    head = circle(cx, top + r, r)
    body = path(
        "M%s,%s a%s,%s 0 0,1 %s,0 v%s h%s Z"
        % (f(cx - 24 * scale), f(top + 62 * scale), f(24 * scale), f(24 * scale),
           f(48 * scale), f(6 * scale), f(-48 * scale))
    )
    return head + body


def friend():
    back = group(person(64, 18, 0.85), opacity="0.75")
    return back + person(40, 22, 1.0)


def person_plus():
    return person(40, 20, 1.0) + stroke("M78,30 L78,58 M64,44 L92,44", 10)


def bulb():
    glass = circle(50, 40, 24)
    neck = path("M36,55 L64,55 L60,70 L40,70 Z")
    base = rect(39, 73, 22, 7, 3) + rect(42, 82, 16, 6, 3)
    shine = stroke(arc(50, 40, 15, 280, 340), 5, color=SHADE)
    return glass + neck + base + shine


def flash():
    return rounded_polygon([(58, 8), (24, 56), (47, 56), (40, 92), (77, 40), (53, 40)], 3)


def video():
    body = rect(12, 28, 56, 44, 10)
    lens = rounded_polygon([(72, 42), (90, 31), (90, 69), (72, 58)], 3)
    play = polygon([(32, 38), (52, 50), (32, 62)])
    return cutout(body + lens, play, "vid")


def podium():
    return rect(12, 48, 24, 40, 4) + rect(38, 22, 24, 66, 4) + rect(64, 36, 24, 52, 4)


def trophy():
    cup = path("M28,16 H72 V36 A22,22 0 0,1 28,36 Z")
    handles = stroke("M28,24 H16 V32 A14,14 0 0,0 32,46 M72,24 H84 V32 A14,14 0 0,1 68,46", 7)
    stem = rect(44, 56, 12, 16) + rect(30, 72, 40, 12, 5)
    return cup + handles + stem


def bubbles():
    # Rings that overlap, like the service's emblem of a few friends.
    return (
        stroke(arc(36, 40, 18, 0, 359.9), 8)
        + stroke(arc(64, 40, 16, 0, 359.9), 8)
        + stroke(arc(50, 66, 17, 0, 359.9), 8)
    )


def gamepad():
    body = path("M22,34 H78 A18,18 0 0,1 92,58 L88,70 A10,10 0 0,1 72,74 L64,64 H36 L28,74 "
                "A10,10 0 0,1 12,70 L8,58 A18,18 0 0,1 22,34 Z")
    holes = rect(25, 43, 6, 18, 2) + rect(19, 49, 18, 6, 2) + circle(68, 46, 4.5) + circle(77, 54, 4.5)
    return cutout(body, holes, "pad")


def gear():
    teeth = ""
    for i in range(8):
        teeth += group(rect(43, 6, 14, 20, 3), transform="rotate(%d 50 50)" % (i * 45))
    ring = circle(50, 50, 30)
    return cutout(teeth + ring, circle(50, 50, 12), "gear")


def heart():
    return path("M50,84 C22,64 10,48 10,33 A20,20 0 0,1 50,26 A20,20 0 0,1 90,33 C90,48 78,64 50,84 Z")


def grid():
    return rect(14, 14, 32, 32, 8) + rect(54, 14, 32, 32, 8) + rect(14, 54, 32, 32, 8) + rect(
        54, 54, 32, 32, 8
    )


def coin():
    """A white coin: a rim and a star pressed into it, both in light grey."""
    return (
        circle(50, 50, 40)
        + stroke(arc(50, 50, 31, 0, 359.9), 5, color=SHADE)
        + polygon(star_points(50, 51, 17, 7.5), fill=SHADE)
    )


def medal():
    """A white medal on two ribbon tails: a rim and a star pressed into the disc in light grey,
    like the coin's, and a fold across each tail."""
    tails = polygon([(30, 4), (46, 4), (56, 40), (40, 46)]) + polygon(
        [(70, 4), (54, 4), (44, 40), (60, 46)]
    )
    folds = stroke("M33,12 L45,12 M67,12 L55,12", 3, color=SHADE)
    return (
        tails
        + folds
        + circle(50, 64, 33)
        + stroke(arc(50, 64, 25, 0, 359.9), 4, color=SHADE)
        + polygon(star_points(50, 65, 14, 6), fill=SHADE)
    )


def ticket():
    body = path("M10,28 H90 V42 A8,8 0 0,0 90,58 V72 H10 V58 A8,8 0 0,0 10,42 Z")
    dashes = "".join(rect(64, 32 + i * 10, 4, 6, 2, fill=SHADE) for i in range(4))
    star = polygon(star_points(37, 50, 12, 5), fill=SHADE)
    return body + dashes + star


def bell():
    return (
        path("M50,14 A6,6 0 0,1 56,20 A24,24 0 0,1 74,44 V62 L82,72 H18 L26,62 V44 "
             "A24,24 0 0,1 44,20 A6,6 0 0,1 50,14 Z")
        + circle(50, 80, 8)
    )


def bell_off():
    holes = stroke("M14,12 L86,88", 20)
    d, g = cutout(bell(), holes, "belloff")
    return d, g + stroke("M18,16 L82,84", 8)


def speaker():
    return rounded_polygon([(14, 38), (30, 38), (50, 20), (50, 80), (30, 62), (14, 62)], 3)


def sound_on():
    return speaker() + stroke(arc(50, 50, 16, 45, 135), 8) + stroke(arc(50, 50, 30, 40, 140), 8)


def sound_off():
    return speaker() + stroke("M64,38 L86,62 M86,38 L64,62", 9)


def share_nodes():
    return (
        stroke("M30,50 L70,26 M30,50 L70,74", 8)
        + circle(28, 50, 13)
        + circle(72, 25, 13)
        + circle(72, 75, 13)
    )


def star():
    return rounded_polygon(star_points(50, 53, 42, 18), 3)


def download():
    return stroke("M50,14 L50,62 M30,44 L50,64 L70,44", W) + stroke("M16,70 V82 H84 V70", W)


def coins_stack():
    out = ""
    for i, y in enumerate((72, 58, 44)):
        out += path("M22,%d a28,9 0 0,0 56,0 v-8 a28,9 0 0,0 -56,0 Z" % y, fill=SHADE)
        out += path("M22,%d a28,9 0 0,1 56,0 a28,9 0 0,1 -56,0 Z" % (y - 8))
    return out + path("M22,36 a28,9 0 0,1 56,0 a28,9 0 0,1 -56,0 Z")


def letter_f():
    return path("M42,88 V56 H30 V42 H42 V32 C42,18 50,12 62,12 H72 V26 H64 C58,26 57,29 57,33 "
                "V42 H72 L70,56 H57 V88 Z")


def bird():
    body = group(path("M0,0 A32,21 0 0,0 64,0 Z"), transform="translate(14,52) rotate(-12)")
    tail = rounded_polygon([(18, 56), (6, 38), (28, 50)], 3)
    head = circle(66, 38, 15)
    beak = rounded_polygon([(78, 32), (93, 30), (80, 42)], 2)
    wing = path("M30,56 C40,38 56,38 62,46 C54,58 40,62 30,56 Z", fill=SHADE)
    return tail + body + head + beak + wing


def camera():
    return (
        stroke("M30,14 H70 A16,16 0 0,1 86,30 V70 A16,16 0 0,1 70,86 H30 A16,16 0 0,1 14,70 "
               "V30 A16,16 0 0,1 30,14 Z", 9)
        + stroke(arc(50, 50, 17, 0, 359.9), 9)
        + circle(71, 29, 5)
    )


def chat_phone():
    ring = stroke("M24,80 L30,64 A30,30 0 1,1 40,74 Z", 8)
    handset = path("M38,36 C38,33 40,31 43,31 L46,38 L42,42 C45,49 50,54 57,57 L61,53 L68,56 "
                   "C68,59 66,62 63,62 C49,61 39,51 38,36 Z")
    return ring + handset


def dots():
    return circle(22, 50, 10) + circle(50, 50, 10) + circle(78, 50, 10)


def play_triangle():
    return rounded_polygon([(20, 14), (88, 50), (20, 86)], 8)


# name -> (canvas width, canvas height, glyph). A glyph is SVG text, or (defs, text).
GLYPHS = {
    "bttn_yes": (64, 64, check),
    "bttn_no": (60, 60, cross),
    "bttn_close": (44, 44, cross),
    "bttn_back": (64, 56, back_arrow),
    "bttn_forward": (72, 72, forward),
    "bttn_restart": (72, 72, restart),
    "refresh": (72, 72, refresh),
    "bttn_friend": (76, 76, friend),
    "bttn_hint": (72, 72, bulb),
    "bttn_hint_3": (72, 72, flash),
    "bttn_hint_video_free": (80, 80, video),
    "bttn_leaderboards": (64, 64, podium),
    "bttn_ach": (64, 64, trophy),
    "bttn_gamecenter": (72, 72, bubbles),
    "bttn_googleplay": (76, 76, gamepad),
    "bttn_mrv_game": (72, 72, gear),
    "bttn_mirvane": (72, 72, heart),
    "bttn_other_games": (68, 68, grid),
    "bttn_coin": (76, 76, coin),
    "coin_icon": (64, 64, coin),
    "bttn_coupon": (72, 72, ticket),
    "bttn_noti_on": (72, 72, bell),
    "bttn_noti_off": (72, 72, bell_off),
    "bttn_sound_on": (72, 72, sound_on),
    "bttn_sound_off": (72, 72, sound_off),
    "bttn_sharegame": (72, 72, share_nodes),
    "bttn_getc_rate": (84, 84, star),
    "bttn_getc_share": (84, 84, share_nodes),
    "bttn_getc_follow": (84, 84, person_plus),
    "bttn_getc_watch": (84, 84, video),
    "bttn_getc_download": (84, 84, download),
    "bttn_getc_coupon": (84, 84, ticket),
    "bttn_getc_buy": (84, 84, coins_stack),
    "bttn_facebook": (64, 64, letter_f),
    "bttn_twitter": (64, 64, bird),
    "bttn_instagram": (64, 64, camera),
    "bttn_whatsapp": (64, 64, chat_phone),
    "bttn_other": (64, 64, dots),
}


def glyph_svg(w, h, fn, box=100):
    g = fn()
    defs = ""
    if isinstance(g, tuple):
        defs, g = g
    # The glyph's 100-unit box is fitted into the canvas, centred.
    return doc(w, h, g, view=_view(w, h, box), defs=defs)


def _view(w, h, box):
    s = max(box / w, box / h)
    vw, vh = w * s, h * s
    return "%s %s %s %s" % (f((box - vw) / 2), f((box - vh) / 2), f(vw), f(vh))


def images():
    out = {}
    for name, (w, h, fn) in GLYPHS.items():
        out["res/ui/%s.png" % name] = glyph_svg(w, h, fn)
    # The main menu's play arrow, drawn to its own proportions.
    out["res/ui/bttn_play.png"] = doc(
        113, 127, rounded_polygon([(14, 14), (101, 63.5), (14, 113)], 10)
    )
    # Level rows: the done tick, the play mark, the lock.
    out["res/ui/lvl_btn_done.png"] = doc(51, 35, stroke("M6,18 L20,30 L45,6", 8))
    ring = stroke(arc(39.5, 39.5, 34, 0, 359.9), 7)
    out["res/ui/lvl_btn_play.png"] = doc(
        79, 79, ring + rounded_polygon([(31, 24), (58, 39.5), (31, 55)], 4)
    )
    lock_d, lock_g = cutout(
        stroke("M16,36 V24 A12.5,12.5 0 0,1 41,24 V36", 8) + rect(5, 34, 47, 39, 9),
        circle(28.5, 50, 6) + rect(25.5, 50, 6, 13, 3),
        "lock",
    )
    out["res/ui/lvl_lock_icon.png"] = doc(57, 77, lock_g, defs=lock_d)
    # The game service's achievements: a medal, tinted gold when won and grey while not.
    out["res/ui/medal.png"] = glyph_svg(96, 96, medal)
    return out

