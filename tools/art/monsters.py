"""The four monster looks: slime (melee chaser), cultist (ranged caster), toad (jumper),
bat (follower). Each faces right and stands with its feet on the last row."""
import math

from .canvas import Canvas
from .palette import (GREEN, PURPLE, ORANGE, WOOD, BONE, RED, STONE, CYAN, YELLOW, WHITE,
                      OUTLINE, alpha)

# --- slime -----------------------------------------------------------------


def _slime(c, cx, bottom, rx, ry, ramp=GREEN, mouth=False):
    cy = bottom - ry
    c.shaded_ellipse(cx, cy, rx, ry, ramp[:4])
    c.set(int(cx - rx * 0.45), int(cy - ry * 0.5), ramp[4])  # wet highlight
    c.set(int(cx - rx * 0.45) + 1, int(cy - ry * 0.5), ramp[3])
    ex = int(cx + rx * 0.25)
    ey = int(cy - ry * 0.1)
    for x in (ex, ex + 3):
        c.vline(x, ey, ey + 1, OUTLINE)
        c.set(x, ey, WHITE)
    if mouth:
        c.hline(ex, ex + 3, ey + 3, OUTLINE)
        c.set(ex + 1, ey + 3, RED[2])


def slime_frame(pose, i):
    c = Canvas(16, 16)
    b = 15.0  # bottom edge of the body; the outline takes the last row
    if pose == "idle":
        rx, ry = [(6.0, 5.0), (6.4, 4.7), (6.8, 4.4), (6.4, 4.7)][i]
        _slime(c, 8, b - 0.5, rx, ry)
    elif pose == "run":
        rx, ry, lift = [(6.8, 4.2, 0), (5.4, 5.8, 1), (5.8, 5.3, 3), (7.0, 4.0, 0)][i]
        _slime(c, 8, b - 0.5 - lift, rx, ry)
    elif pose in ("attack", "skill"):
        rx, ry, cx = [(6.8, 4.0, 6.5), (7.2, 5.0, 9.0), (6.2, 4.8, 8.5)][i]
        _slime(c, cx, b - 0.5, rx, ry, mouth=(i == 1))
    elif pose == "die":
        rx, ry = [(7.0, 3.2), (7.4, 2.0), (7.4, 1.2)][i]
        _slime(c, 8, b - 0.5, rx, ry)
        if i >= 1:
            for dx, dy in ((-6, -4), (6, -5), (-3, -7 + i)):
                c.set(8 + dx, 15 + dy, GREEN[2])
    return c.outlined()


# --- caster: hooded cultist with a staff ------------------------------------


def _caster(c, dy, staff_angle, orb, hem):
    top = 4 + dy
    # robe: a trapezoid widening to the hem
    c.poly([(6, top + 5), (12, top + 5), (14 + hem, 18), (4 + hem, 18)], PURPLE[1])
    c.poly([(6, top + 5), (8, top + 5), (7 + hem, 18), (4 + hem, 18)], PURPLE[2])
    c.hline(4 + hem, 13 + hem, 18, PURPLE[0])
    c.rect(7, top + 9, 5, 1, YELLOW[0])  # sash
    # hood
    c.shaded_ellipse(9.5, top + 3.5, 4.0, 4.2, PURPLE[:4])
    c.ellipse(11.0, top + 4.2, 2.2, 2.4, OUTLINE)  # shadowed face
    c.set(11, top + 4, RED[3])
    c.set(13, top + 4, RED[3])
    # staff from the hand
    hx, hy = 13, top + 8
    a = math.radians(staff_angle)
    tx, ty = hx + math.cos(a) * 9, hy - math.sin(a) * 9
    bx, by = hx - math.cos(a) * 5, hy + math.sin(a) * 5
    c.line(bx, by, tx, ty, WOOD[2])
    c.set(hx, hy, PURPLE[3])
    if orb > 0:
        c.ellipse(tx + 0.5, ty + 0.5, orb + 1.0, orb + 1.0, alpha(CYAN[2], 110))
        c.ellipse(tx + 0.5, ty + 0.5, orb, orb, CYAN[3])
        c.set(int(tx), int(ty), CYAN[4])


def caster_frame(pose, i):
    c = Canvas(20, 20)
    if pose == "idle":
        _caster(c, [0, 0, 1, 1][i], 80, [1.2, 1.6, 1.2, 0.9][i], 0)
    elif pose == "run":
        _caster(c, [0, 1, 0, 1][i], 70, 1.2, [0, 1, 0, -1][i])
    elif pose in ("attack", "skill"):
        _caster(c, [1, 0, 0][i], [95, 60, 30][i], [1.6, 2.4, 1.4][i], [0, 1, 1][i])
    elif pose == "die":
        if i == 0:
            _caster(c, 2, 120, 0.8, 0)
        else:
            # an empty robe slumps to the floor
            h = 5 if i == 1 else 3
            c.poly([(4, 19 - h), (15, 19 - h), (17, 19), (2, 19)], PURPLE[1])
            c.shaded_ellipse(6.5, 19 - h, 3.0, 2.0, PURPLE[:4])
            c.line(9, 18, 18, 17, WOOD[2])
            if i == 1:
                c.set(7, 15, alpha(CYAN[3], 160))
    return c.outlined()


