"""Pictures outside the play field: the monsters' HUD avatars, the two ending pictures and the
title art. Scenes are built from the actors' own frames, so the looks stay one."""
import math

from .canvas import Canvas
from .palette import STONE, FLOOR, YELLOW, ORANGE, RED, PURPLE, WOOD, WHITE, BLACK, GREEN, alpha, mix
from . import hero, monsters, boss, props


def _scaled(src, k):
    out = Canvas(src.w * k, src.h * k)
    for y in range(src.h):
        for x in range(src.w):
            p = src.px[y * src.w + x]
            if p is not None:
                out.rect(x * k, y * k, k, k, p)
    return out


def _crop(src, x0, y0, w, h):
    out = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            out.px[y * w + x] = src.get(x0 + x, y0 + y)
    return out


def avatar(src):
    """A form's idle frame on a dark 28x28 tile: the whole figure when small, the upper part of a
    large one, at the largest whole scale that fits."""
    x0, y0, x1, y1 = src.opaque_bounds()
    side = max(x1 - x0 + 1, y1 - y0 + 1)
    if side > 26:
        side = 26
    cx = (x0 + x1 + 1) // 2
    part = _crop(src, cx - side // 2, y0, side, side)
    k = max(1, 26 // side)
    big = _scaled(part, k)
    c = Canvas(28, 28)
    c.rect(0, 0, 28, 28, STONE[0])
    for y in range(27, 14, -1):  # a floor glow under the figure
        c.hline(0, 27, y, mix(STONE[0], STONE[1], (y - 14) / 13.0))
    c.blit(big, (28 - big.w) // 2, 28 - big.h - 1 if big.h < 27 else 1)
    return c


AVATARS = [
    ("Slime", lambda: monsters.slime_frame("idle", 0)),
    ("Caster", lambda: monsters.caster_frame("idle", 0)),
    ("Toad", lambda: monsters.toad_frame("idle", 0)),
    ("Bat", lambda: monsters.bat_frame("idle", 0)),
    ("Boss", lambda: boss.frame("idle", 0)),
    ("Player", lambda: hero.frame("idle", 0)),
]


def _sky(c, top, bottom, y0, y1):
    for y in range(y0, y1):
        c.hline(0, c.w - 1, y, mix(top, bottom, (y - y0) / max(1, y1 - y0 - 1)))


def _brick_wall(c, x0, y0, x1, y1):
    c.rect(x0, y0, x1 - x0, y1 - y0, STONE[1])
    for y in range(y0, y1, 4):
        c.hline(x0, x1 - 1, y, STONE[0])
        off = 0 if (y // 4) % 2 else 4
        for x in range(x0 + off, x1, 8):
            c.vline(x, y, min(y + 3, y1 - 1), STONE[0])
        c.hline(x0, x1 - 1, y + 1, STONE[2])


def ending_leave():
    """The hero walks out of the dungeon gate into the morning."""
    c = Canvas(96, 64)
    _brick_wall(c, 0, 0, 96, 64)
    # the open gate: an arch of morning light
    gx, gw, gy = 30, 36, 10
    for y in range(gy, 56):
        for x in range(gx, gx + gw):
            r = gw / 2.0
            dx, dy = x + 0.5 - (gx + r), y - (gy + r)
            if y >= gy + r or dx * dx + dy * dy <= r * r:
                t = (y - gy) / 46.0
                c.set(x, y, mix(YELLOW[3], ORANGE[2], t * 0.7))
    c.ellipse(48, 34, 6, 6, WHITE)  # the low sun
    for y in range(44, 56):  # hills beyond the gate
        for x in range(gx, gx + gw):
            if y > 50 - 3 * math.sin((x - gx) / 5.0):
                c.set(x, y, GREEN[1] if y > 52 else GREEN[2])
    r = gw / 2.0  # the arch's stones
    c.ring(gx + r, gy + r, r + 2, r, STONE[3])
    c.rect(gx - 2, int(gy + r), 2, 56 - int(gy + r), STONE[3])
    c.rect(gx + gw, int(gy + r), 2, 56 - int(gy + r), STONE[3])
    c.rect(0, 56, 96, 8, FLOOR[2])  # the floor, lit through the gate
    for x in range(gx, gx + gw):
        c.vline(x, 56, 63, mix(FLOOR[2], YELLOW[1], 0.45))
    fig = hero.frame("run", 1)
    c.blit(fig, 44, 56 - fig.h)
    return c


def ending_stay():
    """The hero rests by a camp fire beside the mimic, deep in the dungeon."""
    c = Canvas(96, 64)
    _brick_wall(c, 0, 0, 96, 46)
    c.rect(0, 46, 96, 18, FLOOR[1])
    for y in range(46, 64, 3):
        c.hline(0, 95, y, FLOOR[0])
    # fire light over the wall and floor
    for y in range(64):
        for x in range(96):
            d = math.hypot(x - 48, (y - 50) * 1.4)
            if d < 34:
                p = c.get(x, y)
                c.set(x, y, mix(p, ORANGE[1], 0.45 * (1 - d / 34.0)))
    # the fire
    c.rect(42, 54, 12, 2, WOOD[1])
    c.line(42, 56, 53, 52, WOOD[2])
    c.line(42, 52, 53, 56, WOOD[2])
    c.poly([(44, 53), (48, 40), (52, 53)], ORANGE[2])
    c.poly([(46, 53), (48, 45), (50, 53)], YELLOW[2])
    c.set(48, 50, WHITE)
    for k, (x, y) in enumerate(((50, 36), (45, 33), (52, 29))):
        c.set(x, y, YELLOW[3] if k % 2 else ORANGE[3])
    # the hero, sitting to the left, facing the fire
    fig = hero.frame("idle", 0)
    c.blit(fig, 22, 58 - fig.h)
    # the mimic chest to the right, lid open with teeth, facing the hero
    chest = _scaled(props.chest(True).flipped(), 2)
    c.blit(chest, 60, 60 - chest.h)
    for x in range(64, 88, 3):
        c.poly([(x, 42), (x + 2, 42), (x + 1, 45)], WHITE)
    c.rect(70, 45, 8, 2, RED[2])  # the tongue
    c.set(72, 36, YELLOW[3])
    c.set(80, 36, YELLOW[3])
    return c


def title_art():
    """The mimic itself: a chest that grins, its tongue out, coins spilling, on a stone arch."""
    c = Canvas(128, 72)
    for y in range(72):
        for x in range(128):
            d = math.hypot((x - 64) / 1.6, y - 44)
            if d < 40:
                c.set(x, y, alpha(mix(PURPLE[1], BLACK, d / 40.0), int(255 * (1 - d / 40.0) ** 0.7)))
    body = _scaled(props.chest(True), 4)
    bx, by = 64 - body.w // 2, 70 - body.h
    c.blit(body, bx, by)
    # teeth along the lid's edge and the dark mouth
    for x in range(bx + 10, bx + body.w - 10, 5):
        c.poly([(x, by + 20), (x + 4, by + 20), (x + 2, by + 26)], WHITE)
        c.poly([(x + 2, by + 30), (x + 5, by + 30), (x + 3, by + 25)], WHITE)
    c.poly([(56, by + 24), (72, by + 24), (76, by + 40), (66, by + 44), (60, by + 36)], RED[2])
    c.line(64, by + 26, 65, by + 38, RED[1])
    for x, y in ((bx + 18, by + 8), (bx + body.w - 22, by + 8)):  # eyes in the lid
        c.ellipse(x, y, 3, 2.5, YELLOW[2])
        c.rect(int(x), int(y) - 2, 1, 4, BLACK)
    for k, (x, y) in enumerate(((34, 62), (40, 66), (92, 64), (86, 68), (28, 68), (98, 69))):
        coin = props.coin(k % 4)
        c.blit(coin, x - coin.w // 2, y - coin.h // 2)
    return c.outlined()


def build_pictures(sheet):
    sheet.add("End1", ending_leave())
    sheet.add("End2", ending_stay())
    sheet.add("Title", title_art())
