"""The two music loops and the ambience loop. Notes that ring past the loop's end wrap to its
start, so each file loops without a seam."""
import math

from .synth import (RATE, TAU, buffer, tone, noise, lowpass, bandpass, midi_hz, normalise,
                    loop_crossfade)

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'A4', 'G#5' -> MIDI number."""
    sharp = 1 if "#" in name else 0
    return 12 * (int(name[-1]) + 1) + NOTE[name[0]] + sharp


def _line(buf, bars, step, kind, vol, duty=0.5, octave=0, release=0.04):
    """Plays bars of space-separated tokens: a note, '-' holds it, '.' rests."""
    tokens = " ".join(bars).split()
    i = 0
    while i < len(tokens):
        tok = tokens[i]
        if tok in ("-", "."):
            i += 1
            continue
        length = 1
        while i + length < len(tokens) and tokens[i + length] == "-":
            length += 1
        tone(buf, i * step, length * step * 0.92, midi_hz(midi(tok) + 12 * octave), kind, vol,
             duty, attack=0.004, release=release, wrap=True)
        i += length


def _drums(buf, bars, bar_len, seed=7):
    """Kick on 1 and 3, snare on 2 and 4, closed hat on every eighth."""
    hat = bandpass(noise(int(0.03 * RATE), seed), 8000, 1.0)
    snare = bandpass(noise(int(0.12 * RATE), seed + 1), 1800, 0.8)
    for b in range(bars):
        t0 = b * bar_len
        for beat in range(4):
            t = t0 + beat * bar_len / 4
            if beat in (0, 2):
                tone(buf, t, 0.09, 120, "sine", 0.55, attack=0.001, release=0.02, slide=0.3, wrap=True)
            else:
                i0 = int(t * RATE)
                for k, v in enumerate(snare):
                    buf[(i0 + k) % len(buf)] += v * 0.35 * math.exp(-k / RATE * 28)
        for e in range(8):
            i0 = int((t0 + e * bar_len / 8) * RATE)
            for k, v in enumerate(hat):
                buf[(i0 + k) % len(buf)] += v * (0.12 if e % 2 else 0.07) * math.exp(-k / RATE * 90)


LEVEL_CHORDS = ["A2", "A2", "F2", "F2", "C3", "C3", "G2", "G2",
                "A2", "A2", "F2", "F2", "C3", "G2", "E2", "E2"]
LEVEL_MELODY = [
    "E5 - A4 - C5 D5 E5 -", "D5 C5 B4 - A4 - - .", "F5 - E5 D5 C5 - A4 -", "C5 D5 E5 - - - . .",
    "G5 - E5 - C5 - E5 G5", "F5 E5 D5 - C5 - - .", "D5 - B4 - G4 - B4 D5", "E5 - D5 - B4 - . .",
    "A5 - E5 - A5 G5 E5 -", "D5 E5 C5 - A4 - - .", "F5 - A5 - G5 F5 E5 -", "C5 - D5 - E5 - F5 -",
    "G5 - - E5 - C5 E5 G5", "B5 - A5 G5 D5 - G5 -", "G#5 - E5 - B4 - E5 -", "G#5 - - - B4 - - .",
]


def level_loop():
    """A driving minor-key chiptune: 150 beats a minute, sixteen bars (25.6 s)."""
    eighth = 60.0 / 150 / 2
    bar = eighth * 8
    buf = buffer(bar * len(LEVEL_CHORDS))
    _line(buf, LEVEL_MELODY, eighth, "square", 0.16, duty=0.25)
    # echo of the melody an eighth late, an octave down and quiet
    echo = buffer(bar * len(LEVEL_CHORDS))
    _line(echo, LEVEL_MELODY, eighth, "square", 0.05, duty=0.5, octave=-1)
    shift = int(eighth * RATE)
    for i in range(len(buf)):
        buf[(i + shift) % len(buf)] += echo[i]
    bass = []
    for root in LEVEL_CHORDS:  # octave-jumping eighths
        bass.append(" ".join([root, root[0] + root[1:-1] + str(int(root[-1]) + 1)] * 4))
    _line(buf, bass, eighth, "triangle", 0.32)
    _drums(buf, len(LEVEL_CHORDS), bar)
    return normalise(buf, 0.7)


HUB_CHORDS = [("C3", "C4 E4 G4"), ("A2", "A3 C4 E4"), ("F2", "F3 A3 C4"), ("G2", "G3 B3 D4"),
              ("C3", "C4 E4 G4"), ("A2", "A3 C4 E4"), ("D3", "D4 F4 A4"), ("G2", "G3 B3 D4")]
HUB_MELODY = [
    "E5 - G5 - C6 - B5 -", "A5 - - - E5 - - .", "F5 - A5 - C6 - A5 -", "G5 - - - D5 - - .",
    "E5 - G5 - C6 - D6 -", "E6 - D6 C6 A5 - - .", "F5 - A5 - D6 - C6 -", "B5 - - - G5 - - .",
]


def hub_loop():
    """A calm major-key tune for the hub and menus: 100 beats a minute, eight bars (19.2 s)."""
    eighth = 60.0 / 100 / 2
    bar = eighth * 8
    buf = buffer(bar * len(HUB_CHORDS))
    _line(buf, HUB_MELODY, eighth, "triangle", 0.3, release=0.12)
    _line(buf, HUB_MELODY, eighth, "square", 0.035, duty=0.125, release=0.12)
    arps, bass = [], []
    for root, chord in HUB_CHORDS:
        a, b, c = chord.split()
        arps.append(" ".join([a, b, c, b, a, b, c, b]))
        bass.append(root + " - - - " + root + " - - -")
    _line(buf, arps, eighth, "square", 0.05, duty=0.5, release=0.08)
    _line(buf, bass, eighth, "triangle", 0.3, release=0.1)
    shaker = bandpass(noise(int(0.04 * RATE), 11), 6000, 1.0)
    for e in range(len(HUB_CHORDS) * 8):
        if e % 2:
            i0 = int(e * eighth * RATE)
            for k, v in enumerate(shaker):
                buf[(i0 + k) % len(buf)] += v * 0.05 * math.sin(math.pi * k / len(shaker))
    return normalise(buf, 0.65)


def ambience_loop():
    """Dungeon air: a low two-note drone under slow wind, with a few far drips (10 s)."""
    length = 10.0
    fade = 1.0
    n = int((length + fade) * RATE)
    wind = lowpass(noise(n, 200), 380)
    wind = lowpass(wind, 600)
    gust = [0.6 + 0.4 * math.sin(TAU * i / (length * RATE) * 2 + 1.0) * math.sin(TAU * i / (length * RATE) * 3)
            for i in range(n)]
    air = [w * g * 6.0 for w, g in zip(wind, gust)]
    body = loop_crossfade(air, fade)
    total = len(body)
    for i in range(total):
        t = i / RATE  # 55 Hz and 82.4 Hz both finish whole cycles in 10 s
        body[i] += 0.10 * math.sin(TAU * 55.0 * t) * (0.8 + 0.2 * math.sin(TAU * t / length))
        body[i] += 0.06 * math.sin(TAU * 82.4 * t + 0.5)
    for at, f in ((1.3, 1400), (4.6, 1900), (7.9, 1200)):
        tone(body, at, 0.05, f, "sine", 0.12, attack=0.001, release=0.06, slide=0.55, wrap=True)
        tone(body, at + 0.35, 0.05, f * 0.9, "sine", 0.04, attack=0.001, release=0.1, slide=0.55, wrap=True)
    return normalise(body, 0.45)
