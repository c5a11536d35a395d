"""Writes the animator controllers (assets/animations) and tile assets (assets/tiles) that
refer to the sprites just drawn."""
import json
import os

ACTOR_CLIPS = [  # clip name, pose stem, frames per second, loops
    ("Idle", "idle", 6, True),
    ("Run", "run", 10, True),
    ("Attack", "attack", 12, False),
    ("Skill", "skill", 10, False),
    ("Die", "die", 8, False),
]
ACTORS = ["hero", "slime", "caster", "toad", "bat", "boss"]

# Effect controllers (one clip "Play", sheet fx): sprite stem -> (frames per second, loops).
EFFECTS = {
    "fx_hit": (12, False), "fx_slash": (16, False), "fx_boom": (14, False), "fx_smoke": (12, False),
    "fx_dust_green": (12, False), "fx_dust_purple": (12, False), "fx_dust_red": (12, False),
    "fx_heal": (8, False), "fx_levelup": (10, False), "fx_bolt": (12, True), "fx_orb": (8, True),
    "fx_fireball": (12, True), "fx_warning_circle": (6, True), "fx_teleport": (10, False),
    "fx_vertigo": (10, True), "fx_blood": (12, False), "fx_shockwave": (14, False),
    "fx_magic_ring": (12, False), "fx_imitate": (12, True), "fx_magic_in": (12, True),
    "fx_electric": (16, True), "fx_spawn": (6, True), "fx_wisp": (6, True),
}
# Prop controllers (one looping clip "Idle", sheet props): name -> (sprite stem, fps).
PROPS = {
    "shop_keeper": ("shop_keeper_idle", 2), "npc_elder": ("npc_elder_idle", 2),
    "boss_trigger": ("boss_trigger", 3), "exit_portal": ("exit_portal", 8),
    "deco_torch": ("deco_torch", 8), "item_coin": ("item_coin", 8), "item_mask": ("item_mask", 3),
    "trap_spikes": ("trap_spikes", 8),
}


def _frames(table, stem):
    names = []
    i = 0
    while "%s_%d" % (stem, i) in table:
        names.append("%s_%d" % (stem, i))
        i += 1
    if not names:
        raise ValueError("no frames for " + stem)
    return names


def _clip(name, sheet, frames, fps, loop):
    return {"name": name, "sheet": sheet, "frames": frames, "fps": fps, "loop": loop, "events": []}


def _write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")


def write_animations(root, tables):
    out = os.path.join(root, "assets", "animations")
    for actor in ACTORS:
        clips = [_clip(name, actor, _frames(tables[actor], "%s_%s" % (actor, pose)), fps, loop)
                 for name, pose, fps, loop in ACTOR_CLIPS]
        _write(os.path.join(out, actor + ".json"), {"clips": clips})
    for stem, (fps, loop) in EFFECTS.items():
        _write(os.path.join(out, stem + ".json"),
               {"clips": [_clip("Play", "fx", _frames(tables["fx"], stem), fps, loop)]})
    for name, (stem, fps) in PROPS.items():
        _write(os.path.join(out, name + ".json"),
               {"clips": [_clip("Idle", "props", _frames(tables["props"], stem), fps, True)]})


def write_tiles(root, tables):
    out = os.path.join(root, "assets", "tiles")
    for name in tables["tiles"]:
        _write(os.path.join(out, name + ".json"), {"sprite": "sprites/tiles.json#" + name})
