#!/usr/bin/env python3
"""Writes logo.rc: the toolkit's logo picture, enhanced-metafile resource 101.

The picture is a tube sheet (a shell full of tubes in triangular pitch, split by
a pass-partition lane, a few tubes plugged) beside the name "Tolvaran" in
stroke letters, so that it looks the same whatever fonts a machine has.

Run it after changing the picture:  python3 tavik/res/logo.py
"""
import os
import struct

# EMF record types
EMR_HEADER, EMR_POLYLINE, EMR_EOF = 1, 4, 14
EMR_SELECTOBJECT, EMR_CREATEPEN, EMR_CREATEBRUSHINDIRECT, EMR_DELETEOBJECT = 37, 38, 39, 40
EMR_ELLIPSE = 42
STOCK = 0x80000000
WHITE_BRUSH, NULL_BRUSH, BLACK_PEN, NULL_PEN = 0, 5, 7, 8
PS_SOLID, BS_SOLID = 0, 0


def bgr(r, g, b):
    return r | g << 8 | b << 16


SHELL = bgr(0x2A, 0x3A, 0x4A)
SHEET = bgr(0xDC, 0xE6, 0xEE)
TUBE = bgr(0x48, 0x6A, 0x8C)
PLUGGED = bgr(0xE0, 0x6A, 0x1A)
LETTERS = bgr(0x10, 0x2A, 0x5A)

WIDTH, HEIGHT = 620, 200          # the picture, in device units
DEVICE = (1024, 768)              # reference device: pixels ...
MILLIMETRES = (320, 240)          # ... and millimetres

CENTRE, SHELL_RADIUS = (100, 100), 90
TUBE_RADIUS, PITCH_X, PITCH_Y = 6, 18, 16
PLUGGED_TUBES = {(-2, 1), (0, -2), (1, 3), (3, -1), (-3, -2)}


