"""Effect looks: sparks, booms, dust, heals, projectiles, warning marks, shadows, debris..."""
import math
import random

from .canvas import Canvas
from .palette import (WHITE, YELLOW, ORANGE, RED, STONE, GREEN, PURPLE, CYAN, WOOD,
                      BLACK, alpha)


def _star(c, cx, cy, r, col, arms=4, rot=0.0):
    for k in range(arms):
        a = rot + k * 2 * math.pi / arms
        c.line(cx, cy, cx + math.cos(a) * r, cy + math.sin(a) * r, col)


def hit(i):
    c = Canvas(16, 16)
    r = [3, 5, 6, 6][i]
    fade = [255, 255, 190, 110][i]
    _star(c, 7.5, 7.5, r, alpha(YELLOW[2], fade), 4, math.pi / 4)
    _star(c, 7.5, 7.5, r + 1, alpha(WHITE, fade), 4)
    if i < 3:
        c.ellipse(8, 8, [2.5, 2, 1.2][i], [2.5, 2, 1.2][i], alpha(WHITE, fade))
    return c


def slash(i):
    """A crescent cut: thick in the middle of the sweep, thin at its ends."""
    c = Canvas(24, 24)
    start, span = [(120, 70), (130, 170), (40, 110)][i]
    fade = [255, 255, 150][i]
    for k in range(60):
        t = k / 59.0
        a = math.radians(start - span * t)
        width = 1 + 3.2 * math.sin(math.pi * t)
        for r10 in range(int((11 - width) * 10), 111, 5):
            r = r10 / 10.0
            col = WHITE if r > 10 - width * 0.4 else CYAN[3]
            c.set(round(11.5 + r * math.cos(a)), round(11.5 - r * math.sin(a)), alpha(col, fade))
    return c


def boom(i):
    """Flash, fireball of overlapping blobs, then a thinning smoke ring."""
    c = Canvas(32, 32)
    cx = cy = 15.5
    rnd = random.Random(77)
    blobs = [(rnd.uniform(-5, 5), rnd.uniform(-5, 5), rnd.uniform(3.5, 5.5)) for _ in range(9)]
    if i == 0:
        c.ellipse(cx, cy, 7, 7, alpha(YELLOW[2], 200))
        c.ellipse(cx, cy, 5, 5, WHITE)
        return c
    grow = [0, 0.8, 1.1, 1.3, 1.45, 1.55][i]
    if i <= 3:
        for ox, oy, r in blobs:
            c.ellipse(cx + ox * grow, cy + oy * grow, r * grow + 1, r * grow + 1, RED[2] if i == 3 else ORANGE[1])
        for ox, oy, r in blobs:
            c.ellipse(cx + ox * grow - 0.5, cy + oy * grow - 1, r * grow - 0.5, r * grow - 0.5, ORANGE[2])
        for ox, oy, r in blobs[:5]:
            c.ellipse(cx + ox * grow * 0.6 - 1, cy + oy * grow * 0.6 - 1.5, r * 0.7 * (4 - i) / 2, r * 0.7 * (4 - i) / 2, YELLOW[2])
        c.ellipse(cx - 1, cy - 1.5, 4 - i, 4 - i, WHITE)
    else:
        a = 190 if i == 4 else 100
        for ox, oy, r in blobs:
            c.ellipse(cx + ox * grow, cy + oy * grow - (i - 3), r * 0.9, r * 0.9, alpha(STONE[3], a))
            c.ellipse(cx + ox * grow - 1, cy + oy * grow - (i - 3) - 1, r * 0.5, r * 0.5, alpha(STONE[4], a))
    if i < 4:
        for _ in range(8):  # flying sparks
            ang = rnd.uniform(0, 2 * math.pi)
            d = 6 + 3 * i + rnd.uniform(0, 3)
            c.set(round(cx + math.cos(ang) * d), round(cy + math.sin(ang) * d), YELLOW[3])
    return c


