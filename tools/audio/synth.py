"""Oscillators, envelopes, filters and a WAV writer: the building blocks of every sound."""
import math
import random
import struct
import wave

RATE = 44100
TAU = 2 * math.pi


def buffer(seconds):
    return [0.0] * int(round(seconds * RATE))


def midi_hz(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


# --- oscillators (phase in cycles) -------------------------------------------------

def osc(kind, phase, duty=0.5):
    p = phase % 1.0
    if kind == "sine":
        return math.sin(TAU * p)
    if kind == "square":  # pulse kept free of DC whatever the duty
        return 2 * (1 - duty) if p < duty else -2 * duty
    if kind == "triangle":
        return 4 * p - 1 if p < 0.5 else 3 - 4 * p
    if kind == "saw":
        return 2 * p - 1
    raise ValueError(kind)


def tone(buf, start, dur, freq, kind="square", vol=0.3, duty=0.5, attack=0.005, release=0.05,
         slide=0.0, vibrato=0.0, wrap=False, decay=0.0):
    """Adds a note to buf. freq may glide by `slide` (multiplier reached at the end); with `wrap`
    the tail continues at the start of the buffer (for seamless loops)."""
    n = int(dur * RATE)
    i0 = int(start * RATE)
    phase = 0.0
    total = len(buf)
    for k in range(n + int(release * RATE)):
        t = k / RATE
        f = freq * (1 + (slide - 1) * min(1.0, t / dur)) if slide else freq
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * 6 * t)
        phase += f / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if k >= n:
            env *= max(0.0, 1 - (k - n) / (release * RATE))
        if decay:
            env *= math.exp(-t * decay)
        idx = i0 + k
        if wrap:
            idx %= total
        elif idx >= total:
            break
        buf[idx] += vol * env * osc(kind, phase, duty)


def noise(n, seed):
    rnd = random.Random(seed)
    return [rnd.uniform(-1.0, 1.0) for _ in range(n)]


# --- filters -----------------------------------------------------------------------

def lowpass(xs, cutoff):
    """One-pole low-pass; cutoff may be a number or a function of the sample index."""
    out = []
    y = 0.0
    for i, x in enumerate(xs):
        fc = cutoff(i) if callable(cutoff) else cutoff
        a = 1 - math.exp(-TAU * fc / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(xs, cutoff):
    low = lowpass(xs, cutoff)
    return [x - l for x, l in zip(xs, low)]


def bandpass(xs, centre, q=4.0):
    """State-variable band-pass; centre may be a function of the sample index."""
    low = band = 0.0
    out = []
    damp = 1.0 / q
    for i, x in enumerate(xs):
        fc = centre(i) if callable(centre) else centre
        f = 2 * math.sin(math.pi * min(fc, RATE / 6) / RATE)
        high = x - low - damp * band
        band += f * high
        low += f * band
        out.append(band)
    return out


# --- envelopes and mixing ----------------------------------------------------------

def envelope(xs, attack, decay_rate):
    """Linear attack, then exponential decay (per second)."""
    na = max(1, int(attack * RATE))
    return [x * (min(1.0, i / na) * math.exp(-max(0, i - na) / RATE * decay_rate)) for i, x in enumerate(xs)]


def fade_out(xs, seconds):
    n = int(seconds * RATE)
    total = len(xs)
    return [x * (min(1.0, (total - i) / n) if total - i < n else 1.0) for i, x in enumerate(xs)]


def add(dst, src, at=0.0, gain=1.0):
    i0 = int(at * RATE)
    for k, v in enumerate(src):
        if i0 + k < len(dst):
            dst[i0 + k] += v * gain


def loop_crossfade(xs, seconds):
    """Makes a loop of len(xs) - fade samples: the tail is faded into the head, so the last
    sample runs on into the first without a click."""
    f = int(seconds * RATE)
    body = xs[:len(xs) - f]
    tail = xs[len(xs) - f:]
    for i in range(f):
        w = i / f
        body[i] = body[i] * math.sqrt(w) + tail[i] * math.sqrt(1 - w)
    return body


def normalise(xs, peak):
    m = max(1e-9, max(abs(x) for x in xs))
    return [x * peak / m for x in xs]


def write_wav(path, xs):
    frames = bytearray()
    for x in xs:
        v = int(round(max(-1.0, min(1.0, x)) * 32767))
        frames += struct.pack("<h", v)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