class Emf:
    def __init__(self):
        self.records = []           # (name, [dwords])

    def add(self, name, kind, words):
        self.records.append((name, [kind, 8 + 4 * len(words)] + list(words)))

    def pen(self, index, colour, width):
        self.add("EMR_CREATEPEN", EMR_CREATEPEN, [index, PS_SOLID, width, 0, colour])

    def brush(self, index, colour):
        self.add("EMR_CREATEBRUSHINDIRECT", EMR_CREATEBRUSHINDIRECT, [index, BS_SOLID, colour, 0])

    def select(self, index):
        self.add("EMR_SELECTOBJECT", EMR_SELECTOBJECT, [index])

    def delete(self, index):
        self.add("EMR_DELETEOBJECT", EMR_DELETEOBJECT, [index])

    def ellipse(self, left, top, right, bottom):
        self.add("EMR_ELLIPSE", EMR_ELLIPSE, [left, top, right, bottom])

    def polyline(self, points):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        words = [min(xs), min(ys), max(xs), max(ys), len(points)]
        for x, y in points:
            words += [x, y]
        self.add("EMR_POLYLINE", EMR_POLYLINE, words)

    def finish(self, handles):
        self.add("EMR_EOF", EMR_EOF, [0, 16, 20])
        body = sum(len(words) for _, words in self.records) * 4
        frame = [0, 0, WIDTH * MILLIMETRES[0] * 100 // DEVICE[0], HEIGHT * MILLIMETRES[1] * 100 // DEVICE[1]]
        header = ([0, 0, WIDTH - 1, HEIGHT - 1] + frame +
                  [0x464D4520, 0x10000, 108 + body, len(self.records) + 1, handles, 0, 0, 0] +
                  list(DEVICE) + list(MILLIMETRES) + [0, 0, 0] + [MILLIMETRES[0] * 1000, MILLIMETRES[1] * 1000])
        self.records.insert(0, ("EMR_HEADER", [EMR_HEADER, 108] + header))
        assert len(self.records[0][1]) == 27


def tubes():
    """Tube centres in triangular pitch inside the shell, with a lane along the middle."""
    for row in range(-5, 6):
        if row == 0:
            continue
        y = CENTRE[1] + (row * PITCH_Y - (PITCH_Y // 2 if row > 0 else -PITCH_Y // 2))
        shift = PITCH_X // 2 if row % 2 else 0
        for col in range(-6, 7):
            x = CENTRE[0] + col * PITCH_X + shift
            if ((x - CENTRE[0]) ** 2 + (y - CENTRE[1]) ** 2) ** 0.5 + TUBE_RADIUS <= SHELL_RADIUS - 10:
                yield row, col, x, y


def letters(x0, baseline):
    """Strokes of "Tolvaran": ("line", points) or ("oval", box), left to right."""
    strokes = []

    def line(*points):
        strokes.append(("line", [(x0 + x, baseline + y) for x, y in points]))

    def oval(left, top, right, bottom):
        strokes.append(("oval", (x0 + left, baseline + top, x0 + right, baseline + bottom)))

    line((0, -80), (50, -80)); line((25, -80), (25, 0)); x0 += 60                 # T
    oval(0, -50, 44, 0); x0 += 56                                                  # o
    line((4, -84), (4, 0)); x0 += 22                                               # l
    line((0, -50), (21, 0), (42, -50)); x0 += 52                                   # v
    oval(0, -50, 38, 0); line((38, -50), (38, 0)); x0 += 54                        # a
    line((0, -50), (0, 0)); line((0, -28), (6, -40), (16, -48), (30, -50)); x0 += 40  # r
    oval(0, -50, 38, 0); line((38, -50), (38, 0)); x0 += 54                        # a
    line((0, -50), (0, 0)); line((0, -30), (8, -44), (20, -50), (32, -46), (38, -34), (38, 0))  # n
    return strokes, x0 + 38


def picture():
    emf = Emf()
    emf.pen(1, SHELL, 6)
    emf.brush(2, SHEET)
    emf.select(1)
    emf.select(2)
    cx, cy = CENTRE
    emf.ellipse(cx - SHELL_RADIUS, cy - SHELL_RADIUS, cx + SHELL_RADIUS, cy + SHELL_RADIUS)
    emf.polyline([(cx - SHELL_RADIUS + 4, cy), (cx + SHELL_RADIUS - 4, cy)])   # pass partition

    emf.select(STOCK | NULL_PEN)
    emf.brush(3, TUBE)
    emf.brush(4, PLUGGED)
    for index, plugged in ((3, False), (4, True)):
        emf.select(index)
        for row, col, x, y in tubes():
            if ((row, col) in PLUGGED_TUBES) == plugged:
                emf.ellipse(x - TUBE_RADIUS, y - TUBE_RADIUS, x + TUBE_RADIUS, y + TUBE_RADIUS)

    emf.pen(5, LETTERS, 10)
    emf.pen(6, PLUGGED, 4)
    emf.select(5)
    emf.select(STOCK | NULL_BRUSH)
    strokes, right = letters(230, 140)
    for kind, shape in strokes:
        if kind == "line":
            emf.polyline(shape)
        else:
            emf.ellipse(*shape)
    emf.select(6)
    emf.polyline([(230, 168), (right, 168)])

    emf.select(STOCK | BLACK_PEN)
    emf.select(STOCK | WHITE_BRUSH)
    for index in range(1, 7):
        emf.delete(index)
    emf.finish(handles=7)
    return emf


def write_rc(emf, path):
    lines = [
        "// The toolkit's logo picture, enhanced-metafile resource 101 (IDR_LOGO): a tube",
        "// sheet beside the name in stroke letters. Written by logo.py; change the",
        "// script and run it again rather than editing these records.",
        "",
        "101 ENHMETAFILE",
        "BEGIN",
    ]
    for name, words in emf.records:
        for i in range(0, len(words), 8):
            chunk = ", ".join("0x%08XL" % (w & 0xFFFFFFFF) for w in words[i:i + 8])
            lines.append("  %s%s%s" % ("/* %s */ " % name if i == 0 else "", chunk, ","))
    lines[-1] = lines[-1].rstrip(",")
    lines.append("END")
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    return b"".join(struct.pack("<%dI" % len(words), *[w & 0xFFFFFFFF for w in words]) for _, words in emf.records)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    data = write_rc(picture(), os.path.join(here, "logo.rc"))
    print("logo.rc: %d bytes of metafile" % len(data))
