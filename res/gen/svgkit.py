"""Small helpers for writing the game's art as SVG text.

Everything here is plain string building: no third-party modules. Coordinates are SVG user
units (y grows downwards); angles are degrees, clockwise.
"""

import math

# The game's palette. Tinted art is drawn white (with light greys for shading) so that the
# screens' tint gives it its colour; art that is never tinted uses these colours directly.
GREEN = "#4ece75"
RED = "#e14b59"
DARK_BLUE = "#23739d"
PURPLE = "#b656cf"
YELLOW = "#ffde46"
WHITE = "#ffffff"
ORANGE = "#f7872d"
TEXT = "#484848"
# The third background colour and a few shades derived from the palette.
CYAN = "#3fc4dd"
SHADE = "#dedede"  # the lip of tinted shapes: a light grey that tints to a darker shade
SOFT = "#ececec"

# The face used for words drawn into pictures (logo, share picture); fontconfig resolves it.
ARABIC_FACE = "Noto Kufi Arabic"


def mix(a, b, t):
    """Linear mix of two "#rrggbb" colours; t = 0 gives a, 1 gives b."""
    ca = [int(a[i : i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i : i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % round(x + (y - x) * t) for x, y in zip(ca, cb))


def darker(c, t):
    return mix(c, "#000000", t)


def lighter(c, t):
    return mix(c, "#ffffff", t)


def doc(w, h, body, view=None, defs=""):
    """A whole SVG document of w x h pixels; view is the viewBox (default: the pixel box)."""
    vb = view if view is not None else "0 0 %g %g" % (w, h)
    d = "<defs>%s</defs>" % defs if defs else ""
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s">%s%s</svg>\n'
        % (w, h, vb, d, body)
    )


def f(v):
    """A number as short SVG text."""
    s = "%.3f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append('%s="%s"' % (k.rstrip("_").replace("_", "-"), v))
    return " ".join(out)


def circle(cx, cy, r, fill=WHITE, **kw):
    return "<circle %s/>" % attrs(cx=f(cx), cy=f(cy), r=f(r), fill=fill, **kw)


def rect(x, y, w, h, rx=0, fill=WHITE, **kw):
    return "<rect %s/>" % attrs(
        x=f(x), y=f(y), width=f(w), height=f(h), rx=f(rx) if rx else None, fill=fill, **kw
    )


def path(d, fill=WHITE, **kw):
    return "<path %s/>" % attrs(d=d, fill=fill, **kw)


def stroke(d, width, color=WHITE, **kw):
    """An open path drawn as a round-capped line."""
    return "<path %s/>" % attrs(
        d=d,
        fill="none",
        stroke=color,
        stroke_width=f(width),
        stroke_linecap="round",
        stroke_linejoin="round",
        **kw
    )


def polygon(points, fill=WHITE, **kw):
    pts = " ".join("%s,%s" % (f(x), f(y)) for x, y in points)
    return "<polygon %s/>" % attrs(points=pts, fill=fill, **kw)


def rounded_polygon(points, radius, fill=WHITE, **kw):
    """A polygon whose corners are rounded by drawing it with a stroke of the same colour."""
    pts = " ".join("%s,%s" % (f(x), f(y)) for x, y in points)
    return "<polygon %s/>" % attrs(
        points=pts, fill=fill, stroke=fill, stroke_width=f(2 * radius), stroke_linejoin="round", **kw
    )


def group(body, transform=None, **kw):
    return "<g %s>%s</g>" % (attrs(transform=transform, **kw), body)


def text(x, y, s, size, fill=WHITE, face=ARABIC_FACE, weight="bold", anchor="middle", **kw):
    return "<text %s>%s</text>" % (
        attrs(
            x=f(x),
            y=f(y),
            font_family=face,
            font_size=f(size),
            font_weight=weight,
            text_anchor=anchor,
            fill=fill,
            **kw
        ),
        s,
    )


def star_points(cx, cy, r_out, r_in, n=5, start=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(start + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc_point(cx, cy, r, deg):
    """The point of a circle at an angle measured clockwise from 12 o'clock."""
    a = math.radians(deg - 90)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def wedge(cx, cy, r, fraction):
    """A pie slice from 12 o'clock, clockwise, covering fraction (0..1) of the circle."""
    if fraction <= 0:
        return ""
    if fraction >= 1:
        return "M%s,%s m%s,0 a%s,%s 0 1,0 %s,0 a%s,%s 0 1,0 %s,0 Z" % (
            f(cx), f(cy), f(-r), f(r), f(r), f(2 * r), f(r), f(r), f(-2 * r))
    x0, y0 = arc_point(cx, cy, r, 0)
    x1, y1 = arc_point(cx, cy, r, 360 * fraction)
    large = 1 if fraction > 0.5 else 0
    return "M%s,%s L%s,%s A%s,%s 0 %d,1 %s,%s Z" % (
        f(cx), f(cy), f(x0), f(y0), f(r), f(r), large, f(x1), f(y1))


def arc(cx, cy, r, a0, a1):
    """An open arc from angle a0 to a1 (clockwise from 12 o'clock, a1 > a0)."""
    x0, y0 = arc_point(cx, cy, r, a0)
    x1, y1 = arc_point(cx, cy, r, a1)
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return "M%s,%s A%s,%s 0 %d,1 %s,%s" % (f(x0), f(y0), f(r), f(r), large, f(x1), f(y1))


def button_disc(size, lip=SHADE):
    """The round button face every tinted circle shares: a white disc over a grey lower lip."""
    c = size / 2.0
    return circle(c, c, c - 1, fill=lip) + circle(c, c - size * 0.025, c - 1 - size * 0.03)


def button_pill(w, h, radius=None, lip=SHADE):
    """A wide tinted button: a white rounded bar over a grey lower lip."""
    r = h / 2.0 if radius is None else radius
    return rect(1, 1, w - 2, h - 2, r, fill=lip) + rect(1, 1, w - 2, h - 2 - h * 0.07, r)
