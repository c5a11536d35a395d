"""World objects: chests, breakables, the shop, the boss door and trigger, the exit portal,
decorations and pick-ups."""
import math

from .canvas import Canvas
from .palette import (WOOD, YELLOW, ORANGE, STONE, STEEL, RED, GREEN, PURPLE, CYAN, BONE, SKIN,
                      BLUE, MOSS, WHITE, OUTLINE, BLACK, alpha)


def chest(opened):
    c = Canvas(16, 16)
    c.rect(2, 7, 12, 8, WOOD[1])
    c.rect(2, 7, 12, 1, WOOD[2])
    for x in (2, 13):
        c.vline(x, 7, 14, WOOD[0])
    c.rect(2, 11, 12, 1, YELLOW[0])  # iron band
    if opened:
        c.rect(3, 4, 10, 3, WOOD[0])
        c.rect(3, 5, 10, 2, BLACK)
        c.rect(4, 5, 8, 1, YELLOW[2])  # gold inside
        c.set(6, 5, YELLOW[3])
        c.rect(2, 1, 12, 3, WOOD[2])  # lid swung back
        c.hline(2, 13, 1, WOOD[3])
    else:
        c.rect(2, 3, 12, 4, WOOD[2])
        c.hline(2, 13, 3, WOOD[3])
        c.hline(2, 13, 6, WOOD[0])
        c.rect(7, 6, 2, 3, YELLOW[2])  # lock
        c.set(7, 8, OUTLINE)
    return c.outlined()


def crate(broken):
    c = Canvas(16, 16)
    if broken:
        for x, y, w, h in ((2, 12, 5, 2), (8, 13, 6, 2), (5, 10, 4, 2)):
            c.rect(x, y, w, h, WOOD[2])
            c.hline(x, x + w - 1, y, WOOD[3])
        return c.outlined()
    c.rect(2, 3, 12, 12, WOOD[2])
    c.rect(2, 3, 12, 2, WOOD[3])
    c.rect(2, 3, 12, 12, WOOD[2])
    for y in (3, 14):
        c.hline(2, 13, y, WOOD[1])
    for x in (2, 13):
        c.vline(x, 3, 14, WOOD[1])
    c.line(3, 13, 12, 4, WOOD[1])  # cross brace
    c.line(3, 12, 11, 4, WOOD[3])
    c.hline(3, 12, 4, WOOD[3])
    return c.outlined()


def pot(variant):
    c = Canvas(16, 16)
    ramp = [ORANGE[0], ORANGE[1], ORANGE[2], ORANGE[3]] if variant == 0 else [STONE[1], STONE[2], STONE[3], STONE[4]]
    c.shaded_ellipse(8, 10.5, 5, 4.5, ramp)
    c.rect(6, 3, 4, 3, ramp[1])
    c.hline(5, 10, 3, ramp[2])
    c.hline(6, 9, 4, ramp[0])
    c.hline(4, 11, 10, ramp[0] if variant == 0 else ramp[1])  # band
    return c.outlined()


def barrel():
    c = Canvas(16, 16)
    c.rect(3, 3, 10, 12, WOOD[1])
    c.rect(4, 3, 8, 12, WOOD[2])
    c.vline(6, 3, 14, WOOD[3])
    for y in (5, 11):
        c.hline(3, 12, y, STEEL[0])
    c.ellipse(8, 3.5, 5, 1.6, WOOD[3])
    return c.outlined()


def _person(c, dy, robe, hat, beard=False):
    c.rect(5, 10 + dy, 7, 9 - dy, robe[1])
    c.rect(5, 10 + dy, 2, 9 - dy, robe[2])
    c.hline(5, 11, 18, robe[0])
    c.shaded_ellipse(8.5, 7.5 + dy, 3.2, 3.2, SKIN)
    c.set(10, 7 + dy, OUTLINE)
    if beard:
        c.ellipse(9, 10 + dy, 2.5, 2.5, BONE[3])
    c.ellipse(8.5, 4.5 + dy, 4.5, 1.6, hat[1])  # brim
    c.rect(6, 1 + dy, 5, 3, hat[2])
    c.hline(6, 10, 3 + dy, hat[0])


def shop_keeper(i):
    c = Canvas(16, 20)
    _person(c, i % 2, [GREEN[0], GREEN[1], GREEN[2]], [WOOD[0], WOOD[1], WOOD[2]])
    c.set(12, 13 + i % 2, YELLOW[2])  # a coin in the hand
    return c.outlined()


def elder(i):
    c = Canvas(16, 20)
    _person(c, i % 2, [BLUE[0], BLUE[1], BLUE[2]], [PURPLE[0], PURPLE[1], PURPLE[2]], beard=True)
    c.vline(13, 5, 18, WOOD[2])  # walking stick
    c.set(13, 4, WOOD[3])
    return c.outlined()


