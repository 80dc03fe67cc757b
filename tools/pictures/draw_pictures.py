#!/usr/bin/env python3
"""How the game's two pictures were first drawn.

Writes data/pictures/opanak.xpm and data/pictures/merac.xpm. The committed XPM
files are the sources the build uses; they may since have been touched up in a
paint program, so run this only to start a picture afresh:

    python3 tools/pictures/draw_pictures.py [OUTPUT_DIR]
"""
import math
import os
import sys

# The program's palette (6-bit values); XPM wants the 8-bit expansion.
PALETTE6 = [
    (0, 0, 0), (0, 0, 42), (0, 42, 0), (50, 32, 11), (42, 0, 0), (42, 0, 42), (41, 26, 0), (42, 42, 42),
    (21, 21, 21), (0, 63, 63), (21, 63, 21), (63, 49, 44), (63, 21, 21), (63, 36, 3), (63, 63, 21), (63, 63, 63),
]
KEYS = "kbgLrmB.dcGsRoyW"

BLACK, BLUE, GREEN, LEATHER, DARK_RED, MAGENTA, BROWN, LIGHT_GREY = range(8)
DARK_GREY, CYAN, LIGHT_GREEN, ROSE, LIGHT_RED, ORANGE, YELLOW, WHITE = range(8, 16)


def expand(v):
    return (v << 2) | (v >> 4)


class Canvas:
    def __init__(self, width, height, background):
        self.width = width
        self.height = height
        self.px = [[background] * width for _ in range(height)]

    def get(self, x, y):
        return self.px[y][x]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        """Filled rectangle, corners inclusive."""
        for y in range(max(0, y0), min(self.height, y1 + 1)):
            for x in range(max(0, x0), min(self.width, x1 + 1)):
                self.px[y][x] = colour

    def frame(self, x0, y0, x1, y1, colour):
        self.rect(x0, y0, x1, y0, colour)
        self.rect(x0, y1, x1, y1, colour)
        self.rect(x0, y0, x0, y1, colour)
        self.rect(x1, y0, x1, y1, colour)

    def paint(self, mask, colour):
        for (x, y) in mask:
            self.set(x, y, colour)

    def to_xpm(self, name):
        used = sorted({c for row in self.px for c in row})
        lines = ["/* XPM */", "static char * %s[] = {" % name,
                 '"%d %d %d 1",' % (self.width, self.height, len(used))]
        for c in used:
            r, g, b = (expand(v) for v in PALETTE6[c])
            lines.append('"%s c #%02X%02X%02X",' % (KEYS[c], r, g, b))
        rows = ['"' + "".join(KEYS[c] for c in row) + '"' for row in self.px]
        lines.append(",\n".join(rows))
        lines.append("};")
        return "\n".join(lines) + "\n"


# Shapes are sets of pixel coordinates, tested at pixel centres, so they can be
# combined, outlined and shaded before they are painted.

def polygon(points, bounds):
    width, height = bounds
    out = set()
    for y in range(height):
        cy = y + 0.5
        xs = []
        n = len(points)
        for i in range(n):
            (x1, y1), (x2, y2) = points[i], points[(i + 1) % n]
            if (y1 <= cy < y2) or (y2 <= cy < y1):
                xs.append(x1 + (cy - y1) * (x2 - x1) / (y2 - y1))
        xs.sort()
        for a, b in zip(xs[0::2], xs[1::2]):
            for x in range(max(0, math.ceil(a - 0.5)), min(width, math.floor(b - 0.5) + 1)):
                out.add((x, y))
    return out


def ellipse(cx, cy, rx, ry, bounds):
    width, height = bounds
    out = set()
    for y in range(max(0, int(cy - ry - 1)), min(height, int(cy + ry + 2))):
        for x in range(max(0, int(cx - rx - 1)), min(width, int(cx + rx + 2))):
            dx = (x + 0.5 - cx) / rx
            dy = (y + 0.5 - cy) / ry
            if dx * dx + dy * dy <= 1.0:
                out.add((x, y))
    return out


def segment_distance(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    length2 = vx * vx + vy * vy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / length2))
    dx, dy = px - (ax + t * vx), py - (ay + t * vy)
    return math.hypot(dx, dy), t


