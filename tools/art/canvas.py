"""An RGBA pixel canvas with the few drawing operations the sprite makers need."""
import math

from .palette import OUTLINE


class Canvas:
    def __init__(self, w, h):
        self.w = w
        self.h = h
        self.px = [None] * (w * h)

    # --- pixels -----------------------------------------------------------
    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y):
        return self.px[y * self.w + x] if self.inside(x, y) else None

    def set(self, x, y, c):
        x, y = int(x), int(y)
        if self.inside(x, y):
            if c is not None and c[3] < 255:
                c = blend(self.px[y * self.w + x], c)
            self.px[y * self.w + x] = c

    def copy(self):
        out = Canvas(self.w, self.h)
        out.px = list(self.px)
        return out

    # --- shapes -----------------------------------------------------------
    def rect(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.set(xx, yy, c)

    def hline(self, x0, x1, y, c):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.set(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        x0, y0, x1, y1 = int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def ellipse(self, cx, cy, rx, ry, c):
        """Filled ellipse; centre and radii may be fractional (pixel centres at +0.5)."""
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                if _in_ellipse(x + 0.5, y + 0.5, cx, cy, rx, ry):
                    self.set(x, y, c)

    def ring(self, cx, cy, r_out, r_in, c):
        for y in range(int(cy - r_out) - 1, int(cy + r_out) + 2):
            for x in range(int(cx - r_out) - 1, int(cx + r_out) + 2):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if r_in <= d <= r_out:
                    self.set(x, y, c)

    def shaded_ellipse(self, cx, cy, rx, ry, ramp, light=(-0.6, -0.8), rim=True):
        """Ellipse lit from the upper left: ramp[0] darkest ... ramp[-1] highlight."""
        n = len(ramp)
        lx, ly = light
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                px, py = x + 0.5, y + 0.5
                if not _in_ellipse(px, py, cx, cy, rx, ry):
                    continue
                nx, ny = (px - cx) / rx, (py - cy) / ry
                dot = nx * lx + ny * ly
                t = (dot + 1.0) / 2.0  # 0 shadow side .. 1 lit side
                idx = min(n - 1, int(t * (n - 0.35)))
                if rim and nx * nx + ny * ny > 0.72 and dot < 0.1:
                    idx = 0
                self.set(x, y, ramp[max(0, idx)])

    def poly(self, pts, c):
        """Filled polygon by even-odd scanline at pixel centres."""
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)) - 1, int(max(ys)) + 2):
            sy = y + 0.5
            xs = []
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
                if (y0 <= sy < y1) or (y1 <= sy < y0):
                    xs.append(x0 + (sy - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(int(math.ceil(xs[i] - 0.5)), int(math.floor(xs[i + 1] - 0.5)) + 1):
                    self.set(x, y, c)

    def ascii(self, x0, y0, rows, colours):
        """Stamp a picture drawn as text; '.' and ' ' are transparent."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch in ". ":
                    continue
                self.set(x0 + i, y0 + j, colours[ch])

    # --- whole-canvas operations -------------------------------------------
    def blit(self, src, x0, y0):
        for y in range(src.h):
            for x in range(src.w):
                c = src.px[y * src.w + x]
                if c is not None:
                    self.set(x0 + x, y0 + y, c)

    def flipped(self):
        out = Canvas(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                out.px[y * self.w + x] = self.px[y * self.w + (self.w - 1 - x)]
        return out

    def rotated90(self):
        """Quarter turn clockwise (square canvases)."""
        out = Canvas(self.h, self.w)
        for y in range(self.h):
            for x in range(self.w):
                out.px[x * out.w + (self.h - 1 - y)] = self.px[y * self.w + x]
        return out

    def recolour(self, mapping):
        out = self.copy()
        out.px = [mapping.get(c, c) if c is not None else None for c in self.px]
        return out

    def outlined(self, c=OUTLINE, diagonal=False):
        """Adds a one-texel outline around every opaque pixel (on a copy)."""
        out = self.copy()
        dirs = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            dirs += [(1, 1), (-1, 1), (1, -1), (-1, -1)]
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y * self.w + x] is not None:
                    continue
                for dx, dy in dirs:
                    p = self.get(x + dx, y + dy)
                    if p is not None and p[3] > 96:
                        out.px[y * self.w + x] = c
                        break
        return out

    def opaque_bounds(self):
        xs = [i % self.w for i, p in enumerate(self.px) if p is not None]
        ys = [i // self.w for i, p in enumerate(self.px) if p is not None]
        if not xs:
            return None
        return min(xs), min(ys), max(xs), max(ys)


def _in_ellipse(px, py, cx, cy, rx, ry):
    if rx <= 0 or ry <= 0:
        return False
    return ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1.0


def blend(dst, src):
    """Source-over alpha blend of two RGBA tuples (dst may be None)."""
    if dst is None:
        return src
    sa = src[3] / 255.0
    da = dst[3] / 255.0
    oa = sa + da * (1 - sa)
    if oa <= 0:
        return None
    rgb = tuple(int(round((src[i] * sa + dst[i] * da * (1 - sa)) / oa)) for i in range(3))
    return rgb + (int(round(oa * 255)),)
