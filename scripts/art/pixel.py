"""A tiny pixel canvas for drawing Sparkfield's sprites as palette characters.

Rows go top to bottom, '.' is transparent. Shapes take pixel coordinates with y growing downwards, as in the files.
"""

import math
import random


class Canvas:
    def __init__(self, w, h, fill='.'):
        self.w, self.h = w, h
        self.p = [[fill] * w for _ in range(h)]

    def copy(self):
        c = Canvas(self.w, self.h)
        c.p = [row[:] for row in self.p]
        return c

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def set(self, x, y, c):
        x, y = int(x), int(y)
        if self.inside(x, y) and c is not None:
            self.p[y][x] = c

    def get(self, x, y):
        return self.p[y][x] if self.inside(x, y) else '.'

    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def ellipse(self, cx, cy, rx, ry, c, shade=None):
        """Fills an ellipse; `shade(nx, ny, d)` may pick the colour from the normalised offset and distance."""
        for y in range(self.h):
            for x in range(self.w):
                nx = (x + 0.5 - cx) / rx
                ny = (y + 0.5 - cy) / ry
                d = nx * nx + ny * ny
                if d <= 1:
                    self.set(x, y, shade(nx, ny, d) if shade else c)

    def sphere(self, cx, cy, rx, ry, ramp, light=(-0.55, -0.65)):
        """An ellipse lit from the top left: ramp runs dark to light."""
        def shade(nx, ny, d):
            nz = math.sqrt(max(0.0, 1 - d))
            v = -(nx * light[0] + ny * light[1]) * 0.8 + nz * 0.55
            i = int((v + 0.35) / 1.25 * len(ramp))
            return ramp[max(0, min(len(ramp) - 1, i))]
        self.ellipse(cx, cy, rx, ry, None, shade)

    def line(self, x0, y0, x1, y1, c):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / max(1, n)
            self.set(round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t), c)

    def poly(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            yc = y + 0.5
            xs = []
            for i in range(len(pts)):
                (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % len(pts)]
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for k in range(0, len(xs) - 1, 2):
                for x in range(int(math.ceil(xs[k] - 0.5)), int(math.floor(xs[k + 1] - 0.5)) + 1):
                    self.set(x, y, c)

    def art(self, x0, y0, rows, colours=None, skip='.'):
        """Pastes ASCII rows; `colours` maps characters to palette characters."""
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch == skip or ch == ' ':
                    continue
                self.set(x0 + dx, y0 + dy, colours.get(ch, ch) if colours else ch)

    def paste(self, other, x0, y0):
        for y in range(other.h):
            for x in range(other.w):
                if other.p[y][x] != '.':
                    self.set(x0 + x, y0 + y, other.p[y][x])

    def outline(self, c, diagonal=False, keep=()):
        """Draws `c` on every transparent pixel that touches a drawn one."""
        src = [row[:] for row in self.p]
        steps = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            steps += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
        for y in range(self.h):
            for x in range(self.w):
                if src[y][x] != '.':
                    continue
                for dx, dy in steps:
                    xx, yy = x + dx, y + dy
                    if 0 <= xx < self.w and 0 <= yy < self.h and src[yy][xx] != '.' and src[yy][xx] not in keep:
                        self.p[y][x] = c
                        break

    def replace(self, mapping):
        for row in self.p:
            for i, ch in enumerate(row):
                if ch in mapping:
                    row[i] = mapping[ch]

    def flip_x(self):
        c = self.copy()
        c.p = [row[::-1] for row in c.p]
        return c

    def flip_y(self):
        c = self.copy()
        c.p = c.p[::-1]
        return c

    def shifted(self, dx, dy):
        c = Canvas(self.w, self.h)
        c.paste(self, dx, dy)
        return c

    def rows(self):
        return [''.join(r) for r in self.p]


def rng(seed):
    return random.Random(seed)
