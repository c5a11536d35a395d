#!/usr/bin/env python3
"""Paints a sample dungeon from the committed tiles with the game's wall rules, plus a few actors,
so the wall kinds can be checked by eye.   usage: tools/preview_map.py OUT.png [SCALE]"""
import json
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art.pngread import read_png  # noqa: E402
from art.png import write_png  # noqa: E402
from art.canvas import blend  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPRITES = os.path.join(ROOT, "assets", "sprites")

EIGHT = [(0, 1), (1, 1), (1, 0), (1, -1), (0, -1), (-1, -1), (-1, 0), (-1, 1)]  # y up
TYPE4 = [("top", {15, 6, 3, 2, 10, 12, 14, 11, 7}), ("side_left", {4}), ("side_right", {1}),
         ("bottom", {8}), ("full", {13, 5, 9})]
TYPE8 = [
    ("inner_corner_down_left", {241, 224, 240, 225, 160, 81, 209, 97, 208, 113, 17, 177, 161, 144,
                                49, 176, 33, 145}),
    ("inner_corner_down_right", {199, 195, 131, 135, 130, 69, 197, 67, 133, 71, 68, 198, 194, 132,
                                 70, 134, 196, 66}),
    ("diagonal_corner_down_left", {64}), ("diagonal_corner_down_right", {1}),
    ("diagonal_corner_up_left", {16, 80}), ("diagonal_corner_up_right", {4, 5}),
    ("full_eight_directions", {20, 228, 147, 116, 23, 22, 52, 21, 84, 18, 36, 19, 100, 151, 244,
                               150, 180, 229, 211, 245, 215, 117, 87, 101, 83, 82, 37, 53, 86,
                               213, 212, 149}),
    ("bottom_eight_directions", {65}),
]


def kind_of(mark):
    proj = sum(v for bit, v in ((128, 8), (32, 4), (8, 2), (2, 1)) if mark & bit)
    kind = None
    for k, table in TYPE4:
        if proj in table:
            kind = k
    for k, table in TYPE8:
        if mark in table:
            kind = k
    return kind


def sample_floor():
    f = set()

    def room(x0, y0, w, h):
        f.update((x, y) for x in range(x0, x0 + w) for y in range(y0, y0 + h))
    room(2, 2, 8, 6)
    room(14, 3, 7, 9)
    room(9, 4, 6, 1)  # corridor
    room(4, 8, 1, 5)  # a one-wide corridor up
    room(2, 13, 6, 4)
    room(6, 11, 2, 2)
    f.discard((17, 7))  # a pillar in a room
    f.discard((5, 4))
    f.discard((5, 5))
    room(20, 12, 1, 5)
    room(17, 16, 4, 2)
    return f


class Sheet:
    def __init__(self, name):
        self.w, self.h, self.px = read_png(os.path.join(SPRITES, name + ".png"))
        self.table = json.load(open(os.path.join(SPRITES, name + ".json")))["sprites"]

    def draw(self, out, ow, name, x0, y0, scale):
        rx, ry, rw, rh = self.table[name]["rect"]
        for y in range(rh):
            for x in range(rw):
                p = self.px[(ry + y) * self.w + rx + x]
                if p is None:
                    continue
                for sy in range(scale):
                    for sx in range(scale):
                        i = (y0 + y * scale + sy) * ow + x0 + x * scale + sx
                        if 0 <= i < len(out):
                            out[i] = blend(out[i], p)


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "/tmp/mimic_preview/map_preview.png"
    scale = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    tiles = Sheet("tiles")
    floor = sample_floor()
    gw, gh = 24, 20
    ow, oh = gw * 16 * scale, gh * 16 * scale
    out = [(8, 7, 12, 255)] * (ow * oh)
    rnd = random.Random(5)
    missing = []
    for (x, y) in sorted(floor):
        tiles.draw(out, ow, "floor_%d" % rnd.randrange(4), x * 16 * scale, (gh - 1 - y) * 16 * scale, scale)
    walls = {}
    for (x, y) in floor:
        for dx, dy in EIGHT:
            n = (x + dx, y + dy)
            if n not in floor:
                walls[n] = sum(128 >> i for i, (ex, ey) in enumerate(EIGHT) if (n[0] + ex, n[1] + ey) in floor)
    for (x, y), mark in sorted(walls.items()):
        kind = kind_of(mark)
        if kind is None:
            missing.append(mark)
            continue
        names = [k for k in tiles.table if k.startswith("wall_" + kind + "_") and k[len("wall_" + kind + "_"):].isdigit()]
        tiles.draw(out, ow, rnd.choice(sorted(names)), x * 16 * scale, (gh - 1 - y) * 16 * scale, scale)
    for sheet, name, (x, y) in (("hero", "hero_idle_0", (5, 3)), ("slime", "slime_idle_0", (16, 5)),
                                ("caster", "caster_idle_0", (18, 9)), ("toad", "toad_idle_0", (3, 14)),
                                ("bat", "bat_idle_0", (7, 4)), ("boss", "boss_idle_0", (18, 17))):
        s = Sheet(sheet)
        rec = s.table[name]
        w, h = rec["rect"][2], rec["rect"][3]
        px = int((x + 0.5) * 16 - rec["pivot"][0] * w) * scale
        py = int((gh - y) * 16 - (1 - rec["pivot"][1]) * h) * scale
        s.draw(out, ow, name, px, py, scale)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_png(path, ow, oh, out)
    print(path, "walls without a tile (marks):", sorted(set(missing)))


if __name__ == "__main__":
    main()
