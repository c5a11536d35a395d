#!/usr/bin/env python3
"""Synthesises every sound of the game into assets/sounds (16-bit PCM mono, 44100 Hz).
Music and ambience are long, so they ship as Ogg Vorbis (oggenc from Debian's vorbis-tools) and
the game streams them. Deterministic: fixed noise seeds and Ogg serial numbers, so a re-run gives
byte-identical files."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from audio import sfx, music  # noqa: E402
from audio.synth import write_wav, fade_out, RATE  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "sounds")

LOOPS = ("music_", "ambience_")  # these run on into their own start

SOUNDS = [
    ("hit_0", lambda: sfx.hit(0)),
    ("hit_1", lambda: sfx.hit(1)),
    ("hit_2", lambda: sfx.hit(2)),
    ("hero_hurt", sfx.hero_hurt),
    ("step_0", lambda: sfx.step(0)),
    ("step_1", lambda: sfx.step(1)),
    ("ui_click", sfx.ui_click),
    ("ui_confirm", sfx.ui_confirm),
    ("ui_cancel", sfx.ui_cancel),
    ("ui_open", sfx.ui_open),
    ("pickup", sfx.pickup),
    ("coin", sfx.coin),
    ("level_up", sfx.level_up),
    ("win", sfx.win),
    ("explosion", sfx.explosion),
    ("skill_cast", sfx.skill_cast),
    ("dash", lambda: sfx.whoosh(False, 0.3, 52)),
    ("jump", sfx.jump),
    ("duang", sfx.duang),
    ("monster_die", sfx.monster_die),
    ("blood", sfx.blood),
    ("switch_imitate", sfx.switch_imitate),
    ("paper", sfx.paper),
    ("door", sfx.door),
    ("transfer", lambda: sfx.transfer(False)),
    ("transfer_invert", lambda: sfx.transfer(True)),
    ("spark", sfx.spark),
    ("gong", sfx.gong),
    ("spawn_dust", sfx.spawn_dust),
    ("teleport", sfx.teleport),
    ("level_up_glow", sfx.level_up_glow),
    ("music_level", music.level_loop),
    ("music_hub", music.hub_loop),
    ("ambience_dungeon", music.ambience_loop),
]


def main():
    only = set(sys.argv[1:])
    os.makedirs(OUT, exist_ok=True)
    for name, make in SOUNDS:
        if only and name not in only:
            continue
        samples = make()
        if not name.startswith(LOOPS):
            samples = fade_out(samples, 0.006)  # no click when a one-shot ends
        if name.startswith(LOOPS):
            with tempfile.TemporaryDirectory() as tmp:
                wav = os.path.join(tmp, name + ".wav")
                write_wav(wav, samples)
                subprocess.run(["oggenc", "-Q", "-q", "4", "--serial", "7001", "-o",
                                os.path.join(OUT, name + ".ogg"), wav], check=True)
        else:
            write_wav(os.path.join(OUT, name + ".wav"), samples)
        print("sound: %s (%.2f s)" % (name, len(samples) / RATE))


if __name__ == "__main__":
    main()