def stroke(path, radius, bounds, end_radius=None):
    """Pixels within radius of a polyline; the radius may taper to end_radius."""
    width, height = bounds
    if end_radius is None:
        end_radius = radius
    lengths = [0.0]
    for (ax, ay), (bx, by) in zip(path, path[1:]):
        lengths.append(lengths[-1] + math.hypot(bx - ax, by - ay))
    total = lengths[-1] or 1.0
    out = set()
    xs = [p[0] for p in path]
    ys = [p[1] for p in path]
    r = max(radius, end_radius)
    for y in range(max(0, int(min(ys) - r - 1)), min(height, int(max(ys) + r + 2))):
        for x in range(max(0, int(min(xs) - r - 1)), min(width, int(max(xs) + r + 2))):
            for i in range(len(path) - 1):
                d, t = segment_distance(x + 0.5, y + 0.5, *path[i], *path[i + 1])
                along = (lengths[i] + t * (lengths[i + 1] - lengths[i])) / total
                if d <= radius + (end_radius - radius) * along:
                    out.add((x, y))
                    break
    return out


def border_of(mask, thickness=1):
    """The pixels of mask that touch a pixel outside it (4-neighbourhood)."""
    inner = set(mask)
    edge = set()
    for _ in range(thickness):
        ring = {(x, y) for (x, y) in inner
                if any((x + dx, y + dy) not in inner for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))}
        edge |= ring
        inner -= ring
    return edge


def grow(mask, bounds, steps=1, diagonal=False):
    width, height = bounds
    out = set(mask)
    near = [(1, 0), (-1, 0), (0, 1), (0, -1)]
    if diagonal:
        near += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
    for _ in range(steps):
        out |= {(x + dx, y + dy) for (x, y) in out for dx, dy in near
                if 0 <= x + dx < width and 0 <= y + dy < height}
    return out


def curve(fn, t0, t1, steps=40):
    return [fn(t0 + (t1 - t0) * i / steps) for i in range(steps + 1)]


# ---------------------------------------------------------------- the opanak