def smoke(i, ramp=None):
    ramp = ramp or [STONE[2], STONE[3], STONE[4], STONE[5]]
    c = Canvas(16, 16)
    rnd = random.Random(31)
    puffs = [(rnd.uniform(-3, 3), rnd.uniform(-1.5, 1.5), rnd.uniform(2.2, 3.2)) for _ in range(5)]
    a = [240, 230, 190, 130, 70][i]
    spread = [0.6, 1.0, 1.3, 1.5, 1.7][i]
    size = [0.8, 1.1, 1.25, 1.3, 1.3][i]
    for ox, oy, r in puffs:
        c.ellipse(8 + ox * spread, 10 + oy * spread - i, r * size, r * size * 0.9, alpha(ramp[1], a))
    for ox, oy, r in puffs:
        c.ellipse(7.5 + ox * spread, 9.3 + oy * spread - i, r * size * 0.6, r * size * 0.5, alpha(ramp[2], a))
        c.set(int(7 + ox * spread), int(8.5 + oy * spread - i), alpha(ramp[3], a))
    return c


def heal(i):
    c = Canvas(16, 24)
    c.ellipse(8, 18, 6, 3, alpha(GREEN[3], [120, 90, 60, 30][i]))
    for k, (x, y0) in enumerate(((4, 16), (11, 18), (8, 21))):
        y = y0 - i * 4 - k * 2
        if 1 <= y < 23:
            col = alpha(GREEN[4] if k == 1 else GREEN[3], 255 - i * 40)
            c.hline(x - 1, x + 1, y, col)
            c.vline(x, y - 1, y + 1, col)
    return c


