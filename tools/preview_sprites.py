#!/usr/bin/env python3
"""Contact sheet of every committed sprite, scaled up on a checker, for checking by eye.

usage: tools/preview_sprites.py OUT_DIR [SCALE]   (writes one <sheet>_preview.png per sheet)
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art.pngread import read_png  # noqa: E402
from art.png import write_png  # noqa: E402
from art.canvas import blend  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPRITES = os.path.join(ROOT, "assets", "sprites")


def preview(sheet, out_dir, scale):
    w, h, px = read_png(os.path.join(SPRITES, sheet + ".png"))
    table = json.load(open(os.path.join(SPRITES, sheet + ".json")))["sprites"]
    cell_w = max(r["rect"][2] for r in table.values()) + 4
    cell_h = max(r["rect"][3] for r in table.values()) + 4
    cols = max(1, min(len(table), 960 // (cell_w * scale)))
    rows = (len(table) + cols - 1) // cols
    ow, oh = cols * cell_w * scale, rows * cell_h * scale
    out = []
    for y in range(oh):
        for x in range(ow):
            check = ((x // (4 * scale)) + (y // (4 * scale))) % 2
            out.append((70, 74, 82, 255) if check else (88, 92, 100, 255))
    for n, (name, rec) in enumerate(table.items()):
        rx, ry, rw, rh = rec["rect"]
        ox = (n % cols) * cell_w * scale + 2 * scale
        oy = (n // cols) * cell_h * scale + 2 * scale
        for y in range(rh):
            for x in range(rw):
                p = px[(ry + y) * w + rx + x]
                if p is None:
                    continue
                for sy in range(scale):
                    for sx in range(scale):
                        i = (oy + y * scale + sy) * ow + ox + x * scale + sx
                        out[i] = blend(out[i], p)
    path = os.path.join(out_dir, sheet + "_preview.png")
    write_png(path, ow, oh, out)
    print(path, "(%d sprites)" % len(table))


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "/tmp/mimic_preview"
    scale = int(sys.argv[2]) if len(sys.argv) > 2 else 4
    os.makedirs(out_dir, exist_ok=True)
    for f in sorted(os.listdir(SPRITES)):
        if f.endswith(".json"):
            preview(f[:-5], out_dir, scale)


if __name__ == "__main__":
    main()