def shop_stand():
    c = Canvas(32, 28)
    c.rect(3, 16, 26, 10, WOOD[1])  # counter
    c.rect(3, 16, 26, 2, WOOD[3])
    c.vline(3, 6, 25, WOOD[0])
    c.vline(28, 6, 25, WOOD[0])
    for k in range(7):  # striped awning
        c.rect(1 + k * 4, 2, 4, 5, RED[2] if k % 2 == 0 else WHITE)
    c.hline(1, 28, 7, RED[1])
    for k in range(7):
        c.set(3 + k * 4, 8, RED[2] if k % 2 == 0 else WHITE)
    # goods on the counter: a potion, a sword, a bag of coins
    c.shaded_ellipse(8, 13.5, 2.2, 2.2, [RED[1], RED[2], RED[3]])
    c.rect(7, 10, 2, 2, STONE[4])
    c.line(13, 15, 19, 10, STEEL[2])
    c.set(14, 14, YELLOW[1])
    c.shaded_ellipse(24, 13.5, 2.6, 2.4, [WOOD[1], WOOD[2], WOOD[3]])
    c.set(24, 11, YELLOW[2])
    return c.outlined()


def boss_door(opened):
    c = Canvas(32, 32)
    c.rect(2, 2, 28, 30, STONE[2])  # frame
    c.rect(2, 2, 28, 2, STONE[4])
    c.ellipse(16, 10, 11, 8, STONE[2])
    if opened:
        c.rect(6, 10, 20, 22, BLACK)
        c.ellipse(16, 10, 10, 7, BLACK)
        c.rect(6, 28, 20, 4, alpha(RED[0], 160))
    else:
        c.rect(6, 10, 20, 22, WOOD[1])
        c.ellipse(16, 10, 10, 7, WOOD[1])
        c.vline(16, 4, 31, WOOD[0])
        for x in (10, 22):
            c.vline(x, 6, 31, WOOD[2])
        for y in (14, 24):
            c.hline(6, 25, y, STEEL[0])
            c.hline(6, 25, y + 1, STEEL[1])
        c.shaded_ellipse(16, 19.5, 3, 3, [RED[0], RED[1], RED[2], RED[3]])  # the seal
        c.set(15, 18, YELLOW[3])
    # skull on the keystone
    c.shaded_ellipse(16, 3.5, 3, 2.6, BONE[1:])
    c.set(15, 3, OUTLINE)
    c.set(17, 3, OUTLINE)
    return c.outlined()


def boss_trigger(i):
    """A rune circle on the floor that wakes the boss room."""
    c = Canvas(32, 32)
    a = [170, 240][i]
    c.ellipse(16, 16, 14, 14, alpha(RED[0], 90))
    c.ring(16, 16, 14, 12.6, alpha(RED[2], a))
    c.ring(16, 16, 9, 8, alpha(RED[2], a))
    for k in range(4):  # a diamond of runes between the rings
        a1 = k * math.pi / 2
        a2 = (k + 1) * math.pi / 2
        c.line(16 + math.cos(a1) * 12, 16 + math.sin(a1) * 12, 16 + math.cos(a2) * 12,
               16 + math.sin(a2) * 12, alpha(RED[3], a))
        rx, ry = 16 + math.cos(a1 + math.pi / 4) * 10.5, 16 + math.sin(a1 + math.pi / 4) * 10.5
        c.rect(int(rx) - 1, int(ry) - 1, 2, 2, alpha(YELLOW[2], a))
    return c


def portal(i):
    c = Canvas(24, 32)
    c.ellipse(12, 28, 9, 3, alpha(BLACK, 90))
    c.ellipse(12, 16, 9, 13, CYAN[0])
    c.ellipse(12, 16, 7.5, 11.5, CYAN[1])
    for k in range(4):  # turning swirl arms
        for t in range(14):
            a = i * math.pi / 8 + k * math.pi / 2 + t * 0.35
            r = t * 0.5
            c.set(round(12 + math.cos(a) * r), round(16 + math.sin(a) * r * 1.5), CYAN[3] if t < 10 else CYAN[2])
    c.ellipse(12, 16, 2, 3, CYAN[4])
    return c.outlined()


def torch(i):
    c = Canvas(8, 16)
    c.rect(3, 8, 2, 6, WOOD[1])
    c.rect(2, 8, 4, 2, STEEL[0])
    h = [4, 5, 4][i]
    c.ellipse(4, 8 - h / 2, 2.4, h / 2 + 1, alpha(ORANGE[2], 230))
    c.ellipse(4 + (i - 1) * 0.5, 7 - h / 2 + 1, 1.2, h / 2 - 0.3, YELLOW[2])
    c.set(4, 7 - h + 2, YELLOW[3])
    return c.outlined()


def bones():
    c = Canvas(16, 8)
    c.line(2, 5, 9, 3, BONE[2])
    c.line(6, 6, 13, 5, BONE[1])
    for x, y in ((2, 5), (9, 3), (6, 6), (13, 5)):
        c.set(x, y - 1, BONE[3])
    return c.outlined()


def skull():
    c = Canvas(10, 9)
    c.shaded_ellipse(5, 4, 3.6, 3.2, BONE[1:])
    c.set(3, 4, OUTLINE)
    c.set(6, 4, OUTLINE)
    c.hline(4, 6, 7, BONE[1])
    return c.outlined()


