#!/usr/bin/env python3
"""Draws the demo pictures for the logo composer into a picture folder.

cafe.bmp (288 x 216, the header logo's size): a cup of coffee with steam in a
rounded frame, room on the right for three lines of text. stars.bmp
(288 x 108, the footer logo's size): two stars at each end between two
lines, room in the middle for a line of thanks.
Plain 24-bit BMP files, drawn from circles, lines and polygons with the
standard library alone.

Usage: logo-pictures.py FOLDER
"""
import math
import os
import struct
import sys

BLACK, WHITE, GREY = (0, 0, 0), (255, 255, 255), (150, 150, 150)


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.rows = [[WHITE] * width for _ in range(height)]

    def fill(self, inside, colour):
        """Paints every pixel whose centre satisfies inside(x, y)."""
        for y in range(self.height):
            row = self.rows[y]
            for x in range(self.width):
                if inside(x + 0.5, y + 0.5):
                    row[x] = colour

    def save(self, path):
        stride = (self.width * 3 + 3) & ~3
        pixels = bytearray()
        for row in reversed(self.rows):  # BMP rows run from the bottom
            line = bytearray()
            for red, green, blue in row:
                line += bytes((blue, green, red))
            pixels += line + bytes(stride - len(line))
        header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
        temporary = path + ".tmp"
        with open(temporary, "wb") as out:
            out.write(header + info + pixels)
        os.replace(temporary, path)


def ring(cx, cy, outer, inner):
    return lambda x, y: inner ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= outer ** 2


def rounded_frame(width, height, margin, radius, thickness):
    def inside_rounded(x, y, inset):
        left, top = margin + inset, margin + inset
        right, bottom = width - margin - inset, height - margin - inset
        r = radius - inset
        cx = min(max(x, left + r), right - r)
        cy = min(max(y, top + r), bottom - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r ** 2 and left <= x <= right and top <= y <= bottom

    return lambda x, y: inside_rounded(x, y, 0) and not inside_rounded(x, y, thickness)


def star(cx, cy, outer, inner):
    corners = []
    for k in range(10):
        angle = -math.pi / 2 + k * math.pi / 5
        r = outer if k % 2 == 0 else inner
        corners.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))

    def inside(x, y):  # even-odd rule
        result = False
        for (x1, y1), (x2, y2) in zip(corners, corners[1:] + corners[:1]):
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                result = not result
        return result

    return inside


def cafe():
    canvas = Canvas(288, 216)
    canvas.fill(rounded_frame(288, 216, 4, 18, 4), BLACK)
    # The cup: a bowl (lower half of a disc), a handle ring and a saucer.
    canvas.fill(lambda x, y: y >= 110 and (x - 70) ** 2 + (y - 110) ** 2 <= 42 ** 2, BLACK)
    canvas.fill(lambda x, y: 96 <= y <= 110 and 28 <= x <= 112, BLACK)
    canvas.fill(lambda x, y: x > 108 and ring(114, 122, 16, 9)(x, y), BLACK)
    canvas.fill(lambda x, y: abs(y - 160) <= 4 and 18 <= x <= 122, BLACK)
    # Steam: three waves over the cup, in grey so that error diffusion shows them lighter.
    for start in (50, 70, 90):
        canvas.fill(lambda x, y, s=start: 40 <= y <= 88 and abs(x - (s + 6 * math.sin((y - 40) / 8))) <= 2.2, GREY)
    return canvas


def stars():
    canvas = Canvas(288, 108)
    canvas.fill(lambda x, y: (8 <= y <= 10 or 97 <= y <= 99) and 12 <= x <= 276, BLACK)
    for cx in (34, 80, 208, 254):
        canvas.fill(star(cx, 54, 20, 8), BLACK)
    return canvas


def main():
    if len(sys.argv) != 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(sys.argv) == 2 else 1
    os.makedirs(sys.argv[1], exist_ok=True)
    for name, draw in (("cafe.bmp", cafe), ("stars.bmp", stars)):
        draw().save(os.path.join(sys.argv[1], name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
