#!/usr/bin/env python3
"""Draws every sprite sheet into assets/sprites and writes the animator controllers
(assets/animations) and tile assets (assets/tiles) that use them. Deterministic: a re-run
gives byte-identical files."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art.sheet import Sheet  # noqa: E402
from art import hero, monsters, boss, tiles, fx, props, ui, story, catalog  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "sprites")

SHEETS = [
    ("hero", 128, hero.build),
    ("slime", 128, monsters.build_slime),
    ("caster", 128, monsters.build_caster),
    ("toad", 128, monsters.build_toad),
    ("bat", 128, monsters.build_bat),
    ("boss", 256, boss.build),
    ("tiles", 128, tiles.build),
    ("fx", 256, fx.build),
    ("props", 256, props.build),
    ("ui", 256, ui.build),
    ("pictures", 256, story.build_pictures),
]


def main():
    tables = {}
    for name, width, build in SHEETS:
        sheet = Sheet(name, width)
        build(sheet)
        tables[name] = sheet.write(OUT)
        print("sprites: %s (%d)" % (name, len(sheet.items)))
    catalog.write_animations(ROOT, tables)
    catalog.write_tiles(ROOT, tables)


if __name__ == "__main__":
    main()