def draw_opanak():
    width, height = 90, 45
    bounds = (width, height)
    c = Canvas(width, height, DARK_GREY)

    # Side view, toe to the left. The silhouette without the toe's beak: flat
    # under the heel, the sole rising to the pointed front, the top rounded over
    # the instep and dipping at the opening, whose far rim shows above the near one.
    far_rim = [(48, 16.5), (56, 18.5), (68, 19), (76, 18), (81, 18.5)]
    near_rim = [(47.5, 18.5), (55, 22.5), (65, 23.5), (75, 22.5), (82, 20)]
    body = polygon([(83, 42.5), (30, 42.5), (22, 41.7), (16, 40), (11, 37.5), (7.5, 34), (6, 30),
                    (8.5, 26), (13, 22), (21, 18.5), (31, 16.3), (41, 15.6), (46, 15.8)] + far_rim +
                   [(84, 19.5), (86.5, 23), (87.3, 30), (87, 37), (86, 40.5)], bounds)
    # The beak (kljun): a tapering horn rising from the tip and curling back.
    beak_path = [(9.5, 32), (6, 28), (4, 23), (4, 18), (5.5, 13.5), (9, 10.5), (13, 10.3), (15.8, 12.5),
                 (15.4, 15.4), (13, 16.5)]
    beak = stroke(beak_path, 3.6, bounds, end_radius=1.0)
    shoe = body | beak

    bottom = {(x, y) for (x, y) in shoe if (x, y + 1) not in shoe}
    def above_bottom(x, y, lo, hi):
        return any((x, y + d) in bottom for d in range(lo, hi))
    sole = {(x, y) for (x, y) in shoe if x >= 9 and above_bottom(x, y, 0, 3)}

    for (x, y) in shoe:
        c.set(x, y, LEATHER)
    # Light falls from above: a bright top edge, a darker band over the sole.
    top = {(x, y) for (x, y) in shoe if (x, y - 1) not in shoe}
    highlight = grow(top, bounds) & shoe
    c.paint(highlight, ORANGE)
    c.paint({(x, y) for (x, y) in shoe if above_bottom(x, y, 3, 5)}, BROWN)
    # Pleats where the leather is gathered up round the foot and the heel.
    for x in range(19, 80, 4):
        for d in range(3, 7):
            if (x, 42 - d) in body:
                c.set(x, 42 - d, BROWN)
    for k, (hx, hy) in enumerate(((84, 37), (85, 33), (85.5, 29), (85, 25))):
        for t in range(3):
            c.set(int(hx - t * 1.2), int(hy - t * (0.2 * (k - 1.5))), BROWN)

    # Straps (kaiši) across the instep, fanning out over its curve, with a
    # thong (oputa) woven through them lengthwise, over one and under the next.
    vamp = {(x, y) for (x, y) in body
            if 9 <= x <= 47 and (x, y) not in highlight and y <= 31 - max(0, x - 36) * 0.3}
    top_of_vamp = {}
    for (x, y) in vamp:
        top_of_vamp[x] = min(y, top_of_vamp.get(x, height))
    for (x, y) in vamp:
        angle = math.degrees(math.atan2(x - 30, 62 - y)) + 90
        strap = math.floor(angle / 5.6)
        across = angle / 5.6 - strap
        depth = y - top_of_vamp[x]
        if depth in (5, 6) and strap % 2 == 0 and 0.1 < across < 0.9:
            colour = LEATHER if depth == 5 else BROWN
        elif across < 0.2:
            colour = BLACK
        else:
            colour = ORANGE if across < 0.72 else LEATHER
        c.set(x, y, colour)
    # The straps end in a braided hem sewn to the side.
    hem = {(x, y) for (x, y) in vamp if (x, y + 1) not in vamp}
    for (x, y) in hem:
        c.set(x, y, BLACK if x % 3 == 0 else ORANGE)
        c.set(x, y + 1, BLACK if x % 3 != 0 else LEATHER)

    # Inside of the shoe: the far wall's inner face, then shadow.
    opening = polygon([(46.5, 16.2)] + far_rim[1:] + near_rim[::-1], bounds) & body
    c.paint(opening, BLACK)
    inner_face = {(x, y) for (x, y) in opening if (x, y - 1) not in opening}
    c.paint(inner_face | {(x, y + 1) for (x, y) in inner_face if 52 < x < 79}, BROWN)
    # The near rim is laced with a thong through holes.
    rim = {(x, y) for (x, y) in body if (x, y - 1) in opening and (x, y) not in opening}
    for (x, y) in rim:
        c.set(x, y, ORANGE)
        c.set(x, y + 1, BLACK if x % 3 == 0 else LEATHER)

    c.paint(sole, BROWN)
    c.paint({(x, y) for (x, y) in sole if (x, y - 1) not in sole and (x, y - 1) in shoe}, BLACK)
    # Outline; the beak keeps its own outline where it passes in front of the shoe.
    c.paint(border_of(shoe), BLACK)
    c.paint((border_of(beak) - border_of(shoe)) & body, BLACK)
    return c


# ---------------------------------------------------------- the title picture

def rounded_box(x0, y0, x1, y1, radii):
    """Inside test of a box with corner radii (top-left, top-right, bottom-right, bottom-left)."""
    tl, tr, br, bl = radii

    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        for r, cx, cy, in_corner in (
                (tl, x0 + tl, y0 + tl, x < x0 + tl and y < y0 + tl),
                (tr, x1 - tr, y0 + tr, x > x1 - tr and y < y0 + tr),
                (br, x1 - br, y1 - br, x > x1 - br and y > y1 - br),
                (bl, x0 + bl, y1 - bl, x < x0 + bl and y > y1 - bl)):
            if r > 0 and in_corner and math.hypot(x - cx, y - cy) > r:
                return False
        return True
    return inside


def box(x0, y0, x1, y1):
    return rounded_box(x0, y0, x1, y1, (0, 0, 0, 0))


def ring(x0, y0, x1, y1, radii, thickness):
    outer = rounded_box(x0, y0, x1, y1, radii)
    inner = rounded_box(x0 + thickness, y0 + thickness, x1 - thickness, y1 - thickness,
                        tuple(max(0, r - thickness) for r in radii))
    return lambda x, y: outer(x, y) and not inner(x, y)


def bar(ax, ay, bx, by, half_width):
    """A thick straight stroke with square ends."""
    length = math.hypot(bx - ax, by - ay)
    ux, uy = (bx - ax) / length, (by - ay) / length

    def inside(x, y):
        along = (x - ax) * ux + (y - ay) * uy
        side = -(x - ax) * uy + (y - ay) * ux
        return 0 <= along <= length and abs(side) <= half_width
    return inside


