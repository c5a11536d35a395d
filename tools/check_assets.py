#!/usr/bin/env python3
"""Checks the committed assets against the formats in docs/assets.md: sprite rects inside their
sheet, pivots in 0..1, every animation frame and tile sprite present, sounds 16-bit mono 44100 Hz,
and the total size under budget. Exits non-zero on the first list of faults."""
import json
import os
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art.pngread import read_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
BUDGET = 8 * 1024 * 1024


def main():
    faults = []
    sheets = {}
    sprite_dir = os.path.join(ASSETS, "sprites")
    for f in sorted(os.listdir(sprite_dir)):
        if not f.endswith(".json"):
            continue
        name = f[:-5]
        doc = json.load(open(os.path.join(sprite_dir, f)))
        w, h, _ = read_png(os.path.join(sprite_dir, name + ".png"))
        if doc.get("texelsPerUnit") != 16:
            faults.append("%s: texelsPerUnit is not 16" % f)
        for sname, rec in doc["sprites"].items():
            x, y, rw, rh = rec["rect"]
            if x < 0 or y < 0 or x + rw > w or y + rh > h or rw <= 0 or rh <= 0:
                faults.append("%s/%s: rect outside the sheet" % (name, sname))
            if not all(0.0 <= p <= 1.0 for p in rec["pivot"]):
                faults.append("%s/%s: pivot outside 0..1" % (name, sname))
        sheets[name] = doc["sprites"]
    anim_dir = os.path.join(ASSETS, "animations")
    for f in sorted(g for g in os.listdir(anim_dir) if g.endswith(".json")):
        for clip in json.load(open(os.path.join(anim_dir, f)))["clips"]:
            table = sheets.get(clip["sheet"], {})
            for frame in clip["frames"]:
                if frame not in table:
                    faults.append("%s/%s: frame %s not in sheet %s" % (f, clip["name"], frame, clip["sheet"]))
            if clip["fps"] <= 0:
                faults.append("%s/%s: fps must be positive" % (f, clip["name"]))
    tile_dir = os.path.join(ASSETS, "tiles")
    for f in sorted(g for g in os.listdir(tile_dir) if g.endswith(".json")):
        sheet, _, sname = json.load(open(os.path.join(tile_dir, f)))["sprite"].partition("/")
        if sname not in sheets.get(sheet, {}):
            faults.append("%s: sprite %s/%s missing" % (f, sheet, sname))
    sound_dir = os.path.join(ASSETS, "sounds")
    for f in sorted(g for g in os.listdir(sound_dir) if g.endswith(".wav")):
        with wave.open(os.path.join(sound_dir, f)) as w:
            if (w.getnchannels(), w.getsampwidth(), w.getframerate()) != (1, 2, 44100):
                faults.append("%s: not 16-bit mono 44100 Hz" % f)
    total = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(ASSETS) for f in fs)
    if total > BUDGET:
        faults.append("assets take %d bytes, over the %d budget" % (total, BUDGET))
    for line in faults:
        print(line)
    print("assets: %d sheets, %.1f MB, %d faults" % (len(sheets), total / 1048576.0, len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