def banner():
    c = Canvas(12, 22)
    c.hline(0, 11, 1, WOOD[2])
    c.poly([(2, 2), (10, 2), (10, 18), (6, 15), (2, 18)], RED[1])
    c.rect(2, 2, 2, 15, RED[2])
    c.shaded_ellipse(6, 8, 2, 2, [YELLOW[0], YELLOW[1], YELLOW[2]])
    return c.outlined()


def candles():
    c = Canvas(12, 10)
    for x, h in ((2, 5), (6, 7), (9, 4)):
        c.rect(x, 9 - h, 2, h, BONE[2])
        c.set(x, 8 - h, YELLOW[2])
        c.set(x, 7 - h, ORANGE[2])
    return c.outlined()


def grass():
    c = Canvas(12, 8)
    for x, h in ((1, 3), (3, 5), (5, 4), (7, 6), (9, 3), (10, 4)):
        c.vline(x, 7 - h, 7, MOSS[2] if h > 4 else MOSS[1])
    return c


def rubble():
    c = Canvas(16, 8)
    for x, y, r in ((4, 5, 2.5), (9, 5.5, 2), (12, 4.5, 1.5), (7, 3.5, 1.5)):
        c.shaded_ellipse(x, y, r, r * 0.8, STONE[1:5])
    return c.outlined()


def spikes(i):
    """A floor trap, one tile: steel spikes rise from their holes and sink again."""
    c = Canvas(16, 16)
    c.rect(1, 1, 14, 14, alpha(STONE[0], 200))
    c.rect(2, 2, 12, 12, alpha(STONE[1], 200))
    height = [5, 3, 0, 0, 0, 0, 0, 2][i]
    for hx, hy in ((4, 5), (10, 5), (7, 9), (4, 13), (10, 13)):
        c.rect(hx - 1, hy - 1, 3, 2, BLACK)
        if height:
            for k in range(height):
                w = 1 if k >= height - 2 else 2
                c.rect(hx - (w // 2), hy - 1 - k, w, 1, STEEL[3] if k == height - 1 else STEEL[2])
    return c


def coin(i):
    c = Canvas(8, 8)
    w = [3.0, 2.2, 1.0, 2.2][i]
    c.ellipse(4, 4, w, 3, YELLOW[1])
    c.ellipse(4 - 0.3, 4 - 0.3, max(0.6, w - 1), 2, YELLOW[2])
    if i == 0:
        c.vline(4, 3, 4, YELLOW[0])
    return c.outlined()


def heart():
    c = Canvas(9, 8)
    c.ascii(1, 1, ["rr.rr", "rRrrr", "rrrrr", ".rrr.", "..r.."], {"r": RED[2], "R": RED[4]})
    return c.outlined()


def mask(i):
    """The imitation pick-up: a floating mask with a violet glow."""
    c = Canvas(12, 12)
    c.ellipse(6, 6, 5.5, 5.5, alpha(PURPLE[3], [70, 120][i]))
    c.shaded_ellipse(6, 6, 3.8, 3.4, BONE[1:])
    c.set(4, 5, PURPLE[1])
    c.set(7, 5, PURPLE[1])
    c.hline(5, 7, 8, PURPLE[1])
    return c.outlined()


def build(sheet):
    feet = (0.5, 0.0)
    sheet.add("chest_closed_0", chest(False), feet)
    sheet.add("chest_open_0", chest(True), feet)
    sheet.add("crate_0", crate(False), feet)
    sheet.add("crate_broken_0", crate(True), feet)
    sheet.add("pot_0", pot(0), feet)
    sheet.add("pot_1", pot(1), feet)
    sheet.add("barrel_0", barrel(), feet)
    for i in range(2):
        sheet.add("shop_keeper_idle_%d" % i, shop_keeper(i), feet)
    sheet.add("shop_stand_0", shop_stand(), feet)
    for i in range(2):
        sheet.add("npc_elder_idle_%d" % i, elder(i), feet)
    sheet.add("boss_door_closed_0", boss_door(False), feet)
    sheet.add("boss_door_open_0", boss_door(True), feet)
    for i in range(2):
        sheet.add("boss_trigger_%d" % i, boss_trigger(i))
    for i in range(4):
        sheet.add("exit_portal_%d" % i, portal(i), feet)
    for i in range(3):
        sheet.add("deco_torch_%d" % i, torch(i), (0.5, 0.0))
    sheet.add("deco_bones_0", bones())
    sheet.add("deco_skull_0", skull())
    sheet.add("deco_banner_0", banner(), (0.5, 1.0))
    sheet.add("deco_candles_0", candles(), feet)
    sheet.add("deco_grass_0", grass(), feet)
    sheet.add("deco_rubble_0", rubble())
    for i in range(8):
        sheet.add("trap_spikes_%d" % i, spikes(i))
    for i in range(4):
        sheet.add("item_coin_%d" % i, coin(i))
    sheet.add("item_heart_0", heart())
    for i in range(2):
        sheet.add("item_mask_%d" % i, mask(i))