def union(*parts):
    return lambda x, y: any(p(x, y) for p in parts)


def minus(shape, *holes):
    return lambda x, y: shape(x, y) and not any(h(x, y) for h in holes)


def clip(shape, w, h):
    return lambda x, y: 0 <= x <= w and 0 <= y <= h and shape(x, y)


def letter_shape(letter, w, h, t):
    """A bold Cyrillic capital in a w x h box with strokes t wide (local coordinates)."""
    mid = h * 0.5
    if letter == "К":
        return clip(union(box(0, 0, t, h),
                          bar(t - 2, mid + 3, w + 2, -4, t * 0.5),
                          bar(t + 1, mid - 6, w + 1, h + 6, t * 0.55)), w, h)
    if letter == "В":
        r = 11
        return union(box(0, 0, t, h),
                     ring(0, 0, w - 3, mid + t * 0.5, (0, r, r, 0), t),
                     ring(0, mid - t * 0.5, w, h, (0, r + 1, r + 1, 0), t))
    if letter == "И":
        return clip(union(box(0, 0, t, h), box(w - t, 0, w, h),
                          bar(t * 0.5, h + 4, w - t * 0.5, -4, t * 0.5)), w, h)
    if letter == "З":
        r = 12
        upper = ring(0, 0, w - 3, mid + t * 0.5, (r, r, r, 0), t)
        lower = ring(0, mid - t * 0.5, w, h, (0, r + 1, r + 1, r + 1), t)
        return minus(union(upper, lower),
                     box(-1, t, w * 0.45, mid - t * 0.5),
                     box(-1, mid + t * 0.5, w * 0.45, h - t),
                     box(-1, mid - t * 0.5 - 0.01, w * 0.28, mid + t * 0.5 + 0.01))
    if letter == "О":
        return ring(0, 0, w, h, (14, 14, 14, 14), t)
    if letter == "Т":
        return union(box(0, 0, w, t), box((w - t) * 0.5, 0, (w + t) * 0.5, h))
    if letter == "Е":
        return union(box(0, 0, t, h), box(0, 0, w, t), box(0, mid - t * 0.5, w * 0.85, mid + t * 0.5),
                     box(0, h - t, w, h))
    raise ValueError(letter)


def rasterize(shape, left, top, w, h):
    """Canvas pixels whose centres fall inside a shape given in local coordinates."""
    out = set()
    for y in range(int(h) + 2):
        for x in range(int(w) + 2):
            if shape(x + 0.5, y + 0.5):
                out.add((left + x, top + y))
    return out


def draw_title_text(c, text, top, letter_w, letter_h, stroke_w, gap):
    total = len(text) * letter_w + (len(text) - 1) * gap
    left = (c.width - total) // 2
    bounds = (c.width, c.height)
    letters = set()
    for i, letter in enumerate(text):
        letters |= rasterize(letter_shape(letter, letter_w, letter_h, stroke_w), left + i * (letter_w + gap),
                             top, letter_w, letter_h)
    shadow = {(x + 3, y + 3) for (x, y) in letters}
    c.paint(grow(shadow, bounds), DARK_GREY)
    outline = grow(letters, bounds, diagonal=True)
    c.paint(outline, BLACK)
    c.paint(letters, DARK_RED)
    # A light edge on the upper left of each stroke gives the letters body.
    lit = {(x, y) for (x, y) in letters if (x - 1, y) not in letters or (x, y - 1) not in letters}
    c.paint(lit, LIGHT_RED)


