"""The game's one palette: every sprite draws from these ramps (dark to light)."""


def _rgb(h):
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), 255)


OUTLINE = _rgb("14101a")
BLACK = _rgb("0b0910")
WHITE = _rgb("f8f6ee")

# Ramps run dark -> light so shading code can index them.
STONE = [_rgb(h) for h in ("1f1c2c", "2e2b42", "45415e", "625d7e", "8a85a3", "bdb9cf")]
FLOOR = [_rgb(h) for h in ("1d1a24", "27232f", "312c3a", "3b3545", "474052")]
SKIN = [_rgb(h) for h in ("8a4d3a", "c78463", "efb48c")]
BLUE = [_rgb(h) for h in ("1b2a5c", "2f4f9e", "4f7fd6", "8fb6f0")]
STEEL = [_rgb(h) for h in ("4f5668", "8e97ab", "cfd6e2", "f4f7fb")]
GREEN = [_rgb(h) for h in ("173d2a", "2a7a3c", "4fb44a", "9fe070", "d8f7b0")]
PURPLE = [_rgb(h) for h in ("2b1540", "532a78", "8747b0", "c387e0", "ecc8f7")]
RED = [_rgb(h) for h in ("4a0f1e", "8e1f2c", "d23d3a", "f47c5c", "ffc0a0")]
ORANGE = [_rgb(h) for h in ("7a3414", "c2631e", "ef9a32", "fcc766")]
YELLOW = [_rgb(h) for h in ("9a6a16", "d9a526", "f8d84a", "fff3a8")]
WOOD = [_rgb(h) for h in ("3a2218", "643c24", "94603a", "c48f5a")]
CYAN = [_rgb(h) for h in ("143f5a", "2582a8", "4fc4e0", "aaf0fa", "eafcff")]
BONE = [_rgb(h) for h in ("7c7266", "b3a893", "e2d9c0", "f7f2e2")]
HAIR = [_rgb(h) for h in ("3d2416", "6b4026", "9a6238")]
MOSS = [_rgb(h) for h in ("1f3322", "2f4d2e", "46703d")]


def alpha(c, a):
    return (c[0], c[1], c[2], a)


def mix(c1, c2, t):
    return tuple(int(round(c1[i] + (c2[i] - c1[i]) * t)) for i in range(4))
