#!/usr/bin/env python3
"""Makes the window and desktop icon (assets/icon.png, 128x128) from the hero's first idle frame:
the frame centred on a dark tile, scaled by a whole factor without smoothing. Deterministic."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art.png import write_png  # noqa: E402
from art.pngread import read_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPRITES = os.path.join(ROOT, "assets", "sprites")
TILE = 32      # icon texels
SCALE = 4      # screen pixels per icon texel
BACK = (24, 22, 36, 255)
EDGE = (70, 60, 96, 255)


def main():
    w, _, px = read_png(os.path.join(SPRITES, "hero.png"))
    x0, y0, fw, fh = json.load(open(os.path.join(SPRITES, "hero.json")))["sprites"]["hero_idle_0"]["rect"]
    tile = []
    for y in range(TILE):
        for x in range(TILE):
            corner = min(x, TILE - 1 - x) + min(y, TILE - 1 - y) < 3
            border = x in (0, TILE - 1) or y in (0, TILE - 1)
            tile.append(None if corner else EDGE if border else BACK)
    ox, oy = (TILE - fw) // 2, (TILE - fh) // 2 + 2
    for y in range(fh):
        for x in range(fw):
            p = px[(y0 + y) * w + x0 + x]
            if p is not None:
                tile[(oy + y) * TILE + ox + x] = p
    size = TILE * SCALE
    out = [tile[(y // SCALE) * TILE + x // SCALE] for y in range(size) for x in range(size)]
    write_png(os.path.join(ROOT, "assets", "icon.png"), size, size, out)


if __name__ == "__main__":
    main()
