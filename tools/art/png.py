"""Minimal RGBA PNG writer: zlib + struct, no third-party modules."""
import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_rgba(width, height, pixels):
    """pixels: row-major list of (r, g, b, a) tuples, or None for transparent."""
    raw = bytearray()
    clear = (0, 0, 0, 0)
    for y in range(height):
        raw.append(0)  # filter type: none
        row = pixels[y * width:(y + 1) * width]
        for p in row:
            raw.extend(p if p is not None else clear)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
            + _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b""))


def write_png(path, width, height, pixels):
    with open(path, "wb") as f:
        f.write(encode_rgba(width, height, pixels))