# --- toad: the jumper --------------------------------------------------------


def _toad(c, cx, bottom, rx, ry, legs_out=False, tongue=0, belly_up=False):
    cy = bottom - ry
    ramp = [ORANGE[0], ORANGE[1], ORANGE[2], ORANGE[3]]
    if legs_out:  # legs stretched behind while airborne
        c.line(cx - rx, cy + 1, cx - rx - 3, cy + 3, ORANGE[0])
        c.line(cx - rx, cy + 2, cx - rx - 3, cy + 4, ORANGE[1])
    else:
        c.shaded_ellipse(cx - rx + 1.5, bottom - 1.6, 2.2, 1.6, ramp)  # folded back leg
    c.shaded_ellipse(cx, cy, rx, ry, ramp)
    c.ellipse(cx + 0.8, cy + ry * 0.45, rx * 0.65, ry * 0.4, BONE[2])  # belly
    if belly_up:
        return
    for ex in (cx + rx * 0.05, cx + rx * 0.7):  # bulging eyes on top
        c.ellipse(ex, cy - ry + 0.8, 1.7, 1.7, ORANGE[1])
        c.ellipse(ex + 0.2, cy - ry + 0.6, 1.2, 1.2, WHITE)
        c.set(int(ex) + 0, int(cy - ry + 0.6), OUTLINE)
    c.hline(int(cx + rx * 0.2), int(cx + rx) - 1, int(cy + 0.5), ORANGE[0])  # mouth line
    for k in range(tongue):
        c.set(int(cx + rx) + k, int(cy + 0.5), RED[2] if k < tongue - 1 else RED[3])
    c.set(int(cx - rx * 0.3), int(cy - ry * 0.3), ORANGE[0])  # warts
    c.set(int(cx - rx * 0.6), int(cy + ry * 0.1), ORANGE[0])


def toad_frame(pose, i):
    c = Canvas(16, 16)
    if pose == "idle":
        _toad(c, 8, 15, 5.5, [4.0, 4.3, 4.0, 3.8][i])
    elif pose == "run":
        rx, ry, lift, legs = [(6.2, 3.2, 0, False), (4.8, 4.8, 2, True),
                              (5.0, 4.5, 4, True), (6.0, 3.5, 0, False)][i]
        _toad(c, 8, 15 - lift, rx, ry, legs)
    elif pose in ("attack", "skill"):
        _toad(c, [7, 8, 8][i], 15, [6.2, 5.6, 5.6][i], [3.3, 4.2, 4.0][i], tongue=[0, 5, 2][i])
    elif pose == "die":
        _toad(c, 8, 15, 5.6, [3.6, 3.2, 2.6][i], belly_up=(i > 0))
        if i > 0:  # legs in the air
            for x in (5, 10):
                c.vline(x, 15 - 6 - i, 15 - 5, ORANGE[1])
    return c.outlined()


# --- bat: the follower ---------------------------------------------------------


_BAT_HALVES = [  # left halves, mirrored to the right: wings up, level, down
    ["w.......", "ww......", "www..e..", ".www.bbB", ".wwwwbRb", "..wwwbbb", "...w.bFb", "......bb"],
    ["........", "........", ".....e..", "wwwwwbbB", ".wwwwbRb", "..w.wbbb", ".....bFb", "......bb"],
    ["........", "........", ".....e..", "....wbbB", "...wwbRb", "..wwwbbb", ".wwwwbFb", "w.w.w.bb"],
]


def _bat(c, cx, cy, flap, fangs=False):
    colours = {"w": PURPLE[1], "b": STONE[2], "B": STONE[3], "e": STONE[3], "R": RED[3],
               "F": WHITE if fangs else STONE[2]}
    rows = [r + r[::-1] for r in _BAT_HALVES[flap]]
    c.ascii(int(cx) - 8, int(cy) - 4, rows, colours)
    c.set(int(cx) - 3, int(cy) - 1, PURPLE[2])  # wing highlights
    c.set(int(cx) + 2, int(cy) - 1, PURPLE[2])


def bat_frame(pose, i):
    c = Canvas(16, 16)
    if pose == "idle":
        _bat(c, 8, [6, 5, 6, 7][i], [0, 1, 2, 1][i])
    elif pose == "run":
        _bat(c, 8, [6, 6, 7, 6][i], [0, 1, 2, 1][i])
    elif pose in ("attack", "skill"):
        _bat(c, [7, 9, 8][i], [5, 8, 7][i], [0, 2, 1][i], fangs=(i > 0))
    elif pose == "die":
        _bat(c, 8, [7, 9, 11][i], [1, 2, 2][i])
    return c.outlined()


FRAMES = {"idle": 4, "run": 4, "attack": 3, "skill": 3, "die": 3}


def _build(sheet, prefix, fn):
    for pose, n in FRAMES.items():
        for i in range(n):
            sheet.add("%s_%s_%d" % (prefix, pose, i), fn(pose, i), pivot=(0.5, 0.0))


def build_slime(sheet):
    _build(sheet, "slime", slime_frame)


def build_caster(sheet):
    _build(sheet, "caster", caster_frame)


def build_toad(sheet):
    _build(sheet, "toad", toad_frame)


def build_bat(sheet):
    _build(sheet, "bat", bat_frame)
