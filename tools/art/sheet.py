"""Packs named canvases into one sheet PNG with its JSON sprite table."""
import json
import os

from .png import write_png

TEXELS_PER_UNIT = 16
PAD = 1  # texels of edge extrusion around each sprite, so sampling never bleeds


class Sheet:
    def __init__(self, name, width=256):
        self.name = name
        self.width = width
        self.items = []  # (name, canvas, pivot, border)
        self.names = set()

    def add(self, name, canvas, pivot=(0.5, 0.5), border=None):
        if name in self.names:
            raise ValueError("duplicate sprite name " + name)
        self.names.add(name)
        self.items.append((name, canvas, pivot, border))

    def _layout(self):
        """Shelf packing in insertion order: stable, so re-runs give the same sheet."""
        x = y = shelf = 0
        places = []
        for _, c, _, _ in self.items:
            cw, ch = c.w + 2 * PAD, c.h + 2 * PAD
            if x + cw > self.width:
                x, y, shelf = 0, y + shelf, 0
            places.append((x + PAD, y + PAD))
            x += cw
            shelf = max(shelf, ch)
        return places, y + shelf

    def write(self, out_dir):
        places, height = self._layout()
        height = (height + 15) // 16 * 16
        px = [None] * (self.width * height)
        table = {}
        for (name, c, pivot, border), (x0, y0) in zip(self.items, places):
            for y in range(-PAD, c.h + PAD):
                for x in range(-PAD, c.w + PAD):
                    sx, sy = min(max(x, 0), c.w - 1), min(max(y, 0), c.h - 1)
                    px[(y0 + y) * self.width + x0 + x] = c.px[sy * c.w + sx]
            entry = {"rect": [x0, y0, c.w, c.h], "pivot": [round(pivot[0], 4), round(pivot[1], 4)]}
            if border is not None:
                entry["border"] = list(border)
            table[name] = entry
        os.makedirs(out_dir, exist_ok=True)
        write_png(os.path.join(out_dir, self.name + ".png"), self.width, height, px)
        doc = {"texelsPerUnit": TEXELS_PER_UNIT, "sprites": table}
        with open(os.path.join(out_dir, self.name + ".json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=2)
            f.write("\n")
        return table
