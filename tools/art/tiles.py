"""Floor and wall tiles, 16x16 each, for the dungeon painter.

Walls are seen from above at a slant: every wall cell shows its flat top (the cap); a wall with
floor below it also shows its brick face; a rim (dark edge, light lip) runs wherever a cap meets
floor, so that the thirteen wall kinds join into continuous room outlines."""
import random

from .canvas import Canvas
from .palette import FLOOR, STONE, MOSS, RED, STEEL, BLACK, alpha

T = 16
CAP_ROWS = 5  # rows of cap above the face on a top wall


def floor(variant):
    rnd = random.Random(1000 + variant)
    c = Canvas(T, T)
    c.rect(0, 0, T, T, FLOOR[2])
    # four slabs per cell, each a little lighter or darker; joints between them
    for sy in (0, 8):
        for sx in (0, 8):
            shade = FLOOR[rnd.choice((2, 2, 3, 1))]
            c.rect(sx + 1, sy + 1, 7, 7, shade)
            c.hline(sx + 1, sx + 6, sy + 1, FLOOR[min(4, FLOOR.index(shade) + 1)])
    c.hline(0, T - 1, 0, FLOOR[0])
    c.hline(0, T - 1, 8, FLOOR[0])
    c.vline(0, 0, T - 1, FLOOR[0])
    c.vline(8, 0, T - 1, FLOOR[0])
    for _ in range(10):  # grit
        c.set(rnd.randrange(T), rnd.randrange(T), FLOOR[rnd.choice((1, 3))])
    if variant == 1:  # crack across a slab
        x, y = 2, 11
        for _ in range(6):
            c.set(x, y, FLOOR[0])
            x += 1
            y += rnd.choice((-1, 0, 0, 1))
    elif variant == 2:  # moss in the joints
        for x, y in ((8, 4), (9, 8), (10, 8), (0, 12)):
            c.set(x, y, MOSS[1])
        c.set(9, 8, MOSS[2])
    elif variant == 3:  # pebbles
        for x, y in ((4, 4), (12, 11), (11, 3)):
            c.set(x, y, FLOOR[4])
            c.set(x + 1, y, FLOOR[3])
            c.set(x, y + 1, FLOOR[1])
    return c


def _cap(c, rnd, y0=0, y1=T - 1):
    c.rect(0, y0, T, y1 - y0 + 1, STONE[1])
    for _ in range(7):
        c.set(rnd.randrange(T), rnd.randrange(y0, y1 + 1), STONE[rnd.choice((0, 2))])


def _face(c, rnd, cracked=False, mossy=False):
    """Brick face from the cap's lip down to the floor."""
    top = CAP_ROWS
    c.rect(0, top, T, T - top, STONE[2])
    rows = [(top, top + 2), (top + 4, top + 6), (top + 8, top + 9)]
    for k, (a, b) in enumerate(rows):
        c.hline(0, T - 1, a, STONE[3])  # lit upper edge of the brick row
        c.hline(0, T - 1, b + 1, STONE[1])  # mortar
        off = 0 if k % 2 == 0 else 4
        for x in range(off, T, 8):
            c.vline(x, a, b, STONE[1])
    c.hline(0, T - 1, T - 1, STONE[0])  # foot of the wall
    c.hline(0, T - 1, T - 2, STONE[1])
    if cracked:
        x, y = 9, top + 1
        for _ in range(8):
            c.set(x, y, STONE[0])
            y += 1
            x += rnd.choice((-1, 0, 1))
    if mossy:
        for x in range(2, 14):
            if rnd.random() < 0.5:
                n = rnd.randrange(1, 4)
                c.vline(x, top, top + n, MOSS[1])
                c.set(x, top, MOSS[2])


def _rim(c, side, y0=0, y1=T - 1):
    """Dark edge and light lip on one side of the cap where it meets floor."""
    if side == "top":
        c.hline(0, T - 1, 0, STONE[0])
        c.hline(0, T - 1, 1, STONE[4])
    elif side == "bottom":
        c.hline(0, T - 1, T - 1, STONE[0])
        c.hline(0, T - 1, T - 2, STONE[4])
    elif side == "left":
        c.vline(0, y0, y1, STONE[0])
        c.vline(1, y0, y1, STONE[3])
    elif side == "right":
        c.vline(T - 1, y0, y1, STONE[0])
        c.vline(T - 2, y0, y1, STONE[3])


