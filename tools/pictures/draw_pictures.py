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

    # Sole: flat under the foot, rising at the front into the toe.
    sole = polygon([(12, 37), (80, 37), (85, 38.5), (86, 40.5), (83, 42.5), (16, 42.5), (9, 40), (6, 36)], bounds)
    # Side wall of the shoe: low at the heel and the opening, taller over the instep.
    body = polygon([(10, 36), (12, 28), (18, 23), (28, 19.5), (40, 18), (47, 19), (52, 23), (60, 24.5),
                    (70, 24), (78, 22), (83, 24), (85, 30), (84.5, 38), (12, 38)], bounds)
    # The pointed toe: a tapering hook that curls up and back over the front.
    hook = curve(lambda t: (12 - 7 * math.sin(t) + 1.5 * t, 33 - 9 * t + 4 * math.sin(t * 1.3) * (t > 2.2)), 0, 3.2)
    hook = [(x, y) for (x, y) in curve(lambda t: (
        10.5 - 5.5 * math.sin(t * 1.15) + 2.6 * t * t * 0.35,
        34 - 26 * (t / 3.1) + 0 * t), 0, 3.1)]
    toe = stroke(hook, 3.2, bounds, end_radius=1.2)
    leather = body | toe

    # Shading: highlight along the top edge, shadow low on the side.
    for (x, y) in leather:
        colour = LEATHER
        if y >= 34:
            colour = BROWN
        c.set(x, y, colour)
    top_edge = {(x, y) for (x, y) in leather if (x, y - 1) not in leather}
    c.paint(grow(top_edge, bounds) & leather - border_of(leather), ORANGE)

    # Woven straps (kaiši) over the instep: a herringbone of thin leather strips.
    vamp = {(x, y) for (x, y) in body if 14 <= x <= 50 and y <= 31}
    for (x, y) in vamp:
        band = (y - 19) // 3
        slant = (x + (band % 2) * 2 - (y % 3) * (1 if band % 2 == 0 else -1)) % 4
        c.set(x, y, ORANGE if slant < 2 else BROWN)
    # The opening where the foot goes in, seen from the side as a dark rim.
    opening = polygon([(47, 19.5), (52, 23.5), (60, 25), (70, 24.5), (78, 22.5), (74, 21), (62, 21), (52, 20)], bounds)
    c.paint(opening, BLACK)

    c.paint(sole, BROWN)
    c.paint(border_of(sole), BLACK)
    c.paint(border_of(leather), BLACK)
    # Stitches along the seam where the side meets the sole.
    for x in range(16, 82, 4):
        c.set(x, 36, BLACK)
        c.set(x + 1, 36, BLACK)
    return c


# ---------------------------------------------------------- the title picture

def draw_title():
    width, height = 330, 300
    c = Canvas(width, height, LIGHT_GREY)
    c.rect(8, 8, width - 9, height - 9, WHITE)
    c.frame(8, 8, width - 9, height - 9, BLACK)
    c.rect(20, 90, width - 21, 150, DARK_RED)
    return c


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data", "pictures")
    os.makedirs(out_dir, exist_ok=True)
    for name, picture in (("opanak", draw_opanak()), ("merac", draw_title())):
        with open(os.path.join(out_dir, name + ".xpm"), "w") as f:
            f.write(picture.to_xpm(name))


if __name__ == "__main__":
    main()
