"""Short effect sounds. Each function returns float samples in -1..1 at synth.RATE."""
import math

from .synth import (RATE, TAU, buffer, tone, noise, lowpass, highpass, bandpass, envelope, add,
                    midi_hz, normalise, fade_out)


def hit(variant):
    """A punchy impact: a falling low thump under a filtered noise crack."""
    dur = 0.16 + 0.03 * variant
    out = buffer(dur)
    base = [110, 90, 140][variant]
    tone(out, 0, dur * 0.8, base, "sine", 0.9, attack=0.001, release=0.02, slide=0.35, decay=18)
    crack = envelope(noise(len(out), 10 + variant), 0.001, [45, 35, 55][variant])
    crack = bandpass(crack, [2200, 1500, 3000][variant], 1.2)
    add(out, crack, 0, 1.4)
    return normalise(out, 0.9)


def hero_hurt():
    """A short grunt: a falling glottal pulse through two vowel formants ("uh")."""
    dur = 0.26
    n = int(dur * RATE)
    src = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = 150 - 50 * t / dur
        phase += f / RATE
        p = phase % 1.0
        src.append((1 - 2 * p) * 0.8 + (0.2 if p < 0.1 else 0))
    voice = [a + b * 0.6 for a, b in zip(bandpass(src, 650, 5), bandpass(src, 1150, 6))]
    breath = bandpass(noise(n, 21), 1800, 2)
    voice = [v + b * 0.05 for v, b in zip(voice, breath)]
    env = [min(1.0, i / (0.015 * RATE)) * math.exp(-i / RATE * 9) for i in range(n)]
    return normalise([v * e for v, e in zip(voice, env)], 0.85)


def step(variant):
    n = int(0.07 * RATE)
    thud = envelope(noise(n, 30 + variant), 0.002, 70)
    thud = lowpass(thud, [500, 380][variant])
    out = buffer(0.07)
    tone(out, 0, 0.04, [90, 75][variant], "sine", 0.4, attack=0.001, release=0.01, decay=60)
    add(out, thud, 0, 3.0)
    return normalise(out, 0.5)


def blips(notes, kind="square", vol=0.3, duty=0.25, gap=0.0, tail=0.08):
    """A run of short notes: [(midi, seconds), ...]."""
    total = sum(d for _, d in notes) + gap * len(notes) + tail
    out = buffer(total)
    t = 0.0
    for m, d in notes:
        tone(out, t, d, midi_hz(m), kind, vol, duty, attack=0.002, release=0.03)
        t += d + gap
    return out


def ui_click():
    out = buffer(0.05)
    tone(out, 0, 0.02, 1800, "square", 0.3, 0.5, attack=0.001, release=0.01, decay=80)
    return normalise(out, 0.6)


def ui_confirm():
    return normalise(blips([(76, 0.06), (83, 0.1)], "square", duty=0.25), 0.6)


def ui_cancel():
    return normalise(blips([(71, 0.06), (64, 0.12)], "square", duty=0.5), 0.55)


def ui_open():
    """A panel or speech bubble opens: a soft upward blip."""
    out = buffer(0.14)
    tone(out, 0, 0.1, 600, "triangle", 0.5, attack=0.003, release=0.03, slide=2.0)
    return normalise(out, 0.6)


def pickup():
    return normalise(blips([(72, 0.04), (76, 0.04), (79, 0.04), (84, 0.08)], "square", duty=0.25), 0.65)


def coin():
    out = blips([(83, 0.05), (88, 0.22)], "square", duty=0.5, tail=0.1)
    return normalise(fade_out(out, 0.15), 0.6)


def level_up():
    notes = [(72, 0.09), (76, 0.09), (79, 0.09), (84, 0.09), (79, 0.07), (84, 0.07), (88, 0.4)]
    out = buffer(1.2)
    t = 0.0
    for m, d in notes:
        tone(out, t, d, midi_hz(m), "square", 0.22, 0.25, attack=0.003, release=0.05)
        tone(out, t, d, midi_hz(m - 12), "triangle", 0.3, attack=0.003, release=0.05)
        t += d
    return normalise(fade_out(out, 0.3), 0.8)


