#!/usr/bin/env python3
"""Draws the combat HUD's small pictures into content/Sprites/HUD/ as PNG files.

Every shape is white with soft edges (the UI tints a sprite by its image's colour), except where a
dark rim is part of the picture. Shapes are signed-distance fields, so the edges are smooth at any
size. Run it again after changing a shape:  python3 scripts/draw_hud_art.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Sprites", "HUD")


def write_png(path, w, h, pixels):
    """pixels: rows top first, each a list of (r, g, b, a) floats 0..1."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes(max(0, min(255, int(round(v * 255)))) for v in (r, g, b, a))

    def chunk(tag, data):
        c = tag + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def cover(d, px):
    """Coverage of a pixel at signed distance d (negative inside), edge one pixel wide."""
    return max(0.0, min(1.0, 0.5 - d / px))


def seg(p, a, b):
    ax, ay = p[0] - a[0], p[1] - a[1]
    bx, by = b[0] - a[0], b[1] - a[1]
    t = max(0.0, min(1.0, (ax * bx + ay * by) / (bx * bx + by * by)))
    return math.hypot(ax - bx * t, ay - by * t)


def polygon(p, pts):
    """Signed distance to a simple polygon."""
    d = min(seg(p, pts[i], pts[(i + 1) % len(pts)]) for i in range(len(pts)))
    inside = False
    for i in range(len(pts)):
        (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % len(pts)]
        if (y1 > p[1]) != (y2 > p[1]) and p[0] < (x2 - x1) * (p[1] - y1) / (y2 - y1) + x1:
            inside = not inside
    return -d if inside else d


def rounded_box(p, half_w, half_h, r):
    qx, qy = abs(p[0]) - half_w + r, abs(p[1]) - half_h + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def draw(name, w, h, shade):
    """shade(x, y, px) -> (r, g, b, a) with x, y in -1..1 across the width (y up), px one pixel."""
    px = 2.0 / w
    rows = []
    for j in range(h):
        y = (h / 2 - (j + 0.5)) * px
        rows.append([shade((i + 0.5) * px - 1.0, y, px) for i in range(w)])
    write_png(os.path.join(OUT, name + ".png"), w, h, rows)


def white(a):
    return (1.0, 1.0, 1.0, a)


def rimmed(d, px, rim):
    """White inside, a dark rim of width rim outside it."""
    body = cover(d, px)
    outer = cover(d - rim, px)
    a = max(body, outer * 0.85)
    k = body / a if a > 0 else 0
    return (k, k, k, a)


def chevron(x, y, px):
    # An arrowhead pointing up, notched at its foot.
    pts = [(0, 0.9), (0.8, -0.55), (0, -0.2), (-0.8, -0.55)]
    return rimmed(polygon((x, y), pts), px, 0.09)


def marker(x, y, px):
    # A rounded triangle pointing up, at the feet of the enemy above it (so it never hides his head).
    pts = [(-0.62, -0.55), (0.62, -0.55), (0, 0.6)]
    return rimmed(polygon((x, y), pts) - 0.08, px, 0.1)


def hit_marker(x, y, px):
    # Four short diagonal strokes around an empty centre.
    d = 1e9
    for sx in (-1, 1):
        for sy in (-1, 1):
            d = min(d, seg((x, y), (sx * 0.3, sy * 0.3), (sx * 0.82, sy * 0.82)) - 0.085)
    return rimmed(d, px, 0.06)


def damage_arrow(x, y, px):
    # A band of a ring above the centre of its picture, with a point at its top; the picture is
    # 2:1, y runs -0.5..0.5.
    cy = -1.6
    r = math.hypot(x, y - cy)
    ang = math.degrees(math.atan2(x, y - cy))
    band = max(abs(r - 1.82) - 0.07, (abs(ang) - 22.0) * math.pi / 180.0 * r)
    tip = polygon((x, y), [(0, 0.47), (0.16, 0.26), (-0.16, 0.26)])
    return rimmed(min(band, tip), px, 0.05)


def vignette(x, y, px):
    # Dense at the borders, clear in the middle; the picture is 1:2 (y runs -2..2).
    e = max(abs(x), abs(y) / 2.0)
    t = max(0.0, min(1.0, (e - 0.62) / 0.38))
    return white(0.9 * t * t * (3 - 2 * t))


def bullet(x, y, px):
    # A cartridge standing upright: the case, a rim band, the pointed bullet; the picture is 1:2.5.
    case = rounded_box((x, y + 0.9), 0.5, 1.3, 0.08)
    head = polygon((x, y), [(-0.5, 0.4), (0.5, 0.4), (0.5, 0.9), (0.0, 2.3), (-0.5, 0.9)]) - 0.02
    groove = abs(y - 0.32) - 0.05
    d = min(case, head)
    body = cover(d, px)
    tone = 0.55 if groove < 0 else 1.0
    return (tone, tone, tone, body)


def reticle(x, y, px):
    r = math.hypot(x, y)
    ring = abs(r - 0.62) - 0.1
    cross = min(max(abs(x) - 0.07, abs(y) - 0.95), max(abs(y) - 0.07, abs(x) - 0.95))
    cross = max(cross, -(r - 0.3))
    dot = r - 0.12
    return white(cover(min(ring, cross, dot), px))


def medic(x, y, px):
    d = min(rounded_box((x, y), 0.3, 0.85, 0.1), rounded_box((x, y), 0.85, 0.3, 0.1))
    return white(cover(d, px))


def pill(x, y, px):
    # A rounded card 8:3 (y runs -0.375..0.375).
    return white(cover(rounded_box((x, y), 0.99, 0.365, 0.2), px))


def card(x, y, px):
    # A rounded card 2:1 (y runs -0.5..0.5).
    return white(cover(rounded_box((x, y), 0.99, 0.49, 0.12), px))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    draw("Chevron", 128, 128, chevron)
    draw("Marker", 128, 128, marker)
    draw("HitMarker", 128, 128, hit_marker)
    draw("DamageArrow", 256, 128, damage_arrow)
    draw("Vignette", 128, 256, vignette)
    draw("Bullet", 64, 160, bullet)
    draw("Reticle", 128, 128, reticle)
    draw("Medic", 128, 128, medic)
    draw("Pill", 256, 96, pill)
    draw("Card", 256, 128, card)