def diamond_distance(x, y, cx, cy, step=1):
    """Manhattan distance, in steps of `step` pixels as a weaver's rows would give."""
    return (abs(x - cx) // step + abs(y - cy) // step) * step


def draw_kilim_border(c, band):
    """A Pirot-kilim border: stepped diamonds in turn of colour on a red field."""
    w, h = c.width, c.height
    c.rect(0, 0, w - 1, band - 1, DARK_RED)
    c.rect(0, h - band, w - 1, h - 1, DARK_RED)
    c.rect(0, 0, band - 1, h - 1, DARK_RED)
    c.rect(w - band, 0, w - 1, h - 1, DARK_RED)
    c.frame(0, 0, w - 1, h - 1, BLACK)
    c.frame(2, 2, w - 3, h - 3, WHITE)
    c.frame(band - 3, band - 3, w - band + 2, h - band + 2, WHITE)
    c.frame(band - 1, band - 1, w - band, h - band, BLACK)
    mid = band // 2
    fills = [YELLOW, BLUE, WHITE, GREEN]

    def motif(cx, cy, fill):
        for y in range(cy - 5, cy + 6):
            for x in range(cx - 5, cx + 6):
                d = abs(x - cx) + abs(y - cy)
                if d <= 5:
                    c.set(x, y, BLACK if d in (5, 2) else fill if d >= 3 else LIGHT_RED if d == 1 else YELLOW)

    def tooth(cx, cy):
        # Small black hooks between the diamonds, pointing in from both edges.
        for d in range(3):
            for x in range(cx - (2 - d), cx + (3 - d)):
                c.set(x, cy - 5 + d, BLACK)
                c.set(x, cy + 5 - d, BLACK)

    def along(length, fixed, horizontal):
        count = round((length - 2 * band) / 14)
        spacing = (length - 2 * band) / count
        for i in range(count):
            pos = band + int(round(spacing * (i + 0.5)))
            between = band + int(round(spacing * i))
            x, y = (pos, fixed) if horizontal else (fixed, pos)
            motif(x, y, fills[i % len(fills)])
            if i:
                if horizontal:
                    tooth(between, fixed)
                else:
                    for d in range(3):
                        for yy in range(between - (2 - d), between + (3 - d)):
                            c.set(fixed - 5 + d, yy, BLACK)
                            c.set(fixed + 5 - d, yy, BLACK)

    along(w, mid, True)
    along(w, h - 1 - mid, True)
    along(h, mid, False)
    along(h, w - 1 - mid, False)
    # Corner rosettes: a stepped cross.
    for cx, cy in ((mid, mid), (w - 1 - mid, mid), (mid, h - 1 - mid), (w - 1 - mid, h - 1 - mid)):
        for y in range(cy - 6, cy + 7):
            for x in range(cx - 6, cx + 7):
                dx, dy = abs(x - cx), abs(y - cy)
                if min(dx, dy) <= 1 and max(dx, dy) <= 6:
                    c.set(x, y, YELLOW if max(dx, dy) < 5 else BLACK)
                elif dx + dy <= 6 and min(dx, dy) >= 2:
                    c.set(x, y, BLACK if dx + dy == 6 else WHITE)


def draw_braid(c, x0, x1, top, bottom, strand_colours, background):
    """A two-strand pleter: the strands cross over and under in turn."""
    c.rect(x0, top, x1, bottom, background)
    c.rect(x0, top, x1, top, BLACK)
    c.rect(x0, bottom, x1, bottom, BLACK)
    centre = (top + bottom) / 2 + 0.5
    amplitude = (bottom - top) / 2 - 4.8
    half_period = 14
    radius = 2.6
    length = x1 - x0
    # Whole loops, centred in the band.
    loops = int(length // (2 * half_period))
    start = x0 + (length - loops * 2 * half_period) / 2

    def strand_y(x, sign):
        return centre + sign * amplitude * math.sin(math.pi * (x - start) / half_period)

    def distance(x, y, sign):
        slope = sign * amplitude * math.pi / half_period * math.cos(math.pi * (x - start) / half_period)
        return abs(y - strand_y(x, sign)) / math.sqrt(1 + slope * slope)

    for y in range(top + 1, bottom):
        for x in range(int(start) - 3, int(start + loops * 2 * half_period) + 4):
            if not x0 < x < x1:
                continue
            px, py = x + 0.5, y + 0.5
            crossing = round((px - start) / half_period)
            upper = 1 if crossing % 2 == 0 else -1
            for sign in (upper, -upper):
                d = distance(px, py, sign)
                if d <= radius + 1.0 and x >= start - 1 and px <= start + loops * 2 * half_period + 1:
                    c.set(x, y, BLACK if d > radius else strand_colours[0 if sign > 0 else 1])
                    break
    # A bead in the eye of every loop.
    for i in range(loops * 2):
        cx = int(start + (i + 0.5) * half_period)
        cy = int(centre)
        for (x, y) in ((cx, cy), (cx - 1, cy), (cx, cy - 1), (cx - 1, cy - 1)):
            c.set(x, y, LIGHT_RED)


def small_diamond(c, cx, cy, r, fill, centre=None):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            d = abs(x - cx) + abs(y - cy)
            if d <= r:
                c.set(x, y, BLACK if d == r else centre if centre is not None and d <= r // 3 else fill)


def draw_medallion(c, cx, cy, r):
    """The kilim's central stepped rhombus, combed with hooks along its edge."""
    bands = [(2, BLACK), (10, DARK_RED), (12, BLACK), (19, YELLOW), (21, BLACK), (33, BLUE), (35, BLACK),
             (r + 1, WHITE)]
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            d = diamond_distance(x, y, cx, cy, 2)
            if d > r:
                continue
            depth = r - d
            c.set(x, y, next(colour for limit, colour in bands if depth < limit))
    # Hooks (kuke) on the outer edge: short arms out of every third step, each
    # ending in a tip turned towards the rhombus's point.
    for dy in range(-r + 8, r - 7, 6):
        y = cy + dy
        reach = r - (abs(dy) // 2) * 2
        for side in (-1, 1):
            edge = cx + side * reach
            for k in range(1, 6):
                c.set(edge + side * k, y, BLACK)
                c.set(edge + side * k, y + 1, BLACK)
            tip = -1 if dy < 0 else 1
            for k in range(0, 3):
                c.set(edge + side * 5, y + 1 + tip * k if tip > 0 else y - k, BLACK)
                c.set(edge + side * 6, y + 1 + tip * k if tip > 0 else y - k, BLACK)
    # Small diamonds in the red band, one on each side of every point.
    for k in (-1, 1):
        small_diamond(c, cx + k * (r - 6), cy, 3, YELLOW)
        small_diamond(c, cx, cy + k * (r - 6), 3, YELLOW)
    # Diamonds on the blue band's axes and a stepped cross (krst) at the heart.
    for k in (-1, 1):
        small_diamond(c, cx + k * (r - 27), cy, 5, WHITE, LIGHT_RED)
        small_diamond(c, cx, cy + k * (r - 27), 5, WHITE, LIGHT_RED)
    for y in range(cy - 12, cy + 13):
        for x in range(cx - 12, cx + 13):
            dx, dy = abs(x - cx), abs(y - cy)
            arm = min(dx, dy) <= 3 and max(dx, dy) <= 12
            step = dx <= 7 and dy <= 7 and dx + dy <= 10
            if arm or step:
                outer = not (min(dx, dy) <= 2 and max(dx, dy) <= 11) and not (dx <= 6 and dy <= 6 and dx + dy <= 9)
                c.set(x, y, BLACK if outer else DARK_RED)
    small_diamond(c, cx, cy, 3, YELLOW)


def draw_tulip(c, fx, fy, size):
    """A kilim tulip opening upwards from (fx, fy): three petals and a yellow heart."""
    bounds = (c.width, c.height)
    petals = polygon([(fx - size, fy - size * 1.7), (fx - size * 0.35, fy - size * 1.0), (fx, fy - size * 2.1),
                      (fx + size * 0.35, fy - size * 1.0), (fx + size, fy - size * 1.7),
                      (fx + size * 0.85, fy - size * 0.45), (fx, fy), (fx - size * 0.85, fy - size * 0.45)], bounds)
    c.paint(petals, DARK_RED)
    inner = polygon([(fx - size * 0.5, fy - size * 1.05), (fx, fy - size * 1.55), (fx + size * 0.5, fy - size * 1.05),
                     (fx, fy - size * 0.3)], bounds)
    c.paint(inner, LIGHT_RED)
    c.paint({(x, y) for (x, y) in inner if abs(x + 0.5 - fx) < 1.3 and y > fy - size * 1.3}, YELLOW)
    c.paint(border_of(petals), BLACK)
    calyx = polygon([(fx - size * 0.45, fy - size * 0.2), (fx + size * 0.45, fy - size * 0.2), (fx, fy + 3)], bounds)
    c.paint(calyx, GREEN)
    c.paint(border_of(calyx), BLACK)


def draw_leaf(c, base_x, base_y, side, length, colour):
    """A pointed leaf growing from a stem at (base_x, base_y) out to one side."""
    bounds = (c.width, c.height)
    tip = (base_x + side * length, base_y - length * 0.55)
    leaf = polygon([(base_x, base_y + 1), (base_x + side * length * 0.55, base_y + 1.5), tip,
                    (base_x + side * length * 0.35, base_y - length * 0.5)], bounds)
    c.paint(leaf, colour)
    vein = stroke([(base_x + side * 1.5, base_y), (tip[0] - side * 3, tip[1] + 2)], 0.5, bounds)
    c.paint(vein & leaf, GREEN if colour == LIGHT_GREEN else LIGHT_GREEN)
    c.paint(border_of(leaf), BLACK)


def draw_flower_tree(c, cx, top, bottom):
    """A stylised tree of life: vase, stem, leaves and tulips."""
    bounds = (c.width, c.height)
    # Branches curving out and up like a lyre, each holding a tulip.
    fork = bottom - 58
    stems = [stroke([(cx, bottom - 28), (cx, top + 30)], 1.8, bounds)]
    for side in (-1, 1):
        stems.append(stroke(curve(lambda t: (cx + side * 24 * math.sin(t * math.pi / 2),
                                             fork - 40 * t + 8 * math.sin(t * math.pi)), 0, 1), 1.4, bounds))
    for s in stems:
        c.paint(grow(s, bounds, diagonal=True), BLACK)
    for s in stems:
        c.paint(s, GREEN)
    for side in (-1, 1):
        draw_leaf(c, cx + side * 1, bottom - 36, side, 17, LIGHT_GREEN if side < 0 else GREEN)
        draw_leaf(c, cx + side * 1, fork - 22, side, 13, GREEN if side < 0 else LIGHT_GREEN)
        draw_leaf(c, cx + side * 19, fork - 13, side, 11, GREEN if side < 0 else LIGHT_GREEN)
    draw_tulip(c, cx, top + 30, 13)
    for side in (-1, 1):
        draw_tulip(c, cx + side * 24, fork - 40, 9)
    # Little blossoms outside the fork.
    for side in (-1, 1):
        small_diamond(c, cx + side * 21, fork + 3, 3, ORANGE, YELLOW)
    # The vase, with a neck and a band of small diamonds.
    vase = polygon([(cx - 11, bottom), (cx + 11, bottom), (cx + 15, bottom - 9), (cx + 13, bottom - 18),
                    (cx + 6, bottom - 22), (cx + 6, bottom - 26), (cx + 9, bottom - 28), (cx - 9, bottom - 28),
                    (cx - 6, bottom - 26), (cx - 6, bottom - 22), (cx - 13, bottom - 18), (cx - 15, bottom - 9)], bounds)
    c.paint(vase, BLUE)
    c.paint({(x, y) for (x, y) in vase if y >= bottom - 4}, DARK_RED)
    c.paint(border_of(vase), BLACK)
    for k in range(-2, 3):
        small_diamond(c, cx + k * 5, bottom - 12, 2, YELLOW)


def draw_title():
    width, height = 330, 300
    band = 18
    c = Canvas(width, height, WHITE)
    draw_kilim_border(c, band)
    draw_braid(c, band + 8, width - band - 9, band + 8, band + 32, (YELLOW, WHITE), BLUE)
    draw_title_text(c, "КВИЗОТЕК", 62, 30, 60, 9, 4)
    # Wolf's teeth under the name.
    for x in range(band + 8, width - band - 8):
        phase = (x - band - 8) % 10
        teeth = min(phase, 10 - phase)
        c.set(x, 132, BLACK)
        for y in range(133, 133 + teeth):
            c.set(x, y, DARK_RED)
        c.set(x, 133 + teeth, BLACK)
    draw_medallion(c, width // 2, 213, 56)
    draw_flower_tree(c, 62, 146, height - band - 8)
    draw_flower_tree(c, width - 63, 146, height - band - 8)
    return c


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data", "pictures")
    os.makedirs(out_dir, exist_ok=True)
    for name, picture in (("opanak", draw_opanak()), ("merac", draw_title())):
        with open(os.path.join(out_dir, name + ".xpm"), "w") as f:
            f.write(picture.to_xpm(name))


if __name__ == "__main__":
    main()