def win():
    """A short fanfare when a fight is won."""
    notes = [(67, 0.12), (67, 0.12), (67, 0.12), (72, 0.5)]
    out = buffer(1.1)
    t = 0.0
    for m, d in notes:
        for off, kind, vol in ((0, "square", 0.2), (4, "square", 0.12), (-12, "triangle", 0.3)):
            tone(out, t, d * 0.9, midi_hz(m + off), kind, vol, 0.25, attack=0.004, release=0.06)
        t += d
    return normalise(fade_out(out, 0.35), 0.8)


def gong():
    """The Arena's gong that opens a trial: a struck low bell with inharmonic partials and a
    long ring, short enough that three strikes a second apart stay apart."""
    dur = 0.9
    out = buffer(dur)
    base = 98.0
    for ratio, vol, decay in ((1.0, 0.7, 4.5), (2.76, 0.3, 7), (5.4, 0.15, 11), (8.93, 0.08, 16)):
        tone(out, 0, dur, base * ratio, "sine", vol, attack=0.002, release=0.1, vibrato=0.02,
             decay=decay)
    strike = lowpass(envelope(noise(int(0.04 * RATE), 140), 0.0005, 90), 1200)
    add(out, strike, 0, 0.4)
    return normalise(out, 0.7)


def explosion():
    dur = 1.3
    n = int(dur * RATE)
    rumble = envelope(noise(n, 40), 0.004, 3.2)
    rumble = lowpass(rumble, lambda i: 2500 * math.exp(-i / RATE * 3.0) + 120)
    out = buffer(dur)
    tone(out, 0, 0.5, 70, "sine", 0.9, attack=0.002, release=0.2, slide=0.4, decay=5)
    add(out, rumble, 0, 4.0)
    return normalise(out, 0.95)


def whoosh(up=True, dur=0.45, seed=50):
    """Band-passed noise sweeping: the skill cast and the dash."""
    n = int(dur * RATE)
    src = noise(n, seed)

    def centre(i):
        t = i / n
        return (400 + 3200 * t) if up else (3600 - 3000 * t)
    band = bandpass(src, centre, 1.5)
    env = [math.sin(math.pi * i / n) ** 1.5 for i in range(n)]
    return normalise([b * e for b, e in zip(band, env)], 0.7)


def skill_cast():
    out = whoosh(True, 0.45, 51)
    sparkle = buffer(0.45)
    tone(sparkle, 0.05, 0.3, 880, "triangle", 0.15, attack=0.02, release=0.1, slide=1.5)
    add(out, sparkle)
    return normalise(out, 0.75)


def monster_die():
    dur = 0.55
    out = buffer(dur)
    tone(out, 0, 0.45, 420, "square", 0.35, 0.5, attack=0.003, release=0.08, slide=0.25, vibrato=0.06)
    splat = bandpass(envelope(noise(len(out), 60), 0.002, 9), 700, 1.0)
    add(out, splat, 0, 0.9)
    return normalise(out, 0.8)


def jump():
    out = buffer(0.2)
    tone(out, 0, 0.16, 220, "square", 0.3, 0.25, attack=0.002, release=0.03, slide=2.2)
    return normalise(out, 0.6)


def duang():
    """A springy boing."""
    out = buffer(0.5)
    tone(out, 0, 0.45, 180, "triangle", 0.6, attack=0.002, release=0.05, vibrato=0.12, decay=5)
    tone(out, 0, 0.45, 360, "sine", 0.25, attack=0.002, release=0.05, vibrato=0.12, decay=7)
    return normalise(out, 0.75)


def blood():
    n = int(0.3 * RATE)
    wet = lowpass(envelope(noise(n, 70), 0.003, 14), 900)
    drip = buffer(0.3)
    tone(drip, 0.05, 0.06, 500, "sine", 0.25, attack=0.002, release=0.02, slide=0.5)
    add(drip, wet, 0, 3.0)
    return normalise(drip, 0.6)


def switch_imitate():
    """A shimmer climbing through a chord: the form switch."""
    out = buffer(0.8)
    for k, m in enumerate((60, 64, 67, 71, 74, 79)):
        tone(out, k * 0.06, 0.25, midi_hz(m), "triangle", 0.25, attack=0.01, release=0.15, vibrato=0.01)
    sh = highpass(envelope(noise(len(out), 80), 0.1, 5), 4000)
    add(out, sh, 0, 0.2)
    return normalise(out, 0.7)