def _corner(c, cx, cy):
    """A 2x2 rim knob at one corner (cx, cy in {0, 1}): where two rims meet diagonally."""
    x = 0 if cx == 0 else T - 2
    y = 0 if cy == 0 else T - 2
    c.rect(x, y, 2, 2, STONE[4])
    c.set(x + (0 if cx == 0 else 1), y + (0 if cy == 0 else 1), STONE[0])


def wall(kind, variant=0):
    rnd = random.Random(2000 + hash_name(kind) * 10 + variant)
    c = Canvas(T, T)
    if kind == "top":
        _cap(c, rnd, 0, CAP_ROWS - 1)
        _face(c, rnd, cracked=(variant == 1), mossy=(variant == 2))
        c.hline(0, T - 1, CAP_ROWS - 1, STONE[4])  # lip of the cap over the face
        return c
    _cap(c, rnd)
    if kind == "side_left":
        _rim(c, "right")
    elif kind == "side_right":
        _rim(c, "left")
    elif kind == "bottom":
        _rim(c, "top")
    elif kind == "full":
        _rim(c, "left")
        _rim(c, "right")
        _rim(c, "top")
    elif kind == "inner_corner_down_left":  # floor above and to the right
        _rim(c, "top")
        _rim(c, "right")
    elif kind == "inner_corner_down_right":  # floor above and to the left
        _rim(c, "top")
        _rim(c, "left")
    elif kind == "diagonal_corner_down_left":  # floor only up-right: a room's lower-left corner
        _corner(c, 1, 0)
    elif kind == "diagonal_corner_down_right":  # floor only up-left
        _corner(c, 0, 0)
    elif kind == "diagonal_corner_up_left":  # floor down-right: a room's upper-left corner
        _rim(c, "right", CAP_ROWS - 1, T - 1)  # carries the side rim up to the top wall's lip
        c.set(T - 2, CAP_ROWS - 1, STONE[4])
    elif kind == "diagonal_corner_up_right":  # floor down-left: a room's upper-right corner
        _rim(c, "left", CAP_ROWS - 1, T - 1)
        c.set(1, CAP_ROWS - 1, STONE[4])
    elif kind == "full_eight_directions":  # a free-standing block: rim all round
        for side in ("top", "bottom", "left", "right"):
            _rim(c, side)
    elif kind == "bottom_eight_directions":  # floor on both upper diagonals
        _corner(c, 0, 0)
        _corner(c, 1, 0)
    else:
        raise ValueError(kind)
    return c


def lock_wall(variant):
    """The boss room's lock: an iron grate over a red glow; tiles in both directions."""
    c = Canvas(T, T)
    c.rect(0, 0, T, T, BLACK)
    glow = RED[1] if variant == 0 else RED[2]
    c.ellipse(8, 8, 7.5, 7.5, alpha(glow, 150))
    c.ellipse(8, 8, 4, 4, alpha(RED[3], 140))
    for x in (1, 5, 9, 13):  # bars
        c.vline(x, 0, T - 1, STEEL[0])
        c.vline(x + 1, 0, T - 1, STEEL[1])
    for y in (3, 11):  # cross bars with rivets
        c.hline(0, T - 1, y, STEEL[1])
        c.hline(0, T - 1, y + 1, STEEL[0])
        for x in (1, 5, 9, 13):
            c.set(x + 1, y, STEEL[3])
    return c


WALL_KINDS = [
    # (sprite stem, variants) in the painter's field order
    ("top", 3),
    ("side_left", 1),
    ("side_right", 1),
    ("bottom", 1),
    ("inner_corner_down_left", 1),
    ("inner_corner_down_right", 1),
    ("diagonal_corner_down_left", 1),
    ("diagonal_corner_down_right", 1),
    ("diagonal_corner_up_left", 1),
    ("diagonal_corner_up_right", 1),
    ("full", 1),
    ("full_eight_directions", 1),
    ("bottom_eight_directions", 1),
]
FLOOR_VARIANTS = 4
LOCK_VARIANTS = 2


def hash_name(s):
    """A stable small number from a name (Python's hash() is salted per run)."""
    h = 0
    for ch in s:
        h = (h * 31 + ord(ch)) % 9973
    return h


def build(sheet):
    for v in range(FLOOR_VARIANTS):
        sheet.add("floor_%d" % v, floor(v))
    for kind, n in WALL_KINDS:
        for v in range(n):
            sheet.add("wall_%s_%d" % (kind, v), wall(kind, v))
    for v in range(LOCK_VARIANTS):
        sheet.add("lock_wall_%d" % v, lock_wall(v))