def levelup(i):
    c = Canvas(32, 32)
    a = [255, 230, 200, 150, 80][i]
    c.ellipse(16, 26, 8 + i * 1.5, 3 + i * 0.5, alpha(YELLOW[2], a // 2))
    c.ring(16, 26, 8 + i * 1.5, 7 + i * 1.5, alpha(YELLOW[3], a))
    for k, x in enumerate((10, 14, 18, 22)):
        h = [10, 16, 20, 22, 22][i] - (k % 2) * 4
        c.vline(x, 26 - h, 25, alpha(YELLOW[1] if k % 2 else YELLOW[3], a * 3 // 4))
    for k in range(3):
        y = 20 - i * 4 - k * 3
        if 0 <= y:
            _star(c, 8 + k * 8, y, 1.5, alpha(WHITE, a), 4)
    return c


def bolt(i):
    c = Canvas(16, 8)
    for x in range(2, 12):
        t = (x - 2) / 10.0
        c.set(x, 3 + (1 if (x + i) % 3 == 0 else 0), alpha(CYAN[2], int(80 + 170 * t)))
    c.ellipse(12, 4, 3, 2.5, CYAN[2])
    c.ellipse(12.5, 4, 2, 1.5, CYAN[4])
    c.set(15, 4 if i == 0 else 3, WHITE)
    return c


def orb(i):
    c = Canvas(12, 12)
    r = [4.2, 4.8, 4.5][i]
    c.ellipse(6, 6, r + 1, r + 1, alpha(PURPLE[3], 90))
    c.shaded_ellipse(6, 6, r, r, [PURPLE[1], PURPLE[2], PURPLE[3], PURPLE[4]], rim=False)
    c.set(4, 4, WHITE)
    return c


def wisp(i):
    """The hub's wisp: a pale glow that swells and settles."""
    c = Canvas(10, 10)
    r = [2.4, 3.0, 2.7][i]
    c.ellipse(5, 5, r + 1.6, r + 1.6, alpha(YELLOW[3], 60))
    c.ellipse(5, 5, r, r, alpha(YELLOW[3], 180))
    c.ellipse(5, 5, 1.3, 1.3, WHITE)
    return c


def fireball(i):
    c = Canvas(16, 12)
    for k in range(6):
        c.ellipse(9 - k * 1.3, 6 + (math.sin(k + i) * 0.8), 3.5 - k * 0.5, 3 - k * 0.4,
                  alpha(ORANGE[2] if k < 3 else RED[2], 255 - k * 30))
    c.ellipse(11, 6, 3, 2.6, YELLOW[2])
    c.ellipse(11.5, 6, 1.6, 1.3, WHITE)
    return c


def warning_line():
    """Tiles along a line's length (u); red chevrons on a dark-red band."""
    c = Canvas(16, 8)
    c.rect(0, 1, 16, 6, alpha(RED[1], 150))
    c.hline(0, 15, 0, alpha(RED[3], 220))
    c.hline(0, 15, 7, alpha(RED[3], 220))
    for x in range(16):
        for y in range(1, 7):
            if (x - abs(y - 3.5)) % 8 < 3:
                c.set(x, y, alpha(RED[2], 210))
    return c


def warning_circle(i):
    c = Canvas(32, 32)
    a = [140, 200][i]
    c.ellipse(16, 16, 15, 15, alpha(RED[1], a // 3))
    c.ring(16, 16, 15.5, 14, alpha(RED[3], a + 40))
    c.ring(16, 16, 9, 8, alpha(RED[2], a))
    return c


def shadow(w, h):
    c = Canvas(w, h)
    c.ellipse(w / 2, h / 2, w / 2, h / 2, alpha(BLACK, 90))
    c.ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 1, alpha(BLACK, 60))
    return c


def debris(i, kind):
    rnd = random.Random(300 + i + {"stone": 0, "wood": 10, "pot": 20}[kind])
    ramp = {"stone": STONE[2:5], "wood": WOOD[1:4], "pot": [ORANGE[0], ORANGE[1], ORANGE[2]]}[kind]
    c = Canvas(6, 6)
    pts = [(3 + math.cos(a) * rnd.uniform(1.6, 2.8), 3 + math.sin(a) * rnd.uniform(1.6, 2.8))
           for a in [k * 2 * math.pi / 5 + rnd.uniform(0, 0.6) for k in range(5)]]
    c.poly(pts, ramp[1])
    c.set(2, 2, ramp[2])
    return c.outlined()


def debris_mark():
    c = Canvas(16, 10)
    rnd = random.Random(9)
    c.ellipse(8, 5, 7, 4, alpha(BLACK, 70))
    for _ in range(9):
        c.set(rnd.randrange(2, 14), rnd.randrange(2, 8), alpha(STONE[2], 200))
    return c


def teleport(i):
    c = Canvas(16, 32)
    a = [120, 220, 255, 180, 80][i]
    w = [2, 5, 6, 4, 2][i]
    c.ellipse(8, 28, 7, 3, alpha(CYAN[2], a // 2))
    c.rect(8 - w, 2 + (4 - i), 2 * w, 27 - (4 - i), alpha(CYAN[2], a // 3))
    c.rect(8 - w // 2, 2, max(1, w), 27, alpha(CYAN[3], a // 2))
    rnd = random.Random(50 + i)
    for _ in range(8):
        c.set(rnd.randrange(1, 15), rnd.randrange(2, 28), alpha(CYAN[4], a))
    return c


def vertigo(i):
    c = Canvas(16, 8)
    for k in range(3):
        a = i * math.pi / 6 + k * 2 * math.pi / 3
        x, y = 8 + math.cos(a) * 5.5, 4 + math.sin(a) * 2
        c.set(round(x), round(y), YELLOW[3])
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            c.set(round(x) + dx, round(y) + dy, YELLOW[2])
    return c


def exclaim():
    c = Canvas(6, 12)
    c.rect(2, 1, 2, 6, YELLOW[2])
    c.rect(2, 1, 1, 5, YELLOW[3])
    c.rect(2, 8, 2, 2, YELLOW[2])
    return c.outlined()


def blood(i):
    c = Canvas(16, 12)
    rnd = random.Random(60)
    for k in range(6):
        ox, oy = rnd.uniform(-5, 5), rnd.uniform(-3, 3)
        d = 1 + i * 0.6
        c.ellipse(8 + ox * d, 6 + oy * d, 1.8 - i * 0.3, 1.6 - i * 0.3, RED[1 + (k % 2)])
    return c


def blood_stain():
    c = Canvas(16, 12)
    rnd = random.Random(61)
    c.ellipse(8, 6, 5, 3.2, alpha(RED[0], 200))
    for _ in range(5):
        c.ellipse(8 + rnd.uniform(-6, 6), 6 + rnd.uniform(-4, 4), 1.2, 1, alpha(RED[0], 200))
    c.ellipse(7, 5, 2.5, 1.4, alpha(RED[1], 200))
    return c


def ring_wave(i, col):
    c = Canvas(32, 32)
    r = [5, 9, 12, 15][i]
    a = [255, 220, 150, 80][i]
    c.ring(16, 16, r, r - 2, alpha(col, a))
    c.ring(16, 16, r - 2, r - 3, alpha(WHITE, a // 2))
    return c


def swirl(i, ramp):
    c = Canvas(16, 16)
    for k in range(18):
        t = k / 17.0
        a = i * math.pi / 2 + t * 3 * math.pi
        r = 1 + t * 6
        c.set(round(8 + math.cos(a) * r), round(8 + math.sin(a) * r * 0.8), alpha(ramp[2 + (k % 2)], int(255 - t * 120)))
    c.ellipse(8, 8, 1.5, 1.5, ramp[3])
    return c


def charge(i):
    c = Canvas(16, 16)
    for k in range(8):
        a = k * math.pi / 4 + i * 0.3
        r = 7 - i * 2
        c.set(round(8 + math.cos(a) * r), round(8 + math.sin(a) * r), CYAN[3])
        c.set(round(8 + math.cos(a) * (r + 1)), round(8 + math.sin(a) * (r + 1)), alpha(CYAN[2], 140))
    c.ellipse(8, 8, 1 + i, 1 + i, alpha(CYAN[4], 200))
    return c


def electric(i):
    c = Canvas(16, 24)
    rnd = random.Random(90 + i)
    x = 8
    for y in range(0, 22, 3):
        nx = 8 + rnd.randint(-4, 4)
        c.line(x, y, nx, y + 3, YELLOW[3])
        c.line(x + 1, y, nx + 1, y + 3, alpha(CYAN[3], 160))
        x = nx
    c.ellipse(x + 0.5, 22, 3, 1.5, alpha(YELLOW[2], 160))
    return c


def spawn(i):
    c = Canvas(16, 16)
    a = [120, 200, 255][i]
    c.ring(8, 8, 6 + i * 0.5, 5, alpha(RED[2], a))
    c.ring(8, 8, 3, 2, alpha(RED[3], a))
    c.set(8, 8, alpha(WHITE, a))
    return c


def build(sheet):
    def frames(stem, n, fn, pivot=(0.5, 0.5)):
        for i in range(n):
            sheet.add("%s_%d" % (stem, i), fn(i), pivot)
    frames("fx_hit", 4, hit)
    frames("fx_slash", 3, slash)
    frames("fx_boom", 6, boom)
    frames("fx_smoke", 5, smoke)
    frames("fx_dust_green", 5, lambda i: smoke(i, GREEN[:4]))
    frames("fx_dust_purple", 5, lambda i: smoke(i, PURPLE[:4]))
    frames("fx_dust_red", 5, lambda i: smoke(i, RED[:4]))
    frames("fx_heal", 4, heal, (0.5, 0.0))
    frames("fx_levelup", 5, levelup, (0.5, 0.1))
    frames("fx_bolt", 2, bolt, (0.75, 0.5))
    frames("fx_orb", 3, orb)
    frames("fx_fireball", 2, fireball, (0.7, 0.5))
    sheet.add("fx_warning_line_0", warning_line(), (0.0, 0.5))
    frames("fx_warning_circle", 2, warning_circle)
    sheet.add("fx_shadow_0", shadow(14, 6))
    sheet.add("fx_shadow_1", shadow(40, 12))
    for kind in ("stone", "wood", "pot"):
        frames("fx_debris_" + kind, 3, lambda i, k=kind: debris(i, k))
    sheet.add("fx_debris_mark_0", debris_mark())
    frames("fx_teleport", 5, teleport, (0.5, 0.1))
    frames("fx_vertigo", 4, vertigo)
    sheet.add("fx_exclaim_0", exclaim(), (0.5, 0.0))
    frames("fx_blood", 3, blood)
    sheet.add("fx_blood_stain_0", blood_stain())
    frames("fx_shockwave", 4, lambda i: ring_wave(i, YELLOW[2]))
    frames("fx_magic_ring", 4, lambda i: ring_wave(i, PURPLE[3]))
    frames("fx_imitate", 4, lambda i: swirl(i, PURPLE))
    frames("fx_magic_in", 4, charge)
    frames("fx_electric", 3, electric, (0.5, 0.0))
    frames("fx_spawn", 3, spawn)
    frames("fx_wisp", 3, wisp)


