"""Reads back the PNGs this package writes (8-bit RGBA, filter 0) for previews and checks."""
import struct
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype != 6:
                raise ValueError(path + ": only 8-bit RGBA is supported")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    px = []
    stride = w * 4 + 1
    for y in range(h):
        row = raw[y * stride:(y + 1) * stride]
        if row[0] != 0:
            raise ValueError(path + ": only filter 0 is supported")
        for x in range(w):
            r, g, b, a = row[1 + x * 4:5 + x * 4]
            px.append((r, g, b, a) if a else None)
    return w, h, px
