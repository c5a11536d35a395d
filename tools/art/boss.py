"""The boss: a horned demon brute with an axe, 48x48 texels, facing right."""
import math

from .canvas import Canvas
from .palette import RED, BONE, STEEL, WOOD, YELLOW, PURPLE, STONE, OUTLINE, WHITE, alpha

S = 48


def _axe(c, hx, hy, angle):
    a = math.radians(angle)
    dx, dy = math.cos(a), -math.sin(a)
    tx, ty = hx + dx * 16, hy + dy * 16
    c.line(hx - dx * 5, hy - dy * 5, tx, ty, WOOD[1])
    c.line(hx - dx * 5 + 1, hy - dy * 5, tx + 1, ty, WOOD[2])
    # the blade: a half-moon on the far end, across the handle
    px, py = -dy, dx  # perpendicular
    bx, by = hx + dx * 12, hy + dy * 12
    pts = [(bx - dx * 3, by - dy * 3), (bx + px * 7 - dx * 4, by + py * 7 - dy * 4),
           (bx + px * 8 + dx * 2, by + py * 8 + dy * 2), (bx + px * 6 + dx * 6, by + py * 6 + dy * 6),
           (bx + dx * 4, by + dy * 4)]
    c.poly(pts, STEEL[1])
    c.line(pts[1][0], pts[1][1], pts[3][0], pts[3][1], STEEL[3])  # sharpened edge
    c.line(pts[2][0], pts[2][1], pts[3][0], pts[3][1], STEEL[3])


def _figure(c, dy=0, step=0, axe=70, arm=(36, 30), aura=0, roar=False):
    base = 46
    # aura behind everything
    if aura:
        c.ellipse(24, 27 + dy, 16 + aura, 19 + aura, alpha(PURPLE[2], 60))
        c.ring(24, 27 + dy, 16 + aura, 14.5 + aura, alpha(PURPLE[3], 150))
    # legs
    for lx, off, ramp in ((17, -step, RED[0:3]), (26, step, RED[1:4])):
        x = lx + off
        c.rect(x, 35 + dy, 6, base - 35 - dy - 2, ramp[0])
        c.rect(x + 1, 35 + dy, 3, base - 35 - dy - 3, ramp[1])
        c.rect(x - 1, base - 3, 8, 3, STONE[1])  # hooves
        c.hline(x - 1, x + 6, base - 3, STONE[2])
    # back arm
    c.shaded_ellipse(12, 27 + dy, 4, 7, RED[0:3])
    # torso and belly
    c.shaded_ellipse(22, 27 + dy, 12, 11, RED[0:4])
    c.ellipse(25, 31 + dy, 6.5, 5.5, RED[3])
    c.ellipse(24.5, 30.5 + dy, 5, 4, RED[4])
    c.hline(19, 31, 36 + dy, WOOD[0])  # belt
    c.hline(19, 31, 37 + dy, WOOD[1])
    c.rect(24, 35 + dy, 3, 3, YELLOW[1])
    c.set(25, 36 + dy, YELLOW[3])
    # head
    hx, hy = 30, 11 + dy
    for sx in (-1, 1):  # horns curve up and out
        for k in range(9):
            t = k / 8.0
            x = hx + sx * (3 + t * 4 + t * t * 2)
            y = hy - 3 - t * 8 + t * t * 2
            c.ellipse(x, y, 1.8 - t, 1.8 - t, BONE[2] if k < 6 else BONE[3])
    c.shaded_ellipse(hx, hy, 6.5, 6, RED[0:4])
    c.hline(hx - 1, hx + 5, hy - 2, RED[0])  # brow
    c.set(hx + 1, hy - 1, YELLOW[3])
    c.set(hx + 2, hy - 1, YELLOW[2])
    c.set(hx + 4, hy - 1, YELLOW[3])
    c.set(hx + 5, hy - 1, YELLOW[2])
    if roar:
        c.rect(hx + 1, hy + 2, 5, 3, OUTLINE)
        c.hline(hx + 1, hx + 5, hy + 2, WHITE)
    else:
        c.hline(hx + 1, hx + 5, hy + 3, OUTLINE)
    c.set(hx + 1, hy + 2, WHITE)  # tusks
    c.set(hx + 5, hy + 2, WHITE)
    # shoulder plate
    c.shaded_ellipse(25, 19 + dy, 5.5, 4, STEEL[0:3])
    for k in (22, 25, 28):
        c.set(k, 17 + dy, STEEL[2])
    # front arm and the axe in its fist
    sx, sy = 31, 22 + dy
    ax, ay = arm[0], arm[1] + dy
    for w in range(-1, 2):
        c.line(sx + w, sy, ax + w, ay, RED[2])
    c.line(sx - 2, sy, ax - 2, ay, RED[1])
    _axe(c, ax, ay, axe)
    c.shaded_ellipse(ax + 0.5, ay + 0.5, 2.6, 2.6, RED[1:4])


def frame(pose, i):
    c = Canvas(S, S)
    if pose == "idle":
        _figure(c, dy=[0, 0, 1, 1][i], axe=75)
    elif pose == "run":
        _figure(c, dy=[0, -1, 0, -1][i], step=[2, 0, -2, 0][i], axe=60)
    elif pose == "attack":
        arm, axe = [((30, 12), 100), ((38, 22), 35), ((38, 32), -20)][i]
        _figure(c, dy=[0, 0, 1][i], step=1, arm=arm, axe=axe)
        if i == 1:
            for k in range(9):  # swing trail
                a = math.radians(110 - k * 14)
                c.set(round(30 + 17 * math.cos(a)), round(20 - 17 * math.sin(a)), alpha(WHITE, 210 - k * 15))
    elif pose == "skill":
        _figure(c, dy=[1, 0, 0][i], aura=[0, 1, 2][i] if i else 0, roar=(i > 0), arm=(38, 24), axe=80)
    elif pose == "die":
        if i == 0:
            _figure(c, dy=3, axe=20, arm=(38, 34))
        else:
            fig = Canvas(S, S)
            _figure(fig, axe=70)
            _topple(c, fig, 55 if i == 1 else 88)
    return c.outlined()


def _topple(dst, fig, degrees):
    """Turns the figure backwards about its feet, then sets it back on the floor, centred."""
    ang = math.radians(degrees)
    ca, sa = math.cos(ang), math.sin(ang)
    tmp = Canvas(S * 2, S * 2)
    for y in range(tmp.h):
        for x in range(tmp.w):
            rx, ry = x - S, y - S
            p = fig.get(int(round(ca * rx - sa * ry + 24)), int(round(sa * rx + ca * ry + 45)))
            if p is not None:
                tmp.set(x, y, p)
    x0, y0, x1, y1 = tmp.opaque_bounds()
    ox = (S - (x1 - x0 + 1)) // 2 - x0
    oy = (S - 2) - y1
    dst.blit(tmp, ox, oy)


FRAMES = {"idle": 4, "run": 4, "attack": 3, "skill": 3, "die": 3}


def build(sheet):
    for pose, n in FRAMES.items():
        for i in range(n):
            sheet.add("boss_%s_%d" % (pose, i), frame(pose, i), pivot=(0.5, 0.0))
