#!/usr/bin/env python3
"""Regenerates the program icon beside this script; the build uses the committed outputs.

icon-image.bin  the 16 x 16, 16-colour icon image (bitmap header, palette, colour rows, mask rows)
group-icon.bin  the icon group directory that names that image as resource 30001
Form1.ico       the same image as an ICO file, for the window's own icon
"""
import pathlib
import struct

SIZE = 16
IMAGE_ID = 30001
NAVY = 4

# The standard 16-colour palette as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]


def is_navy(row, column):
    """A triangle pointing right, its point at row 7, column 10."""
    return 3 <= row <= 11 and 6 <= column <= 10 - abs(row - 7)


def icon_image():
    colour_rows = []
    mask_rows = []
    for row in reversed(range(SIZE)):  # bottom row first
        indices = [NAVY if is_navy(row, c) else 0 for c in range(SIZE)]
        colour_rows.append(bytes((indices[c] << 4) | indices[c + 1] for c in range(0, SIZE, 2)))
        transparent = 0
        for c in range(SIZE):
            transparent = (transparent << 1) | (0 if is_navy(row, c) else 1)
        # Each mask row is padded to 32 bits with transparent pixels.
        mask_rows.append(struct.pack(">H", transparent) + b"\xff\xff")
    pixels = b"".join(colour_rows) + b"".join(mask_rows)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0, len(pixels), 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    image = header + palette + pixels
    assert len(image) == 296
    return image


def group_icon(image):
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHIH", SIZE, SIZE, 16, 0, 1, 4, len(image), IMAGE_ID)


def ico_file(image):
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 0, 0, len(image), len(header) + 16)
    return header + entry + image


def main():
    here = pathlib.Path(__file__).resolve().parent
    image = icon_image()
    outputs = {
        "icon-image.bin": image,
        "group-icon.bin": group_icon(image),
        "Form1.ico": ico_file(image),
    }
    for name, data in outputs.items():
        (here / name).write_bytes(data)
        print(f"{name} {len(data)} bytes")


if __name__ == "__main__":
    main()