def paper():
    n = int(0.25 * RATE)
    rustle = highpass(noise(n, 90), 2500)
    env = [abs(math.sin(TAU * 14 * i / RATE)) * math.sin(math.pi * i / n) for i in range(n)]
    return normalise([r * e for r, e in zip(rustle, env)], 0.45)


def door():
    """A heavy door: a low creak then a thud."""
    dur = 0.8
    out = buffer(dur)
    n = int(0.55 * RATE)
    src = []
    phase = 0.0
    for i in range(n):
        phase += (55 + 25 * math.sin(TAU * 3 * i / RATE)) / RATE
        src.append(1.0 if phase % 1.0 < 0.12 else -0.1)
    creak = bandpass(src, 900, 3)
    creak = [c * math.sin(math.pi * i / n) for i, c in enumerate(creak)]
    add(out, creak, 0, 0.5)
    tone(out, 0.55, 0.2, 60, "sine", 0.9, attack=0.002, release=0.05, slide=0.6, decay=14)
    add(out, lowpass(envelope(noise(int(0.2 * RATE), 91), 0.002, 25), 400), 0.55, 2.0)
    return normalise(out, 0.8)


def transfer(invert=False):
    """The dissolve: a sweeping filtered shimmer, up when leaving, down when coming back."""
    dur = 0.9
    n = int(dur * RATE)
    src = noise(n, 100)

    def centre(i):
        t = i / n
        t = 1 - t if invert else t
        return 300 + 4000 * t * t
    band = bandpass(src, centre, 6)
    out = [b * math.sin(math.pi * i / n) for i, b in enumerate(band)]
    tones = buffer(dur)
    tone(tones, 0, dur * 0.9, 330 if not invert else 990, "sine", 0.2, attack=0.05, release=0.08,
         slide=3.0 if not invert else 1 / 3.0, vibrato=0.02)
    add(out, tones)
    return normalise(out, 0.7)


def spark():
    """The hit spark: a bright, very short crackle above the hit's own thump, kept quiet."""
    dur = 0.09
    n = int(dur * RATE)
    crackle = highpass(envelope(noise(n, 130), 0.0005, 60), 3500)
    out = buffer(dur)
    tone(out, 0, 0.05, 2600, "triangle", 0.25, attack=0.0005, release=0.02, slide=0.6, decay=40)
    add(out, crackle, 0, 1.2)
    return normalise(out, 0.45)


def spawn_dust():
    """A monster's spawn: a soft low puff of dust."""
    dur = 0.35
    n = int(dur * RATE)
    puff = lowpass(envelope(noise(n, 140), 0.01, 11), lambda i: 1400 * math.exp(-i / RATE * 6) + 200)
    out = buffer(dur)
    tone(out, 0, 0.18, 95, "sine", 0.5, attack=0.004, release=0.08, slide=0.6, decay=10)
    add(out, puff, 0, 2.5)
    return normalise(out, 0.55)


# The two below sound within the life of their effect (0.5 s), which ends their source.
def teleport():
    """The arrival flash: a rising bell-like chime with a short shimmer."""
    dur = 0.45
    out = buffer(dur)
    for i, (m, at) in enumerate(((79, 0.0), (84, 0.05), (91, 0.1))):
        tone(out, at, 0.2, midi_hz(m), "sine", 0.3, attack=0.003, release=0.15, decay=5 + i)
        tone(out, at, 0.15, midi_hz(m + 12), "triangle", 0.08, attack=0.003, release=0.1, decay=9)
    shimmer = bandpass(envelope(noise(int(0.3 * RATE), 150), 0.02, 9), 6000, 3)
    add(out, shimmer, 0.04, 0.6)
    return normalise(fade_out(out, 0.12), 0.6)


def level_up_glow():
    """The glow round a hero who levels up: a quick rising sparkle."""
    dur = 0.45
    out = buffer(dur)
    t = 0.0
    for m in (76, 79, 84, 88):
        tone(out, t, 0.07, midi_hz(m), "square", 0.16, 0.25, attack=0.002, release=0.04)
        tone(out, t, 0.07, midi_hz(m + 12), "sine", 0.12, attack=0.002, release=0.08, decay=10)
        t += 0.07
    tone(out, t, 0.12, midi_hz(91), "sine", 0.25, attack=0.002, release=0.04, decay=8)
    return normalise(fade_out(out, 0.1), 0.6)
